/*
 * Scans the engine directory for plug-ins, records each file that loads together with its class
 * name, and keeps at most one plug-in loaded through the single loader_. loadEngines builds the
 * paired file and name lists, and selectEngine loads one entry by index and caches pointers to the
 * interfaces it offers. Every change to those pointers, and every configure call, runs under the
 * hub's data lock when one was set, so a decoding pass never sees an engine being swapped. A
 * configuration file that the engine accepted is watched and handed over again whenever it changes
 * on disk.
 */
#include "dataengineloader.h"

#include <QDir>
#include <QFile>
#include <mutex>

#include "datalock.h"

#include "runpath.h"

DataEngineLoader::DataEngineLoader(QObject *parent)
    : QObject(parent)
{
    // The watcher holds at most one path, set by watch(), so each change re-reads that single
    // configuration file.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &DataEngineLoader::reload_config);
}

QString DataEngineLoader::directory() const
{
    // An empty override falls back to the directory beside the executable.
    return directory_.isEmpty() ? RunPath::dataengines() : directory_;
}

QObject *DataEngineLoader::load_file(const QString &file)
{
    // Reuses the one loader_, so callers drop the current engine first; a relative name is
    // resolved against directory().
    loader_.setFileName(QDir(directory()).absoluteFilePath(file));
    loader_.load();
    // Null when the file is no plug-in or fails to load.
    return loader_.instance();
}

void DataEngineLoader::drop_engine()
{
    // Unloading frees the engine's code, so no decoding pass may be inside it.
    auto drop = [this]() {
        // Pointers are cleared before unload so nothing keeps addresses into code that is about to
        // be freed.
        engine_ = nullptr;
        idle_engine_ = nullptr;
        names_ = nullptr;
        messages_ = nullptr;
        config_ = nullptr;
        report_ = nullptr;
        loader_.unload();
    };
    // A stand-alone loader has no guard and runs the same steps unlocked.
    if (guard_) {
        std::lock_guard<DataLock> locker(*guard_);
        drop();
    } else {
        drop();
    }
}

void DataEngineLoader::loadEngines()
{
    // Rebuilt from scratch; index i in file_list_ and name_list_ always describes the same
    // plug-in.
    file_list_.clear();
    name_list_.clear();
    drop_engine();
    // NoSort keeps the directory's own order, and the indices that selectEngine takes refer to
    // this order.
    const QStringList entries = QDir(directory()).entryList(QDir::Files, QDir::NoSort);
    for (const QString &file : entries) {
        if (QObject *instance = load_file(file)) {
            file_list_.append(file);
            // The class name is kept so that selectEngine can check the file still holds the same
            // plug-in.
            name_list_.append(QString::fromLatin1(instance->metaObject()->className()));
        }
        // Each probe is unloaded at once, so after the scan no engine is selected.
        drop_engine();
    }
    emit engine_changed();
}

void DataEngineLoader::selectEngine(int index)
{
    // An out-of-range index is ignored and the current engine stays selected.
    if (index < 0 || index >= file_list_.size())
        return;
    drop_engine();
    // The watched configuration file belonged to the old engine.
    watch(QString());
    QObject *instance = load_file(file_list_.at(index));
    // If the file has changed since the scan, no engine is selected, and listeners still hear
    // engine_changed.
    if (!instance || QString::fromLatin1(instance->metaObject()->className()) != name_list_.at(index)) {
        emit engine_changed();
        return;
    }
    // qt_metacast answers null when the plug-in lacks that interface.
    auto *iface = static_cast<DataEngineInterface *>(instance->qt_metacast(DataEngineInterface_iid));
    auto *idle = static_cast<EngineIdleInterface *>(instance->qt_metacast(EngineIdleInterface_iid));
    auto take = [&]() {
        engine_ = iface;
        idle_engine_ = idle;
        // The optional interfaces are taken only beside the main one; without it, only
        // idle_engine_ can be set.
        names_ = iface ? static_cast<DataEngineNamesInterface *>(instance->qt_metacast(DataEngineNamesInterface_iid))
                       : nullptr;
        messages_ = iface ? static_cast<DataEngineMessageInterface *>(
                                instance->qt_metacast(DataEngineMessageInterface_iid))
                          : nullptr;
        config_ = iface ? static_cast<DataEngineConfigInterface *>(instance->qt_metacast(DataEngineConfigInterface_iid))
                        : nullptr;
        report_ = iface ? static_cast<DataEngineReportInterface *>(instance->qt_metacast(DataEngineReportInterface_iid))
                        : nullptr;
        engine_name_ = name_list_.at(index);
    };
    if (guard_) {
        std::lock_guard<DataLock> locker(*guard_);
        take();
    } else {
        take();
    }
    emit engine_changed();
}

QString DataEngineLoader::json_for(QString name) const
{
    // A name.json file beside the plug-ins; an empty string when it is missing or cannot be
    // opened.
    QFile file(directory() + "/" + name + ".json");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString DataEngineLoader::configure(const QString &text)
{
    // Any text handed over ends the watch on a file; configure_file re-arms it only when the text
    // is accepted.
    watch(QString());
    if (!config_)
        return tr("所选数据引擎不接受配置");
    return configure_locked(text);
}

QString DataEngineLoader::configure_locked(const QString &text)
{
    // Never while a decoding pass is inside the engine.
    if (guard_) {
        std::lock_guard<DataLock> locker(*guard_);
        return config_->configure(text);
    }
    return config_->configure(text);
}

QString DataEngineLoader::configure_file(const QString &path)
{
    QFile file(path);
    // An unreadable file reports the path and the reason, and the current watch stays as it was.
    if (!file.open(QIODevice::ReadOnly))
        return tr("无法读取配置文件 %1: %2").arg(path, file.errorString());
    const QString error = configure(QString::fromUtf8(file.readAll()));
    if (error.isEmpty())
        watch(path);
    return error;
}

void DataEngineLoader::watch(const QString &path)
{
    // Removes every watched path so that only the new one remains.
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    config_file_ = path;
    if (!path.isEmpty())
        watcher_.addPath(path);
}

void DataEngineLoader::reload_config()
{
    const QString path = config_file_;
    QFile file(path);
    // Editors save by replacing the file: watch the new one. A file that is
    // gone for now keeps the configuration the engine has.
    if (!watcher_.files().contains(path) && QFile::exists(path))
        watcher_.addPath(path);
    // Nothing is reported when no engine takes configuration or the file cannot be opened.
    if (!config_ || !file.open(QIODevice::ReadOnly))
        return;
    // Bypasses configure(), so the watch stays in place; the engine's answer reaches listeners
    // through config_reloaded.
    emit config_reloaded(path, configure_locked(QString::fromUtf8(file.readAll())));
}
