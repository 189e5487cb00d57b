#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

#include "datahub.h"
#include "dataengineloader.h"

// The loader against real plug-ins built for the tests: a valid engine with
// its description file, a plug-in of another interface, and a file that is
// no plug-in at all.
class Tst_DataEngineLoader : public QObject
{
    Q_OBJECT
    QString dir_ = qEnvironmentVariable("QELO_TEST_ENGINE_DIR");

private slots:
    void initTestCase()
    {
        QVERIFY2(QDir(dir_).exists(), qPrintable(dir_));
    }

    void scanListsOnlyLoadablePlugins()
    {
        DataEngineLoader loader;
        loader.set_directory(dir_);
        loader.loadEngines();
        QStringList names = loader.name_list();
        names.sort();
        QCOMPARE(names, (QStringList{"ForeignEngine", "GoodEngine", "ScriptedEngine"}));
        QCOMPARE(loader.file_list().size(), 3);
        for (const QString &f : loader.file_list())
            QVERIFY(f.endsWith(".so") || f.endsWith(".dll") || f.endsWith(".dylib"));
        QVERIFY(!loader.engine());
    }

    void selectGivesTheEngine()
    {
        DataEngineLoader loader;
        loader.set_directory(dir_);
        loader.loadEngines();
        const int good = loader.name_list().indexOf("GoodEngine");
        const int foreign = loader.name_list().indexOf("ForeignEngine");
        loader.selectEngine(good);
        DataEngineInterface *engine = loader.engine();
        QVERIFY(engine);
        engine->process("abc", 3);
        QCOMPARE(engine->frames.size(), 1);
        QCOMPARE(engine->frames.at(0)->end, 2);

        // Out-of-range indexes change nothing.
        loader.selectEngine(-1);
        QCOMPARE(loader.engine(), engine);
        loader.selectEngine(loader.file_list().size());
        QCOMPARE(loader.engine(), engine);

        // Another interface id loads but is no engine.
        loader.selectEngine(foreign);
        QVERIFY(!loader.engine());

        loader.selectEngine(good);
        QVERIFY(loader.engine());
        loader.loadEngines();
        QVERIFY(!loader.engine());
    }

    void descriptionFiles()
    {
        DataEngineLoader loader;
        loader.set_directory(dir_);
        const QString json = loader.json_for("GoodEngine");
        QVERIFY(json.contains("\"name\": \"GoodEngine\""));
        QCOMPARE(loader.json_for("ForeignEngine"), QString());
        QCOMPARE(loader.json_for("../nothing"), QString());
    }

    void missingOrEmptyDirectory()
    {
        DataEngineLoader loader;
        loader.set_directory(dir_ + "/does-not-exist");
        loader.loadEngines();
        QVERIFY(loader.name_list().isEmpty());
        QVERIFY(loader.file_list().isEmpty());
        loader.selectEngine(0);
        QVERIFY(!loader.engine());
        QTemporaryDir empty;
        loader.set_directory(empty.path());
        loader.loadEngines();
        QVERIFY(loader.name_list().isEmpty());
    }

    void hubSwitchWaitsForTheDataLock()
    {
        DataHub hub;
        DataEngineLoader *loader = hub.data_engine_loader();
        loader->set_directory(dir_);
        loader->loadEngines();
        const int good = loader->name_list().indexOf("GoodEngine");
        hub.lockDatas();
        std::atomic<bool> switched{false};
        std::thread switcher([&]() {
            loader->selectEngine(good);
            switched = true;
        });
        QTest::qWait(100);
        // The switch cannot finish while a decoding pass holds the lock.
        const bool held_back = !switched;
        hub.unlockDatas();
        // Joined before anything is checked: what the switch wrote is read
        // only after its thread has ended.
        switcher.join();
        QVERIFY(held_back);
        QVERIFY(switched);
        QVERIFY(loader->engine());
    }

