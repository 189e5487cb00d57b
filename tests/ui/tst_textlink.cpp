#include <QtTest>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "widgetscene.h"

// A device that prints labelled text, met in the window: the wrong engine
// gets a hint with a switch, the labels name the channels in the data panel
// and the readouts, and the names (the user's too) survive a restart.
class Tst_TextLink : public QObject, public WidgetScene
{
    Q_OBJECT

    QTemporaryDir home_;
    QTcpServer server_;
    QTcpSocket *peer_ = nullptr;
    int printed_ = 0;


    // The device: three labelled values a line, every 20 ms.
    void print_lines(int count)
    {
        for (int i = 0; i < count; ++i, ++printed_) {
            peer_->write("temp:" + QByteArray::number(20 + printed_ % 10) + "°C hum:" + QByteArray::number(printed_) +
                         "% volt:3.3V\r\n");
            peer_->waitForBytesWritten(100);
            QTest::qWait(20);
        }
    }

    void connect_device()
    {
        peer_ = connect_tcp_client(server_);
        QVERIFY(peer_);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        use_home(home_.path());
        QVERIFY(load_scene());
        translator_->select_language(0);
        QVERIFY(server_.listen(QHostAddress::LocalHost));
    }

    void cleanupTestCase() { unload_scene(); }

    void the_wrong_engine_gets_a_hint_and_a_switch()
    {
        use_engine("ZezoRovar");
        hub_->clear();
        connect_device();
        QVERIFY(!item("engineHint"));
        // Two seconds and more without a row.
        for (int i = 0; i < 60 && !item("engineHint"); ++i)
            print_lines(5);
        QVERIFY(item("engineHint"));
        QCOMPARE(item("engineHintText")->property("text").toString(), QString("TextValues would decode 3 channels"));
        QTRY_VERIFY2(terminal_text().contains("engine TextValues would decode rows of 3 channels"),
                     qPrintable(terminal_text().right(400)));
        QCOMPARE(hub_->num_lines(), 0);
        shot("engine-hint");

        QVERIFY(click("engineHintSwitch"));
        QCOMPARE(object("engineCombo")->property("currentText").toString(), QString("TextValues"));
        QTRY_VERIFY(!item("engineHint"));
        const int before = printed_;
        print_lines(40);
        QTRY_VERIFY(hub_->stored_rows() >= 39);
        QCOMPARE(hub_->names(), (QList<QString>{"temp", "hum", "volt"}));
        QTRY_COMPARE(panel_names(), (QStringList{"temp", "hum", "volt"}));
        QCOMPARE(hub_->rt_values().at(1), double(printed_ - 1));
        QVERIFY(printed_ - before == 40);
    }

    // The user's name wins over the label and is kept; the labels come back
    // with the saved data.
    void names_survive_a_restart()
    {
        hub_->set_name(2, "supply");
        print_lines(3);
        QTRY_COMPARE(hub_->names(), (QList<QString>{"temp", "hum", "supply"}));
        close_link();
        restart();
        QTRY_COMPARE(hub_->names(), (QList<QString>{"temp", "hum", "supply"}));
        QTRY_COMPARE(panel_names(), (QStringList{"temp", "hum", "supply"}));
        QCOMPARE(object("engineCombo")->property("currentText").toString(), QString("TextValues"));
        // A readout of channel 2 says its name.
        activate(window_);
        QObject *value = place("ChannelValue", 0.3, 0.3);
        QVERIFY(value);
        value->setProperty("ch", 2);
        QTRY_COMPARE(inside(qobject_cast<QQuickItem *>(value), "channelValueName")->property("text").toString(),
                     QString("supply"));

        // The device again: the labels do not take the user's name back.
        // (The widgets page is showing: opened through the connection page's own call.)
        hub_->clear();
        QMetaObject::invokeMethod(pal(), "open_link");
        QTRY_VERIFY(pal()->property("connected").toBool());
        QTRY_VERIFY(server_.hasPendingConnections() || server_.waitForNewConnection(100));
        peer_ = server_.nextPendingConnection();
        print_lines(10);
        QTRY_VERIFY(hub_->stored_rows() > 0 && hub_->num_lines() == 3);
        QCOMPARE(hub_->names(), (QList<QString>{"temp", "hum", "supply"}));
        shot("labelled-names");
        QMetaObject::invokeMethod(pal(), "close_link");
    }
};

QTEST_MAIN(Tst_TextLink)
#include "tst_textlink.moc"
