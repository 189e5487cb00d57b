#include <QtTest>

#include <QTemporaryDir>

#include "mainscene.h"

// Loading a recording larger than the buffer, as a user meets it: the
// window asks whether to grow the buffer or keep the newest rows, says
// what it loaded, shows what the buffer costs and refuses what the machine
// cannot hold; the grown buffer survives a restart.
class Tst_DataLoad : public QObject, public MainScene
{
    Q_OBJECT

    QTemporaryDir home_;

    QString write_rows(int rows)
    {
        const QString file = home_.path() + "/rows.csv";
        QByteArray csv = "t,u\r\n";
        for (int i = 0; i < rows; ++i)
            csv += QByteArray::number(i) + "," + QByteArray::number(i % 13) + "\r\n";
        return write(file, csv) ? file : QString();
    }

    QString alert_text() { return item("alertText")->property("text").toString(); }

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        use_home(home_.path());
        QVERIFY(load_scene());
        translator_->select_language(0);
    }

    void cleanupTestCase() { unload_scene(); }

    void a_larger_file_asks_first()
    {
        QCOMPARE(hub_->size(), 50000);
        const QString file = write_rows(60000);
        QVERIFY(!file.isEmpty());

        // Keep the newest: the message says how many of how many.
        QMetaObject::invokeMethod(window_, "load_data_file", Q_ARG(QVariant, file));
        QTRY_VERIFY(item("alertOk"));
        QVERIFY2(alert_text().contains("60000") && alert_text().contains("50000"), qPrintable(alert_text()));
        shot("load-larger-file");
        QVERIFY(click("alertCancel"));
        QTRY_COMPARE(hub_->effective_size(), 50000);
        QTRY_VERIFY(item("alertText") && alert_text().contains("60000"));
        QVERIFY2(alert_text().contains("50000"), qPrintable(alert_text()));
        QVERIFY(click("alertOk"));
        hub_->lockDatas();
        QCOMPARE(hub_->value(0, hub_->size() - 1), 59999.0f);
        QCOMPARE(hub_->value(0, 0), 10000.0f);
        hub_->unlockDatas();

        // Grow: every row.
        QMetaObject::invokeMethod(window_, "load_data_file", Q_ARG(QVariant, file));
        QTRY_VERIFY(item("alertOk"));
        QVERIFY(click("alertOk"));
        QTRY_COMPARE(hub_->effective_size(), 60000);
        QCOMPARE(hub_->size(), 60000);
        QTRY_COMPARE(item("bufferSize")->property("value").toInt(), 60000);
        QVERIFY(item("bufferMemory", false)->property("text").toString().endsWith("MB"));
        hub_->lockDatas();
        QCOMPARE(hub_->value(0, 0), 0.0f);
        hub_->unlockDatas();
        QTRY_VERIFY(item("alertOk"));
        QVERIFY(click("alertOk"));
    }

    void a_size_the_machine_cannot_hold_is_refused()
    {
        QQuickItem *spin = item("bufferSize");
        // Two thousand million rows of two channels: some 40 GB.
        QVERIFY(type_into(spin, "2000000000"));
        QTRY_VERIFY(item("alertText"));
        QVERIFY2(alert_text().contains("MB"), qPrintable(alert_text()));
        shot("buffer-refused");
        QVERIFY(click("alertOk"));
        QCOMPARE(hub_->size(), 60000);
        QTRY_COMPARE(spin->property("value").toInt(), 60000);
        QCOMPARE(hub_->effective_size(), 60000);
    }

    void the_buffer_size_survives_a_restart()
    {
        restart();
        QCOMPARE(hub_->size(), 60000);
        QTRY_COMPARE(hub_->effective_size(), 60000);
    }
};

QTEST_MAIN(Tst_DataLoad)
#include "tst_dataload.moc"
