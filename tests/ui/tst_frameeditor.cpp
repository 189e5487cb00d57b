#include <QtTest>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "framestreams.h"
#include "widgetscene.h"

// A device that sends binary frames, met in the window: the frame editor
// builds their description by mouse and keys, checks it on a pasted
// sample, hands it to BinaryFrames and a live TCP stream decodes with it;
// a refused description leaves the one in use; the editor and the
// engine's description come back after a restart. A script engine's
// control picks its file.
class Tst_FrameEditor : public QObject, public WidgetScene
{
    Q_OBJECT

    QTemporaryDir home_;
    QTcpServer server_;
    QTcpSocket *peer_ = nullptr;
    int sent_ = 0;


    // A5 5A, ax ay az int16 little-endian (1/16384 g), temp uint16
    // big-endian (0.5 °C - 40), CRC-16/CCITT-FALSE of the fields, big-endian.
    static QByteArray frame(qint16 ax, qint16 ay, qint16 az, quint16 temp)
    {
        QByteArray body;
        framestreams::put<qint16>(body, ax);
        framestreams::put<qint16>(body, ay);
        framestreams::put<qint16>(body, az);
        framestreams::put<quint16>(body, temp, true);
        QByteArray out("\xA5\x5A", 2);
        out += body;
        framestreams::put<quint16>(out, quint16(framestreams::crc(body, 16, 0x1021, 0xFFFF, false, false, 0)), true);
        return out;
    }

    // Good frames with a broken one and stray bytes between, in pieces.
    void send_frames(int count)
    {
        for (int i = 0; i < count; ++i, ++sent_) {
            QByteArray bytes = frame(8192, -16384, qint16(sent_ * 16), quint16(200 + sent_ % 50));
            if (i % 10 == 5) {
                QByteArray broken = bytes;
                broken[4] = char(broken[4] ^ 0x01);
                bytes.prepend(broken + "\xA5\x00");
            }
            peer_->write(bytes);
            peer_->waitForBytesWritten(100);
            if (i % 8 == 7)
                QTest::qWait(5);
        }
    }

    void connect_device()
    {
        peer_ = connect_tcp_client(server_);
        QVERIFY(peer_);
    }

    // Scrolls the editor so that the control is in sight, as the wheel would.
    QQuickItem *shown(const QString &name)
    {
        QQuickItem *target = item(name);
        QQuickItem *flick = item("frameEditorFlick");
        if (!target || !flick)
            return target;
        QQuickItem *content = flick->property("contentItem").value<QQuickItem *>();
        const qreal y = target->mapToItem(content, QPointF(0, 0)).y();
        const qreal bottom = std::max(0.0, flick->property("contentHeight").toReal() - flick->height());
        flick->setProperty("contentY", std::min(bottom, std::max(0.0, y - flick->height() / 2)));
        return target;
    }
    bool edit(const QString &name, const QString &text) { return type_into(shown(name), text); }
    // A control that just appeared gets its place in the next frame drawn.
    bool settled()
    {
        QSignalSpy drawn(window_, &QQuickWindow::frameSwapped);
        window_->update();
        return drawn.wait(2000);
    }
    bool pick(const QString &name, int index)
    {
        return QTest::qWaitFor([&]() { return item(name) != nullptr; }) && shown(name) && settled()
               && choose(name, index);
    }
    bool press(const QString &name) { return shown(name) && click(name); }

    QString text_of(const QString &name) { return item(name) ? item(name)->property("text").toString() : QString(); }

    bool editor_open() { return object("frameEditor")->property("opened").toBool(); }
    bool open_editor()
    {
        return QTest::qWaitFor([this]() { return item("engineConfigure") != nullptr; }) && click("engineConfigure")
               && QTest::qWaitFor([this]() { return editor_open(); });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        use_home(home_.path());
        answer_file_dialogs();
        QVERIFY(load_scene());
        translator_->select_language(0);
        QVERIFY(server_.listen(QHostAddress::LocalHost));
    }

    void cleanupTestCase() { unload_scene(); }

