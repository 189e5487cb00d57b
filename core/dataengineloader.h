#ifndef DATAENGINELOADER_H
#define DATAENGINELOADER_H

#include <QFileSystemWatcher>
#include <QObject>
#include <QPluginLoader>
#include <QStringList>

#include "engine_interface/dataengineinterface.h"
#include "engine_interface/engineidleinterface.h"

class DataLock;

// Finds the data-engine plug-ins in the engine directory, lists them and
// loads the one the user picks. At most one engine is loaded at a time.
class DataEngineLoader : public QObject
{
    Q_OBJECT
    // Whether the selected engine takes a configuration (a frame
    // description, a script).
    Q_PROPERTY(bool configurable READ configurable NOTIFY engine_changed)
public:
    explicit DataEngineLoader(QObject *parent = nullptr);

    Q_INVOKABLE void loadEngines();
    Q_INVOKABLE void selectEngine(int index);
    Q_INVOKABLE QStringList name_list() const { return name_list_; }
    Q_INVOKABLE QStringList file_list() const { return file_list_; }
    Q_INVOKABLE QString json_for(QString name) const;

    DataEngineInterface *engine() const { return engine_; }
    // The selected engine's optional interfaces, null when it has none;
    // guarded like engine().
    DataEngineNamesInterface *names() const { return names_; }
    DataEngineMessageInterface *messages() const { return messages_; }
    // The selected engine's optional idle interface, or null; guarded like
    // engine().
    EngineIdleInterface *idle_engine() const { return idle_engine_; }
    DataEngineReportInterface *report() const { return report_; }

    bool configurable() const { return config_ != nullptr; }
    // Hands the selected engine a configuration text; empty when taken,
    // otherwise the engine's reason, the previous configuration kept.
    Q_INVOKABLE QString configure(const QString &text);
    // The same from a file, which is read again whenever it changes on disk
    // (until another file or text is given or the engine changes).
    Q_INVOKABLE QString configure_file(const QString &path);
    Q_INVOKABLE QString config_file() const { return config_file_; }
    // The selected engine's name; guarded like engine().
    QString engine_name() const { return engine_name_; }
    // The hub hands its data lock over so that a switch never overlaps a
    // decoding pass. A stand-alone loader has none.
    void set_guard(DataLock *guard) { guard_ = guard; }
    // Overrides the engine directory (tests and tools); empty restores the
    // directory beside the executable.
    void set_directory(const QString &dir) { directory_ = dir; }
    QString directory() const;

signals:
    // Another engine was selected, or none.
    void engine_changed();
    // The watched configuration file changed and was given to the engine
    // again; error is empty when the engine took it.
    void config_reloaded(QString path, QString error);

private:
    QObject *load_file(const QString &file);
    void drop_engine();
    void watch(const QString &path);
    void reload_config();
    QString configure_locked(const QString &text);

    DataEngineInterface *engine_ = nullptr;
    DataEngineNamesInterface *names_ = nullptr;
    DataEngineMessageInterface *messages_ = nullptr;
    EngineIdleInterface *idle_engine_ = nullptr;
    DataEngineConfigInterface *config_ = nullptr;
    DataEngineReportInterface *report_ = nullptr;
    QString config_file_;
    QFileSystemWatcher watcher_;
    QString engine_name_;
    QStringList file_list_;
    QStringList name_list_;
    QPluginLoader loader_;
    DataLock *guard_ = nullptr;
    QString directory_;
};

#endif
