/*
 * Tries data-engine plug-ins on a byte sample, each loaded by its own QPluginLoader. run feeds the
 * sample to process() repeatedly, each time with what is still unconsumed. It counts frames with
 * values as rows, and takes the widest frame, or the name list if longer, as channels. best runs
 * each candidate and keeps the one with the most rows.
 */
#include "engineprobe.h"

#include <QDir>
#include <QPluginLoader>
#include <algorithm>

#include "engine_interface/dataengineinterface.h"

EngineProbe::Result EngineProbe::run(const QString &path, const QByteArray &sample)
{
    Result r;
    QPluginLoader loader(path);
    QObject *root = loader.instance();
    auto *engine = root ? static_cast<DataEngineInterface *>(root->qt_metacast(DataEngineInterface_iid)) : nullptr;
    if (!engine)
        return r;
    r.engine = QString::fromLatin1(root->metaObject()->className());
    // Fed as the hub feeds it: the unconsumed rest again until nothing more
    // is taken.
    QByteArray rest = sample;
    while (!rest.isEmpty()) {
        engine->process(rest.constData(), rest.size());
        int end = -1;
        for (const Frame *f : engine->frames) {
            // Stops at the first frame that is null, overlaps or precedes the last, runs past the
            // bytes, or is reversed. Frames before it still count.
            if (!f || f->start <= end || f->end >= rest.size() || f->start > f->end)
                break;
            end = f->end;
            if (!f->values.empty()) {
                ++r.rows;
                r.channels = std::max(r.channels, int(f->values.size()));
            }
        }
        // No accepted frame means nothing was consumed, and feeding the same bytes again would
        // never end.
        if (end < 0)
            break;
        rest.remove(0, end + 1);
    }
    if (auto *names = static_cast<DataEngineNamesInterface *>(root->qt_metacast(DataEngineNamesInterface_iid)))
        r.channels = std::max(r.channels, int(names->channel_names.size()));
    // The probe's instance goes with its library, so a later selection of
    // the same engine starts afresh.
    loader.unload();
    return r;
}

EngineProbe::Result EngineProbe::best(const QString &directory, const QStringList &files, const QStringList &names,
                                      const QString &skip, const QByteArray &sample)
{
    Result best;
    // Files and names pair by index, and entries beyond the shorter list are ignored.
    for (int i = 0; i < files.size() && i < names.size(); ++i) {
        if (names.at(i) == skip)
            continue;
        const Result r = run(QDir(directory).absoluteFilePath(files.at(i)), sample);
        // Equal row counts go to the engine with more channels. A full tie keeps the earlier one,
        // and zero rows never replace the empty result.
        if (r.rows > best.rows || (r.rows == best.rows && r.rows > 0 && r.channels > best.channels))
            best = r;
    }
    if (best.rows == 0)
        best = Result();
    return best;
}