    void the_editor_builds_a_description_that_decodes_a_stream()
    {
        const int engine = pal()->property("engine_names").toStringList().indexOf("BinaryFrames");
        QVERIFY(engine >= 0);
        QVERIFY(choose("engineCombo", engine));
        QVERIFY(open_editor());

        QVERIFY(edit("frameSync", "a5 5a"));
        QVERIFY(edit("frameFieldName0", "ax"));
        QVERIFY(edit("frameFieldScale0", "1/16384"));
        // New fields repeat the last one's type and scale.
        for (int i = 1; i <= 3; ++i)
            QVERIFY(press("frameAddField"));
        QTRY_VERIFY(item("frameFieldName3"));
        QVERIFY(edit("frameFieldName1", "ay"));
        QVERIFY(edit("frameFieldName2", "az"));
        QVERIFY(edit("frameFieldName3", "temp"));
        QVERIFY(pick("frameFieldType3", 2)); // u16
        QVERIFY(pick("frameFieldOrder3", 1));
        QVERIFY(edit("frameFieldScale3", "0.5"));
        QVERIFY(edit("frameFieldOffset3", "-40"));
        QVERIFY(pick("frameChecksumKind", 4)); // CRC-16
        QVERIFY(pick("frameChecksumPreset", 1)); // CCITT-FALSE
        QVERIFY(pick("frameChecksumOrder", 1));

        // The live check: one good frame, the same with a flipped bit.
        QByteArray good = frame(8192, -16384, 48, 250);
        QByteArray bad = good;
        bad[3] = char(bad[3] ^ 0x10);
        QVERIFY(edit("frameSample", QString::fromLatin1((good + bad).toHex(' '))));
        QTRY_VERIFY2(text_of("frameCheckResult").contains("ax = 0.5, ay = -1, az = 0.002929688, temp = 85"),
                     qPrintable(text_of("frameCheckResult")));
        QVERIFY2(text_of("frameCheckResult").contains(QString("Frame at byte 12 refused: checksum 0x")),
                 qPrintable(text_of("frameCheckResult")));
        shot("frame-editor");

        // Kept as a file of its own.
        next_path_ = home_.filePath("device.frame.json");
        QVERIFY(press("frameSave"));
        QTRY_VERIFY(QFile::exists(next_path_));
        const QJsonObject saved = json(next_path_);
        QCOMPARE(saved.value("type").toString(), QString("frame"));
        QCOMPARE(saved.value("ctx").toObject().value("fields").toArray().size(), 4);

        QVERIFY(press("frameApply"));
        QVERIFY(!item("alertOk"));
        QVERIFY(press("frameClose"));
        QTRY_VERIFY(!editor_open());

        hub_->clear();
        connect_device();
        send_frames(40);
        // Four frames were broken: only the good ones are rows.
        QTRY_COMPARE(hub_->stored_rows(), 40);
        QCOMPARE(hub_->names(), (QList<QString>{"ax", "ay", "az", "temp"}));
        QTRY_COMPARE(panel_names(), (QStringList{"ax", "ay", "az", "temp"}));
        const QList<qreal> last = hub_->rt_values();
        QCOMPARE(last, (QList<qreal>{0.5, -1, (sent_ - 1) * 16 / 16384.0, (200 + (sent_ - 1) % 50) * 0.5 - 40}));

        // A description the engine refuses says why; the one in use stays.
        QVERIFY(open_editor());
        QVERIFY(edit("frameFixedLength", "3"));
        QVERIFY(press("frameApply"));
        QTRY_VERIFY2(alert_text().contains("ctx.length.fixed"), qPrintable(alert_text()));
        dismiss_alert();
        QVERIFY(edit("frameFixedLength", "12"));
        QVERIFY(press("frameApply"));
        QVERIFY(press("frameClose"));
        send_frames(10);
        QTRY_COMPARE(hub_->stored_rows(), 50);
        QCOMPARE(hub_->num_lines(), 4);
        close_link();
    }

    void the_editor_and_the_description_come_back_after_a_restart()
    {
        restart();
        QCOMPARE(object("engineCombo")->property("currentText").toString(), QString("BinaryFrames"));
        QVERIFY(open_editor());
        QCOMPARE(text_of("frameSync"), QString("A5 5A"));
        QCOMPARE(text_of("frameFieldName3"), QString("temp"));
        QCOMPARE(object("frameFieldType3")->property("currentIndex").toInt(), 2);
        QCOMPARE(object("frameFieldOrder3")->property("currentIndex").toInt(), 1);
        QCOMPARE(text_of("frameFieldOffset3"), QString("-40"));
        QCOMPARE(object("frameChecksumPreset")->property("currentIndex").toInt(), 1);
        QCOMPARE(text_of("frameFixedLength"), QString("12"));
        QVERIFY(text_of("frameCheckResult").contains("temp = 85"));
        QVERIFY(press("frameClose"));

        // The engine has the description again without a click in the editor.
        QMetaObject::invokeMethod(pal(), "open_link");
        QTRY_VERIFY(pal()->property("connected").toBool());
        QTRY_VERIFY(server_.hasPendingConnections() || server_.waitForNewConnection(100));
        peer_ = server_.nextPendingConnection();
        // The rows saved at the close came back; the new ones follow them.
        const int before = hub_->stored_rows();
        QCOMPARE(before, 50);
        send_frames(20);
        QTRY_COMPARE(hub_->stored_rows(), before + 20);
        QCOMPARE(hub_->names(), (QList<QString>{"ax", "ay", "az", "temp"}));

        // A saved description is loaded back from its file.
        QVERIFY(open_editor());
        next_path_ = QString::fromUtf8(qgetenv("QELO_SOURCE_DIR")) + "/plugins/dataengines/examples/imu.frame.json";
        QVERIFY(press("frameLoad"));
        QTRY_COMPARE(text_of("frameFieldName5"), QString("gz"));
        QCOMPARE(text_of("frameSync"), QString("AA 55"));
        QVERIFY(press("frameClose"));
        QMetaObject::invokeMethod(pal(), "close_link");
        QTRY_VERIFY(!link_open());
    }

    // Another engine that takes a configuration gets a file: the script.
    void a_script_engine_is_given_its_file_and_gets_it_again_after_a_restart()
    {
        const QString script =
            QString::fromUtf8(qgetenv("QELO_SOURCE_DIR")) + "/plugins/dataengines/examples/imu-text.js";
        QVERIFY(choose("engineCombo", pal()->property("engine_names").toStringList().indexOf("ScriptFrames")));
        QCOMPARE(hub_->data_engine_loader()->config_file(), QString());
        next_path_ = script;
        QTRY_VERIFY(click("engineConfigure"));
        QTRY_COMPARE(hub_->data_engine_loader()->config_file(), script);
        QVERIFY(!editor_open());
        restart();
        QCOMPARE(object("engineCombo")->property("currentText").toString(), QString("ScriptFrames"));
        QCOMPARE(hub_->data_engine_loader()->config_file(), script);
    }
};

QTEST_MAIN(Tst_FrameEditor)
#include "tst_frameeditor.moc"
