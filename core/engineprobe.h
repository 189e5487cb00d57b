#ifndef ENGINEPROBE_H
#define ENGINEPROBE_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// Tries installed engines on a sample of received bytes, each through a
// plug-in loader of its own, without touching the hub: which of them would
// decode rows from it. Runs on the thread that selects engines.
class EngineProbe
{
public:
    struct Result {
        QString engine; // empty when none would
        int rows = 0;
        int channels = 0;
    };

    // The engine (from `names`, with its file in `files` under `directory`)
    // that decodes the most rows from `sample`, leaving out `skip`.
    static Result best(const QString &directory, const QStringList &files, const QStringList &names,
                       const QString &skip, const QByteArray &sample);
    // What one engine makes of the sample.
    static Result run(const QString &path, const QByteArray &sample);
};

#endif