    // A configuration given as a file follows the file: an editor's save
    // (a new file renamed over the old one) and a write in place are both
    // read again; a bad version is refused with the reason and the engine
    // keeps what it had; a text given later ends the watch.
    void configurationFileIsReadAgainWhenItChanges()
    {
        DataEngineLoader loader;
        loader.set_directory(qEnvironmentVariable("QELO_BUILD_DIR") + "/plugins/dataengines");
        loader.loadEngines();
        loader.selectEngine(loader.name_list().indexOf("BinaryFrames"));
        QVERIFY(loader.configurable() && loader.names());
        QTemporaryDir dir;
        const QString path = dir.filePath("device.frame.json");
        auto description = [](const QByteArray &fields) {
            return "{\"type\": \"frame\", \"vnumber\": 100, \"ctx\": {\"sync\": \"AA\", \"fields\": [" + fields
                   + "]}}";
        };
        auto save = [&](const QByteArray &text) {
            QSaveFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.commit();
        };
        QVERIFY(save(description("{\"name\": \"a\", \"type\": \"u8\"}")));
        QCOMPARE(loader.configure_file(path), QString());
        QCOMPARE(loader.config_file(), path);
        QCOMPARE(loader.names()->channel_names, QStringList{"a"});
        QSignalSpy reloaded(&loader, &DataEngineLoader::config_reloaded);

        QVERIFY(save(description("{\"name\": \"a\", \"type\": \"u8\"}, {\"name\": \"b\", \"type\": \"u8\"}")));
        QTRY_COMPARE(reloaded.count(), 1);
        QCOMPARE(reloaded.at(0), (QVariantList{path, QString()}));
        QCOMPARE(loader.names()->channel_names, (QStringList{"a", "b"}));
        loader.engine()->process("\xAA\x01\x02", 3);
        QCOMPARE(loader.engine()->frames.size(), 1);
        QCOMPARE(loader.engine()->frames.at(0)->values, (std::vector<float>{1, 2}));

        QVERIFY(save(description("{\"name\": \"a\", \"type\": \"u24\"}")));
        QTRY_COMPARE(reloaded.count(), 2);
        QVERIFY2(reloaded.at(1).at(1).toString().startsWith("ctx.fields[0].type:"),
                 qPrintable(reloaded.at(1).at(1).toString()));
        QCOMPARE(loader.names()->channel_names, (QStringList{"a", "b"}));

        // Written in place, as some editors and scripts do.
        QFile in_place(path);
        QVERIFY(in_place.open(QIODevice::WriteOnly | QIODevice::Truncate));
        in_place.write(description("{\"name\": \"c\", \"type\": \"u8\"}"));
        in_place.close();
        QTRY_COMPARE(reloaded.count(), 3);
        QCOMPARE(reloaded.at(2).at(1).toString(), QString());
        QCOMPARE(loader.names()->channel_names, QStringList{"c"});

        QCOMPARE(loader.configure(QString::fromUtf8(description("{\"name\": \"d\", \"type\": \"u8\"}"))), QString());
        QCOMPARE(loader.config_file(), QString());
        QVERIFY(save(description("{\"name\": \"e\", \"type\": \"u8\"}")));
        // Another watched file's change comes after the old file's would have.
        const QString other = dir.filePath("other.frame.json");
        QFile::copy(path, other);
        QCOMPARE(loader.configure_file(other), QString());
        QFile append(other);
        QVERIFY(append.open(QIODevice::Append));
        append.write("\n");
        append.close();
        QTRY_COMPARE(reloaded.count(), 4);
        QCOMPARE(reloaded.at(3).at(0).toString(), other);
        QCOMPARE(loader.names()->channel_names, QStringList{"e"});
    }

    void defaultDirectoryIsBesideTheExecutable()
    {
        DataEngineLoader loader;
        QCOMPARE(loader.directory(), QCoreApplication::applicationDirPath() + "/plugins/dataengines");
    }
};

QTEST_MAIN(Tst_DataEngineLoader)
#include "tst_dataengineloader.moc"
