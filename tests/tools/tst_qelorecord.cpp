/*
 * Runs the built qelo-record end to end as a separate process, with this test playing the other
 * side: a loopback TCP server, a socat pty pair, a FIFO reader, or nothing for the demo link.
 * run() covers one-shot invocations, while streaming tests drive a QProcess directly, write frames
 * made by zazu_frame, and then check the exit code, the "key: value" summary on standard error and
 * the CSV read by csv_lines. The exit codes checked are 0 for a normal end, 2 for a refused
 * option, 3 for a link or replay file that cannot be used and 4 for an output that cannot be
 * written. Tests under Q_OS_UNIX and Q_OS_LINUX rely on mkfifo, signals and /proc.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cmath>
#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "demostreams.h"

using demostreams::zazu_frame;

// qelo-record end to end: the real program against the demo, a TCP server
// and a serial pty pair made here, with its CSV checked row by row.
class Tst_QeloRecord : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;
    QString program_ = qEnvironmentVariable("QELO_BUILD_DIR") + "/qelo-record";

    // Outcome of one run; code stays -1 when the program crashed or had to be killed.
    struct Run {
        int code = -1;
        QByteArray out, err;
    };
    Run run(const QStringList &args, int timeout_ms = 30000)
    {
        QProcess p;
        p.start(program_, args);
        Run r;
        // After the timeout the program is killed and reaped, so a hung recorder fails with code
        // -1 instead of blocking the test.
        if (!p.waitForFinished(timeout_ms)) {
            p.kill();
            p.waitForFinished();
        }
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }
    static QByteArray read_all(const QString &path)
    {
        QFile f(path);
        // A missing file reads as "<missing>" rather than as empty, so it cannot pass for an empty
        // CSV.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Splits on LF only, so each line keeps its CR; the empty element after the final LF is
    // dropped, leaving the header and one element per row.
    static QList<QByteArray> csv_lines(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QByteArray all = f.readAll();
        QList<QByteArray> lines = all.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    // Everything a peer receives until the recorder closes the connection
    // when its time is up.
    static QByteArray read_until_closed(QTcpSocket *peer)
    {
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        // Polls in 100 ms steps for at most 20 s; the readAll after the loop picks up what arrived
        // with the close.
        while (peer->state() == QAbstractSocket::ConnectedState && clock.elapsed() < 20000) {
            peer->waitForReadyRead(100);
            got += peer->readAll();
        }
        return got + peer->readAll();
    }

private slots:
    void initTestCase() { QVERIFY(QFile::exists(program_)); }

    void demoRowsFollowTheFormulas_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<double>("tolerance");
        // ZezoRovar rows get a looser tolerance than ZazuZavuv rows.
        QTest::newRow("ZezoRovar") << "ZezoRovar" << 2e-6;
        QTest::newRow("ZazuZavuv") << "ZazuZavuv" << 1e-6;
    }
    void demoRowsFollowTheFormulas()
    {
        QFETCH(QString, protocol);
        QFETCH(double, tolerance);
        const QString csv = dir_.filePath(protocol + ".csv");
        // A 5 ms period for 1.5 s gives about 300 rows, well over the 100 required.
        const Run r = run({"--link", "demo", "--protocol", protocol, "--period", "5", "--seconds", "1.5", "--csv", csv});
        QVERIFY2(r.code == 0, r.err.constData());
        QVERIFY(r.err.contains("rows: "));
        QVERIFY(r.err.contains("csv: " + csv.toLocal8Bit()));
        const QList<QByteArray> lines = csv_lines(csv);
        QVERIFY(lines.size() > 100);
        // Columns keep apart in readers that key them by name.
        QCOMPARE(lines.first(), QByteArray("CH1,CH2,CH3,CH4,CH5\r"));
        const double pi = 3.141592653589793;
        for (int k = 1; k < lines.size(); ++k) {
            QVERIFY(lines[k].endsWith('\r'));
            const QList<QByteArray> f = lines[k].trimmed().split(',');
            QCOMPARE(f.size(), 5);
            // Row k is taken as sampled at t = k × 5 ms: for k = 100, t = 0.5 and CH2 to CH5
            // should be sin π + sin(π/2) = 1, sin(π/8) ≈ 0.383, sin 2π = 0 and sin(π/2) = 1.
            const double t = k * 5 / 1000.0;
            const double want[4] = {std::sin(2 * pi * t) + std::sin(pi * t), std::sin(pi * t / 4),
                                    std::sin(4 * pi * t), std::sin(pi * t)};
            const double r0 = f[0].toDouble();
            // CH1 is only bounded to [-1.7, 1.7), not checked against a formula.
            QVERIFY(r0 >= -1.7 && r0 < 1.7);
            for (int c = 0; c < 4; ++c)
                QVERIFY2(std::fabs(f[c + 1].toDouble() - want[c]) <= tolerance,
                         qPrintable(QString("row %1 channel %2: %3 vs %4").arg(k).arg(c + 2).arg(f[c + 1].constData()).arg(want[c])));
        }
    }

    // 200000 frames over TCP followed by the server's close: every frame must come out as a row,
    // in order.
    void tcpStreamWithCounterLosesNothing()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString csv = dir_.filePath("tcp.csv");
        QProcess rec;
        // Without --banner the recorder sends plot0 to the server on connecting, read next.
        rec.start(program_, {"--link", "tcp-client", "--server-port", QString::number(server.serverPort()),
                             "--engine", "ZazuZavuv", "--csv", csv});
        QVERIFY(rec.waitForStarted(10000));
        QVERIFY(server.waitForNewConnection(10000));
        QTcpSocket *peer = server.nextPendingConnection();
        // QTRY_VERIFY retries until five bytes are in or its default timeout passes.
        QTRY_VERIFY(peer->bytesAvailable() >= 5 || peer->waitForReadyRead(100));
        QCOMPARE(peer->readAll(), QByteArray("plot0")); // the banner comes first
        const int rows = 200000;
        QByteArray block;
        for (int i = 0; i < rows; ++i) {
            block += zazu_frame({float(i + 1), 2.5f, -3.25f, 1e3f});
            // Frames are batched into blocks just over 64 KiB, each flushed before more are built,
            // so the socket never holds all 200000 frames unsent.
            if (block.size() > 65536 || i == rows - 1) {
                peer->write(block);
                block.clear();
                while (peer->bytesToWrite() > 0)
                    peer->waitForBytesWritten(1000);
            }
        }
        peer->disconnectFromHost();
        // The server closing ends the recording.
        QVERIFY(rec.waitForFinished(30000));
        QCOMPARE(rec.exitCode(), 0);
        const QList<QByteArray> lines = csv_lines(csv);
        // Header plus one row per frame: a lost or doubled frame changes the count, and each row
        // must begin with its counter, row 1 with 1.000000.
        QCOMPARE(lines.size(), rows + 1);
        for (int i = 0; i < rows; i += 1) {
            const QByteArray &l = lines[i + 1];
            QVERIFY2(l.startsWith(QByteArray::number(i + 1) + ".000000,2.500000,-3.250000,1000.000000"), l.constData());
        }
    }

    // --terminal: what a device sends, as the terminal view shows it. Into
    // a pipe plain text, line by line; on a terminal (a pty of socat's) in
    // colour, a rewritten line redrawn in place; --no-color there too.
    void terminalText_data()
    {
        QTest::addColumn<bool>("tty");
        QTest::addColumn<bool>("no_color");
        QTest::newRow("pipe") << false << false;
        QTest::newRow("terminal") << true << false;
        QTest::newRow("terminal --no-color") << true << true;
    }

    void terminalText()
    {
        QFETCH(bool, tty);
        QFETCH(bool, no_color);
        if (tty && QStandardPaths::findExecutable("socat").isEmpty())
            QSKIP("socat is not installed");
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QStringList args = {"--link", "tcp-client", "--server-port", QString::number(server.serverPort()),
                            "--engine", "Passthrough", "--terminal"};
        if (no_color)
            args << "--no-color";
        QProcess rec;
        if (tty)
            rec.start("socat", {"-u", "EXEC:" + program_ + " " + args.join(' ') + ",pty,rawer", "STDOUT"});
        else
            rec.start(program_, args);
        QVERIFY(rec.waitForStarted(10000));
        QVERIFY(server.waitForNewConnection(10000));
        QTcpSocket *peer = server.nextPendingConnection();
        QTRY_VERIFY(peer->bytesAvailable() >= 5 || peer->waitForReadyRead(100));
        peer->readAll();
        // The red sequence is cut right after ESC, so the view must hold the unfinished sequence
        // until the next read; "Progress 1%" is then overwritten after a CR, and the last part
        // carries an OSC title ended by BEL and a prompt with no line feed.
        const QByteArray parts[] = {"\x1B[31mred\x1B", "[m plain\nProgress 1%", "\rProgress 99%\n\x1B]0;title\x07prompt> "};
        for (const QByteArray &part : parts) {
            peer->write(part);
            QVERIFY(peer->waitForBytesWritten(5000));
            // Each arrives as a read of its own.
            QTRY_VERIFY(rec.bytesAvailable() > 0 || !tty);
        }
        peer->disconnectFromHost();
        QVERIFY(rec.waitForFinished(30000));
        QCOMPARE(rec.exitCode(), 0);
        const QByteArray out = rec.readAllStandardOutput();
        const bool coloured = tty && !no_color;
        // SGR 31 comes back as ESC [0;31m only with colour on a terminal; in the other two cases
        // that sequence is absent.
        QCOMPARE(out.contains("\x1B[0;31m"), coloured);
        QVERIFY(out.contains("red"));
        if (!tty) {
            // Into a pipe no ESC or CR is left, so the overwritten progress line shows only its
            // last text.
            QVERIFY2(!out.contains('\x1B') && !out.contains('\r'), out.constData());
            QStringList lines = QString::fromUtf8(out).split('\n');
            for (QString &line : lines)
                line.remove(QRegularExpression(R"(^\[\d\d:\d\d:\d\d\.\d\d\d\] )"));
            // The link's note on the closing ends it.
            QCOMPARE(lines.size(), 5);
            QVERIFY(lines.takeLast().startsWith("DebugClient - "));
            QCOMPARE(lines, QStringList({"", "red plain", "Progress 99%", "prompt> "}));
        } else {
            // The progress line is rewritten where it stands.
            QVERIFY2(out.contains("\r\x1B[K"), out.constData());
            QVERIFY(out.contains("Progress 99%"));
            QVERIFY(!out.contains("title"));
        }
    }

#ifdef Q_OS_UNIX
    // A CSV file that takes rows slower than the link brings them (here a
    // pipe read slowly) holds the link back instead of losing rows.
    void slowCsvFileLosesNothing()
    {
        const QString fifo = dir_.filePath("slow.csv");
        // The CSV path is a FIFO, so the recorder can write only as fast as this test reads.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QProcess rec;
        rec.start(program_, {"--link", "tcp-client", "--server-port", QString::number(server.serverPort()),
                             "--banner", "", "--engine", "ZazuZavuv", "--csv", fifo});
        QVERIFY(rec.waitForStarted(10000));
        QFile csv(fifo);
        // Opening a FIFO for reading waits for a writer; Unbuffered makes each read hand over what
        // the pipe holds without QFile's own buffer.
        QVERIFY(csv.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        QVERIFY(server.waitForNewConnection(10000));
        QTcpSocket *peer = server.nextPendingConnection();
        const int rows = 1200000;
        QByteArray block, got;
        int sent = 0;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 120000) {
            // At most 1 MiB is left unsent before another 4096 frames are queued, keeping the
            // sender ahead of the recorder without unbounded memory.
            if (sent < rows && peer->bytesToWrite() < (1 << 20)) {
                // Row n goes into the first three values a byte each: 70000 = 1 × 65536 + 17 × 256
                // + 112 becomes 112, 17, 1; the five values after them are fixed.
                for (int i = 0; i < 4096 && sent < rows; ++i, ++sent) {
                    // Row numbers a byte per channel: wider integers as
                    // floats can form the frame tail across two values.
                    block += zazu_frame({float(sent & 255), float((sent >> 8) & 255), float(sent >> 16), 2, 3, 4, 5, 6});
                }
                peer->write(block);
                block.clear();
            } else if (sent == rows && peer->bytesToWrite() == 0 && peer->state() == QAbstractSocket::ConnectedState) {
                peer->disconnectFromHost();
            }
            peer->waitForBytesWritten(1);
            // About 20 MB/s out of a recording of about 60 MB/s in.
            char buf[1 << 16];
            // Up to 40000 bytes per round with a 2 ms sleep sets the slow reading pace.
            const qint64 n = csv.read(buf, 40000);
            if (n > 0)
                got.append(buf, int(n));
            else if (n == 0 && sent == rows && rec.state() == QProcess::NotRunning)
                break;
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        QVERIFY(rec.state() == QProcess::NotRunning || rec.waitForFinished(10000));
        QCOMPARE(rec.exitCode(), 0);
        QList<QByteArray> lines = got.split('\n');
        // The output ends with LF, so the last split element is empty; what remains is the header
        // and one line per frame.
        QCOMPARE(lines.takeLast(), QByteArray());
        QCOMPARE(lines.size(), rows + 1);
        for (int i = 0; i < rows; ++i) {
            const QList<QByteArray> v = lines[i + 1].split(',');
            // Each row must have eight fields and decode back to its own index, which catches a
            // lost, doubled or reordered row.
            QVERIFY2(v.size() == 8 && v[0].toDouble() + 256 * v[1].toDouble() + 65536 * v[2].toDouble() == i, lines[i + 1].constData());
        }
    }

    // A CSV sink that stops taking data (a pipe whose reader stalls) must
    // not keep the recorder from stopping: it ends on SIGINT or SIGTERM
    // with exit code 4, and what reached the pipe ends with a whole row.
    void stalledSinkStillStops_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("option");
        QTest::newRow("csv SIGINT") << int(SIGINT) << "--csv";
        QTest::newRow("csv SIGTERM") << int(SIGTERM) << "--csv";
        QTest::newRow("raw SIGINT") << int(SIGINT) << "--raw";
    }
    void stalledSinkStillStops()
    {
        QFETCH(int, signal);
        QFETCH(QString, option);
        const bool raw = option == "--raw";
        // Signal number and option make the FIFO name differ per data row, since mkfifo fails on
        // an existing path.
        const QString fifo = dir_.filePath(QString("stalled%1%2").arg(signal).arg(option));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QProcess rec;
        rec.start(program_, {"--link", "tcp-client", "--server-port", QString::number(server.serverPort()),
                             "--banner", "", "--engine", "ZazuZavuv", option, fifo});
        QVERIFY(rec.waitForStarted(10000));
        QFile csv(fifo);
        QVERIFY(csv.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        QVERIFY(server.waitForNewConnection(10000));
        QTcpSocket *peer = server.nextPendingConnection();
        // The peer streams rows while the reader takes a little, then none:
        // the pipe, the writer and its queue fill.
        QByteArray got, all_sent;
        int sent = 0;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000) {
            if (peer->bytesToWrite() < (1 << 20)) {
                QByteArray block;
                for (int i = 0; i < 4096; ++i, ++sent)
                    block += zazu_frame({float(sent & 255), float((sent >> 8) & 255), float(sent >> 16), 1});
                peer->write(block);
                // For --raw the exact bytes sent are kept, to be compared with the capture's
                // payload.
                if (raw)
                    all_sent += block;
            }
            peer->waitForBytesWritten(5);
            // 500 ms of reading gives got some whole rows for the checks after the stop.
            if (clock.elapsed() < 500) {
                char buf[4096];
                const qint64 n = csv.read(buf, sizeof buf);
                if (n > 0)
                    got.append(buf, int(n));
            }
            QCoreApplication::processEvents();
        }
        // The recorder must still be running, held up by the full pipe, when the signal is sent.
        QVERIFY(rec.state() == QProcess::Running);
        ::kill(pid_t(rec.processId()), signal);
        // Two seconds for the stop; more only when it hangs.
        QElapsedTimer stopping;
        stopping.start();
        // Polls every 20 ms for up to 10 s while the peer's pending writes keep being pushed.
        while (rec.state() == QProcess::Running && stopping.elapsed() < 10000) {
            peer->waitForBytesWritten(5);
            rec.waitForFinished(20);
        }
        qInfo("stopped %lld ms after the signal", stopping.elapsed());
        QCOMPARE(rec.state(), QProcess::NotRunning);
        // Exit code 4 reports the stalled sink, whereas a SIGINT on a healthy run ends with 0 in
        // the other tests here.
        QCOMPARE(rec.exitCode(), 4);
        QVERIFY2(rec.readAllStandardError().contains("stopped taking data"), "the reason is given");
        // The rest of what reached the pipe: whole rows in order.
        for (;;) {
            char buf[1 << 16];
            const qint64 n = csv.read(buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, int(n));
        }
        if (raw) {
            // The stream's first bytes, in whole records up to a last one
            // the pipe may have cut.
            QVERIFY(got.startsWith("QELORAW1"));
            QByteArray payload;
            // After the QELORAW1 magic the records start at byte 16; each has a 12-byte head whose
            // first four bytes give the payload length, little-endian, and the payload follows. A
            // payload running past the bytes received is the record the pipe cut, and the walk
            // stops there.
            int pos = 16;
            while (pos + 12 <= got.size()) {
                const int length = int(qFromLittleEndian<quint32>(got.constData() + pos));
                if (pos + 12 + length > got.size())
                    break;
                payload += got.mid(pos + 12, length);
                pos += 12 + length;
            }
            QVERIFY(payload.size() > 1000);
            // The joined payloads must be exactly the start of what the peer sent: nothing lost,
            // changed or reordered before the cut.
            QVERIFY(payload == all_sent.left(payload.size()));
            return;
        }
        // Ending with CR LF shows the recorder stopped after a whole row.
        QVERIFY(got.endsWith("\r\n"));
        QList<QByteArray> lines = got.split('\n');
        lines.removeLast();
        QVERIFY(lines.size() > 10);
        for (int i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> v = lines[i].split(',');
            QVERIFY2(v.size() == 4 && lines[i].endsWith('\r'), lines[i].constData());
            // Counters start at 0 here, so data row i decodes to i - 1.
            QCOMPARE(int(v[0].toDouble() + 256 * v[1].toDouble() + 65536 * v[2].toDouble()), i - 1);
        }
    }

    // A FIFO that no reader opens: the recorder waits for one, says so, and
    // Ctrl+C still ends it with exit code 4 and the reason.
    void fifoWithoutReaderStillStops()
    {
        const QString fifo = dir_.filePath("noreader.fifo");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QProcess rec;
        rec.start(program_, {"--link", "demo", "--csv", fifo});
        QVERIFY(rec.waitForStarted(10000));
        QByteArray err;
        // readAllStandardError empties the buffer, so each retry appends to err and the message is
        // found even if it arrived in pieces.
        QTRY_VERIFY_WITH_TIMEOUT((err += rec.readAllStandardError()).contains("waiting for a reader of"), 10000);
        QCOMPARE(rec.state(), QProcess::Running);
        ::kill(pid_t(rec.processId()), SIGINT);
        QVERIFY(rec.waitForFinished(5000));
        QCOMPARE(rec.exitCode(), 4);
        err += rec.readAllStandardError();
        // err holds both the waiting notice and this reason.
        QVERIFY2(err.contains("no reader opened it before the stop"), err.constData());
    }
#endif

    // --time-column leads each row with its arrival time, absolute or
    // relative; the times read back and never run backwards.
    void timeColumn_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("absolute") << "--time-column";
        QTest::newRow("relative") << "--time-column=relative";
    }
    void timeColumn()
    {
        QFETCH(QString, option);
        // The option's length, 13 or 22, keeps the two runs' files apart.
        const QString csv = dir_.filePath("timed" + QString::number(option.size()) + ".csv");
        // The window is widened by 1 ms on each side so times rounded to milliseconds at either
        // end still fall inside.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        const Run r = run({"--link", "demo", "--period", "5", "--seconds", "1.5", "--csv", csv, option});
        QCOMPARE(r.code, 0);
        const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
        const QList<QByteArray> lines = csv_lines(csv);
        QVERIFY(lines.size() > 50);
        QVERIFY(lines[0].startsWith("time,"));
        double previous = -1;
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray first = lines[i].left(lines[i].indexOf(','));
            double t = 0;
            if (option.endsWith("relative")) {
                bool ok = false;
                t = first.toDouble(&ok);
                // A relative time must parse and lie in [0, 10) seconds for a 1.5 s run.
                QVERIFY2(ok && t >= 0 && t < 10, first.constData());
            } else {
                const QDateTime at = QDateTime::fromString(QString::fromLatin1(first), Qt::ISODateWithMs);
                QVERIFY2(at.isValid() && at >= before && at <= after, first.constData());
                // Absolute times are ISO 8601 with milliseconds, hence the dot.
                QVERIFY(first.contains('.'));
                t = at.toMSecsSinceEpoch();
            }
            // Times, in seconds or in milliseconds, must not decrease from row to row; previous
            // starts at -1 so any first time passes.
            QVERIFY(t >= previous);
            previous = t;
            // The time column is in the header too, so every row has as many fields as the header.
            QCOMPARE(lines[i].split(',').size(), lines[0].split(',').size());
        }
        // A bad value is refused.
        QCOMPARE(run({"--time-column=sometimes"}).code, 2);
    }

    // The session's counters against a stream of known content: frames with
    // garbage between them and a long garbage run the engine shows as text;
    // every counter exact in the summary.
    void countersAreExact()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QProcess rec;
        rec.start(program_, {"--link", "tcp-client", "--server-port", QString::number(server.serverPort()),
                             "--banner", "", "--engine", "ZazuZavuv", "--send", "hello"});
        QVERIFY(rec.waitForStarted(10000));
        QVERIFY(server.waitForNewConnection(10000));
        QTcpSocket *peer = server.nextPendingConnection();
        QByteArray stream;
        qint64 frame_bytes = 0, garbage = 0;
        int frames = 0;
        auto frame = [&](const std::vector<float> &v) {
            const QByteArray f = zazu_frame(v);
            stream += f;
            frame_bytes += f.size();
            ++frames;
        };
        // 100 frames with abc after every tenth (i = 9, 19, …, 99) add 30 garbage bytes; then 100
        // clean frames, 21,000,000 bytes of x and one last frame, 201 frames in all.
        for (int i = 0; i < 100; ++i) {
            frame({float(i), 1, 2});
            if (i % 10 == 9) {
                stream += "abc";
                garbage += 3;
            }
        }
        for (int i = 0; i < 100; ++i)
            frame({float(i), 1, 2});
        const qint64 big = 21 * 1000 * 1000;
        stream += QByteArray(int(big), 'x');
        frame({7, 7, 7});
        peer->write(stream);
        while (peer->bytesToWrite() > 0)
            peer->waitForBytesWritten(1000);
        // The peer reads the sent text, then closes: the recorder ends.
        QElapsedTimer clock;
        clock.start();
        QByteArray heard;
        // Waiting until hello is heard, then 500 ms more, puts the close after the send.
        while (!heard.contains("hello") && clock.elapsed() < 10000) {
            peer->waitForReadyRead(100);
            heard += peer->readAll();
        }
        QThread::msleep(500);
        peer->disconnectFromHost();
        QVERIFY(rec.waitForFinished(20000));
        QCOMPARE(rec.exitCode(), 0);
        QMap<QByteArray, qint64> c;
        // Every summary line of the form key: value goes into c; other lines are skipped, and a
        // key absent from the summary reads as 0.
        for (const QByteArray &l : rec.readAllStandardError().split('\n')) {
            const int colon = l.indexOf(": ");
            if (colon > 0)
                c[l.left(colon)] = l.mid(colon + 2).toLongLong();
        }
        QCOMPARE(c.value("received_bytes"), qint64(stream.size()));
        // The engine has no marker to find a frame's start: the garbage's
        // last floats and the last frame's values end at the same tail and
        // make one wider frame, stored with what fits, the rest counted.
        QCOMPARE(c.value("frames"), qint64(frames));
        QCOMPARE(c.value("rows"), qint64(frames));
        QCOMPARE(c.value("rows_too_wide"), qint64(0));
        // merged is how far decoded_bytes exceeds the frame bytes less 16; merged 40, for example,
        // gives (40 - 4) / 4 - 3 = 6 values too wide and 30 + 21,000,000 - 24 bytes undecoded.
        const qint64 merged = c.value("decoded_bytes") - (frame_bytes - 16);
        QVERIFY(merged > 16 && merged % 4 == 0);
        QCOMPARE(c.value("values_too_wide"), (merged - 4) / 4 - 3);
        // The stream ends with a tail: every byte was taken, none dropped.
        QCOMPARE(c.value("dropped_bytes"), qint64(0));
        QCOMPARE(c.value("undecoded_bytes"), garbage + big - (merged - 16));
        // Every received byte is counted once, as decoded or as undecoded.
        QCOMPARE(c.value("received_bytes"), c.value("decoded_bytes") + c.value("undecoded_bytes"));
        QCOMPARE(c.value("sent_bytes"), qint64(5));
        QCOMPARE(c.value("images"), qint64(0));
    }

    // A raw capture of a TCP stream, decoded again as fast as possible,
    // gives the live recording's CSV byte for byte; paced, the same rows.
    void rawCaptureReplaysToTheSameRows()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString live = dir_.filePath("live.csv"), raw = dir_.filePath("capture.raw");
        QProcess rec;
        rec.start(program_, {"--link", "tcp-client", "--server-port", QString::number(server.serverPort()),
                             "--banner", "", "--engine", "ZazuZavuv", "--csv", live, "--raw", raw});
        QVERIFY(rec.waitForStarted(10000));
        QVERIFY(server.waitForNewConnection(10000));
        QTcpSocket *peer = server.nextPendingConnection();
        // Blocks of changing sizes, frames cut across them, garbage between.
        int sent = 0;
        // block % 7 + 1 cycles 1 to 7, so the 60 blocks carry 37 × (8 × 28 + 1 + 2 + 3 + 4) = 8658
        // frames; noise follows blocks 0, 5, …, 55, twelve times. Each block goes in two halves 3
        // ms apart, so frames are cut across writes.
        for (int block = 0; block < 60; ++block) {
            QByteArray bytes;
            for (int i = 0; i < 37 * (block % 7 + 1); ++i, ++sent)
                bytes += zazu_frame({float(sent & 255), float(sent >> 8), 0.5f});
            if (block % 5 == 0)
                bytes += "noise";
            peer->write(bytes.left(bytes.size() / 2));
            peer->waitForBytesWritten(1000);
            QThread::msleep(3);
            peer->write(bytes.mid(bytes.size() / 2));
            peer->waitForBytesWritten(1000);
        }
        QThread::msleep(300);
        peer->disconnectFromHost();
        QVERIFY(rec.waitForFinished(20000));
        QCOMPARE(rec.exitCode(), 0);
        QVERIFY(rec.readAllStandardError().contains("raw: " + raw.toLocal8Bit()));
        // The noise costs the engine a frame or two each time.
        QVERIFY(csv_lines(live).size() > sent * 9 / 10);

        const QString again = dir_.filePath("again.csv");
        // Replaying the capture must give the live CSV byte for byte, at full speed and again at
        // --speed 20.
        Run r = run({"--link", "replay", "--file", raw, "--as-fast-as-possible", "--engine", "ZazuZavuv", "--csv", again});
        QCOMPARE(r.code, 0);
        QCOMPARE(read_all(again), read_all(live));
        const QString paced = dir_.filePath("paced.csv");
        r = run({"--link", "replay", "--file", raw, "--speed", "20", "--engine", "ZazuZavuv", "--csv", paced});
        QCOMPARE(r.code, 0);
        QCOMPARE(read_all(paced), read_all(live));

        // A cut capture gives the rows up to the cut and says so in its
        // counters; a file that is no capture is refused.
        const QByteArray whole = read_all(raw);
        const QString cut = dir_.filePath("cut.raw");
        {
            QFile f(cut);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Dropping the last 7 bytes cuts off the end of the capture.
            f.write(whole.left(whole.size() - 7));
        }
        r = run({"--link", "replay", "--file", cut, "--as-fast-as-possible", "--engine", "ZazuZavuv",
                 "--csv", dir_.filePath("cut.csv")});
        QCOMPARE(r.code, 0);
        // The cut shows as one link error while the run still ends with 0, with fewer rows than
        // frames sent.
        QVERIFY(r.err.contains("link_errors: 1"));
        QVERIFY(csv_lines(dir_.filePath("cut.csv")).size() < sent + 1);
        // The live CSV is no capture, so replay refuses it with code 3; replay without --file is
        // an option error, code 2.
        r = run({"--link", "replay", "--file", live, "--engine", "ZazuZavuv"});
        QCOMPARE(r.code, 3);
        QVERIFY(r.err.contains("is not a raw capture"));
        r = run({"--link", "replay"});
        QCOMPARE(r.code, 2);
    }

    // --reconnect: a TCP peer that closes and comes back; the rows sent
    // before and after the gap are all in the one CSV, none twice.
    void reconnectKeepsRecording()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString csv = dir_.filePath("reconnect.csv");
        QProcess rec;
        rec.start(program_, {"--link", "tcp-client", "--server-port", QString::number(server.serverPort()),
                             "--banner", "", "--engine", "ZazuZavuv", "--csv", csv, "--reconnect"});
        QVERIFY(rec.waitForStarted(10000));
        int sent = 0;
        // Three connections in turn with 1000 frames each; each peer waits 300 ms, closes, waits
        // for the close and is deleted before the next is awaited.
        for (int session = 0; session < 3; ++session) {
            QVERIFY(server.waitForNewConnection(15000));
            QTcpSocket *peer = server.nextPendingConnection();
            QVERIFY(peer);
            // Away after the third: connections are refused from now on.
            if (session == 2)
                server.close();
            QByteArray block;
            for (int i = 0; i < 1000; ++i, ++sent)
                block += zazu_frame({float(sent & 255), float(sent >> 8), 1.0f});
            peer->write(block);
            while (peer->bytesToWrite() > 0)
                peer->waitForBytesWritten(1000);
            QThread::msleep(300);
            peer->disconnectFromHost();
            if (peer->state() != QAbstractSocket::UnconnectedState)
                peer->waitForDisconnected(3000);
            delete peer;
        }
        // The third drop: the peer stays away while the attempts go on,
        // further apart; then the user stops.
        QThread::msleep(2500);
        ::kill(pid_t(rec.processId()), SIGINT);
        QVERIFY(rec.waitForFinished(10000));
        QCOMPARE(rec.exitCode(), 0);
        const QByteArray err = rec.readAllStandardError();
        // Three drops but only two returns, the third reconnection being refused; attempt 2 shows
        // the recorder kept retrying.
        QCOMPARE(err.count("the link dropped"), 3);
        QCOMPARE(err.count("the link is back"), 2);
        QVERIFY(err.contains("reopening the link (attempt 1)"));
        QVERIFY2(err.contains("reopening the link (attempt 2)"), err.constData());
        const QList<QByteArray> lines = csv_lines(csv);
        // All 3000 rows in order, none missing or doubled across the gaps; the first two values
        // give the counter, 1500 as 220 + 256 × 5.
        QCOMPARE(lines.size(), sent + 1);
        for (int i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> v = lines[i].split(',');
            QCOMPARE(int(v[0].toDouble() + 256 * v[1].toDouble()), i - 1);
        }
    }

    // --reconnect with a serial adapter whose port vanishes (socat ends)
    // and comes back under the same path: rows from before and after the
    // gap, each once.
    void reconnectReopensAReturningSerialPort()
    {
        if (QStandardPaths::findExecutable("socat").isEmpty())
            QSKIP("socat is not installed");
        const QString a = dir_.filePath("rtA"), b = dir_.filePath("rtB");
        // socat links two ptys to the paths a and b; the recorder opens a and the test writes to
        // b. Starting socat again with the same pair brings the paths back.
        const QStringList pair{"pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b};
        QProcess socat;
        socat.start("socat", pair);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(a) && QFile::exists(b), 5000);
        const QString csv = dir_.filePath("serial-reconnect.csv");
        QProcess rec;
        rec.start(program_, {"--link", "serial", "--port", a, "--engine", "ZazuZavuv", "--csv", csv, "--reconnect"});
        QVERIFY(rec.waitForStarted(10000));
        int sent = 0;
        for (int session = 0; session < 2; ++session) {
            QFile other(b);
            QVERIFY(other.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
            QTest::qWait(500); // the recorder has the port open
            QByteArray block;
            for (int i = 0; i < 500; ++i, ++sent)
                block += zazu_frame({float(sent & 255), float(sent >> 8)});
            // The unbuffered write to the pty must take the whole block.
            QCOMPARE(other.write(block), qint64(block.size()));
            QTest::qWait(500);
            other.close();
            // Ending socat removes both ptys, so the recorder's port vanishes.
            socat.terminate();
            QVERIFY(socat.waitForFinished(5000));
            if (session == 0) {
                // Away for a few attempts, then back.
                QTest::qWait(1500);
                socat.start("socat", pair);
                QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(a) && QFile::exists(b), 5000);
                QByteArray err;
                // Standard error is accumulated, each read emptying it, until the recorder reports
                // the port reopened.
                QTRY_VERIFY_WITH_TIMEOUT((err += rec.readAllStandardError()).contains("the link is back"), 10000);
            }
        }
        ::kill(pid_t(rec.processId()), SIGINT);
        QVERIFY(rec.waitForFinished(10000));
        QCOMPARE(rec.exitCode(), 0);
        const QList<QByteArray> lines = csv_lines(csv);
        // 1000 rows from the two sessions, each once and in order.
        QCOMPARE(lines.size(), sent + 1);
        for (int i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> v = lines[i].split(',');
            QCOMPARE(int(v[0].toDouble() + 256 * v[1].toDouble()), i - 1);
        }
    }

    // A SIGINT about 1 s into streaming must end with exit 0 and a CSV whose every row is
    // complete.
    void sigintMidStreamKeepsEveryRow()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString csv = dir_.filePath("sigint.csv");
        QProcess rec;
        rec.start(program_, {"--link", "tcp-client", "--server-port", QString::number(server.serverPort()),
                             "--engine", "ZazuZavuv", "--csv", csv});
        QVERIFY(rec.waitForStarted(10000));
        QVERIFY(server.waitForNewConnection(10000));
        QTcpSocket *peer = server.nextPendingConnection();
        QElapsedTimer clock;
        clock.start();
        int sent = 0;
        bool interrupted = false;
        // Runs until the recorder exits, the peer is no longer connected, or 20 s pass, writing
        // 500 frames a round.
        while (rec.state() == QProcess::Running && clock.elapsed() < 20000) {
            QByteArray block;
            for (int i = 0; i < 500; ++i)
                block += zazu_frame({float(++sent), 7.0f});
            if (peer->state() != QAbstractSocket::ConnectedState)
                break;
            peer->write(block);
            peer->waitForBytesWritten(100);
            if (!interrupted && clock.elapsed() > 1000) {
                ::kill(pid_t(rec.processId()), SIGINT);
                interrupted = true;
            }
            QCoreApplication::processEvents();
        }
        QVERIFY(rec.state() == QProcess::NotRunning || rec.waitForFinished(10000));
        QCOMPARE(rec.exitCode(), 0);
        const QList<QByteArray> lines = csv_lines(csv);
        QVERIFY(lines.size() > 100);
        for (int i = 1; i < lines.size(); ++i) {
            QVERIFY2(lines[i].endsWith('\r'), "the last row is complete");
            // Counters start at 1 through ++sent, so the first field of row i, up to its decimal
            // point, is i: "42.000000,7.000000" is row 42.
            QCOMPARE(lines[i].left(lines[i].indexOf('.')).toInt(), i);
        }
    }

#ifdef Q_OS_LINUX
    // Garbage in bulk: random bytes, a flood of NUL bytes, one line of
    // 200 MB without a line feed and a picture that never comes whole. The
    // recorder takes all of it, ends when
    // the peer hangs up, and does not keep what it cannot decode (its
    // memory stays far below what was sent).
    void floodsOfGarbageAreNotKept()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QProcess rec;
        rec.start(program_, {"--link", "tcp-client", "--server-port", QString::number(server.serverPort()),
                             "--banner", "", "--engine", "ZezoRovar", "--seconds", "120"});
        QVERIFY(rec.waitForStarted(10000));
        QVERIFY(server.waitForNewConnection(10000));
        QTcpSocket *peer = server.nextPendingConnection();
        // VmRSS in the process's /proc status is its resident memory in kB; sample keeps the
        // largest value seen.
        const QString status = QStringLiteral("/proc/%1/status").arg(rec.processId());
        qint64 peak_kb = 0;
        auto sample = [&]() {
            QFile f(status);
            if (!f.open(QIODevice::ReadOnly))
                return;
            for (const QByteArray &l : f.readAll().split('\n'))
                if (l.startsWith("VmRSS:"))
                    peak_kb = std::max(peak_kb, l.mid(6).trimmed().split(' ').first().toLongLong());
        };
        QByteArray block(1 << 20, Qt::Uninitialized);
        quint32 seed = 12345;
        // Each 1 MiB block is either random, the top byte of a linear congruential generator
        // seeded with 12345, or a single fill byte; sending stops early once the peer is not
        // connected and waits while more than 4 MiB is queued.
        auto send = [&](int megabytes, char fill, bool random) {
            for (int m = 0; m < megabytes && peer->state() == QAbstractSocket::ConnectedState; ++m) {
                for (int i = 0; i < block.size(); ++i) {
                    seed = seed * 1664525u + 1013904223u;
                    block[i] = random ? char(seed >> 24) : fill;
                }
                // Random bytes that happen to be line feeds would end lines.
                if (!random)
                    block.replace('\n', 'x');
                peer->write(block);
                while (peer->bytesToWrite() > (4 << 20))
                    peer->waitForBytesWritten(50);
                sample();
            }
        };
        // 64 MiB random, 128 MiB of NUL, 200 MiB of 'a' with no line feed, and after the picture
        // header 1 MiB of NUL: 393 MiB in all.
        send(64, 0, true);
        send(128, 0, false);
        send(200, 'a', false);
        // A picture of 16 MiB announced, a part of it sent, then the close.
        const QByteArray picture = "\nimage:0,16777216,4096,4096,0\n";
        peer->write(picture);
        send(1, 0, false);
        // What is left is flushed, then memory is sampled for 20 more rounds of 50 ms before the
        // close.
        while (peer->bytesToWrite() > 0 && peer->waitForBytesWritten(1000))
            sample();
        for (int i = 0; i < 20; ++i) {
            sample();
            QTest::qWait(50);
        }
        peer->disconnectFromHost();
        QVERIFY(rec.waitForFinished(30000));
        const QByteArray summary = rec.readAllStandardOutput() + rec.readAllStandardError();
        QVERIFY2(rec.exitStatus() == QProcess::NormalExit && rec.exitCode() == 0, summary.constData());
        // received_bytes must be every byte sent: 393 × 1 MiB plus the picture header.
        QVERIFY2(summary.contains("received_bytes: " + QByteArray::number(393 * (1 << 20) + picture.size())),
                 summary.constData());
        qInfo("peak resident memory of the recorder: %lld kB", peak_kb);
        // The peak must stay under 200 MiB though 393 MiB arrived.
        QVERIFY2(peak_kb > 0 && peak_kb < 200 * 1024, QByteArray::number(peak_kb).constData());
    }
#endif

    void sendingReachesThePeerInOrder()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString cmds = dir_.filePath("c.cmds.json");
        QFile f(cmds);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Command a has loop_count 2 with cmd_hex 43 31, b has loop_count 1 with 44; the expected
        // bytes below hold C1 twice and D once.
        f.write(R"({"type":"cmds","vnumber":100,"ctx":[
            {"name":"a","is_group":false,"loop_on":true,"loop_ms":20,"loop_count":2,"cmd_hex":"43 31"},
            {"name":"b","is_group":false,"loop_on":true,"loop_ms":20,"loop_count":1,"cmd_hex":"44"}]})");
        f.close();
        const QString file = dir_.filePath("payload.bin");
        QFile p(file);
        QVERIFY(p.open(QIODevice::WriteOnly));
        p.write(QByteArray(10000, 'F'));
        p.close();
        QProcess rec;
        rec.start(program_, {"--link", "tcp-client", "--server-port", QString::number(server.serverPort()),
                             "--banner", "", "--send", "hello\\n", "--send-hex", "41 42", "--send-file", file,
                             "--cmds", cmds, "--seconds", "4"});
        QVERIFY(rec.waitForStarted(10000));
        QVERIFY(server.waitForNewConnection(10000));
        QTcpSocket *peer = server.nextPendingConnection();
        const QByteArray got = read_until_closed(peer);
        QVERIFY(rec.waitForFinished(10000));
        QCOMPARE(rec.exitCode(), 0);
        // Sends must arrive in option order: the text, hex 41 42 as AB, the file's 10000 bytes,
        // then the commands' C1 C1 D.
        QCOMPARE(got, QByteArray("hello\nAB") + QByteArray(10000, 'F') + "C1C1D");
    }

    // Each send goes out whole, however long: nothing of its beginning is
    // dropped; the server is reached by its name.
    void longSendsArriveWhole()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QByteArray text;
        // 1000 nine-digit numbers, each with a comma, make 10000 bytes of text; with the 6000
        // bytes of 0x5a that is 16000 bytes.
        for (int i = 0; i < 1000; ++i)
            text += QByteArray::number(i).rightJustified(9, '0') + ',';
        const QByteArray bytes = QByteArray(6000, '\x5a');
        QProcess rec;
        // The server named as users type it.
        rec.start(program_, {"--link", "tcp-client", "--server-ip", "localhost", "--server-port",
                             QString::number(server.serverPort()), "--banner", "", "--send", QString::fromLatin1(text), "--send-hex",
                             QString::fromLatin1(bytes.toHex(' ')), "--seconds", "3"});
        QVERIFY(rec.waitForStarted(10000));
        QVERIFY(server.waitForNewConnection(10000));
        QTcpSocket *peer = server.nextPendingConnection();
        const QByteArray got = read_until_closed(peer);
        QVERIFY(rec.waitForFinished(10000));
        QCOMPARE(rec.exitCode(), 0);
        QCOMPARE(got.size(), text.size() + bytes.size());
        // Comparing the bytes shows nothing was cut from the start or middle of either send.
        QVERIFY(got == text + bytes);
    }

    void serialPty()
    {
        if (QStandardPaths::findExecutable("socat").isEmpty())
            QSKIP("socat is not installed");
        const QString a = dir_.filePath("ttyA"), b = dir_.filePath("ttyB");
        QProcess socat;
        socat.start("socat", {"pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(a) && QFile::exists(b), 5000);
        const QString csv = dir_.filePath("serial.csv");
        QProcess rec;
        // The default engine, fed v:i,1.5 lines, must stop by itself after 50 rows.
        rec.start(program_, {"--link", "serial", "--port", a, "--rows", "50", "--csv", csv});
        QVERIFY(rec.waitForStarted(10000));
        QFile other(b);
        QVERIFY(other.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
        // Lines go out about every 10 ms while the recorder runs, at most 400.
        for (int i = 0; i < 400 && rec.state() == QProcess::Running; ++i) {
            other.write(QByteArray("v:") + QByteArray::number(i) + ",1.5\r\n");
            rec.waitForFinished(10);
        }
        QVERIFY(rec.state() == QProcess::NotRunning || rec.waitForFinished(10000));
        QCOMPARE(rec.exitCode(), 0);
        const QList<QByteArray> lines = csv_lines(csv);
        // Header plus 50 rows; the last field of the first row is 1.5 with six decimals and the
        // row's CR.
        QCOMPARE(lines.size(), 51);
        QCOMPARE(lines[1].right(9), QByteArray("1.500000\r"));
        socat.terminate();
        socat.waitForFinished();
    }

    void badOptionsAndExitCodes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Rows group by exit code: 2 for refused options, 3 for a link that cannot be opened, 4
        // for an output that cannot be written, 0 for --help; message must appear in standard
        // error or output.
        QTest::newRow("unknown") << QStringList{"--frobnicate"} << 2 << "--frobnicate";
        QTest::newRow("link") << QStringList{"--link", "carrier-pigeon"} << 2 << "accepts demo, serial, udp, tcp-client, tcp-server";
        QTest::newRow("baud") << QStringList{"--link", "serial", "--port", "/dev/null", "--baud", "fast"} << 2 << "--baud fast";
        QTest::newRow("parity") << QStringList{"--parity", "even"} << 2 << "None, Even, Odd, Space, Mark";
        QTest::newRow("stopbits") << QStringList{"--stopbits", "3"} << 2 << "1, 1.5, 2";
        QTest::newRow("port range") << QStringList{"--server-port", "70000"} << 2 << "from 1 to 65535";
        QTest::newRow("address") << QStringList{"--server-ip", "no host!"} << 2 << "address or a host name";
        QTest::newRow("protocol") << QStringList{"--protocol", "zezorovar"} << 2 << "ZezoRovar, ZazuZavuv";
        QTest::newRow("seconds") << QStringList{"--seconds", "-1"} << 2 << "positive number";
        QTest::newRow("rows") << QStringList{"--rows", "x"} << 2 << "positive whole number";
        QTest::newRow("missing value") << QStringList{"--csv"} << 2 << "--csv needs a value";
        QTest::newRow("encoder") << QStringList{"--encoder", "no-such"} << 2 << "codec";
        QTest::newRow("engine") << QStringList{"--engine", "Nope", "--seconds", "1"} << 2 << "ZezoRovar";
        QTest::newRow("send file") << QStringList{"--send-file", "/no/such/file"} << 2 << "existing file";
        QTest::newRow("serial without port") << QStringList{"--link", "serial"} << 2 << "--port";
        QTest::newRow("both views") << QStringList{"--terminal", "--hex"} << 2 << "exclude";
        QTest::newRow("refused") << QStringList{"--link", "tcp-client", "--server-port", "1"} << 3 << "DebugClient - ";
        QTest::newRow("no such port") << QStringList{"--link", "serial", "--port", "/dev/qelo-missing"} << 3 << "could not be opened";
        QTest::newRow("csv dir missing") << QStringList{"--csv", "/no/such/dir/x.csv", "--seconds", "1"} << 4 << "cannot write";
#ifdef Q_OS_LINUX
        // /dev/full takes no data, so writes fail with No space left and exit 4.
        QTest::newRow("csv disk full") << QStringList{"--csv", "/dev/full", "--seconds", "2"} << 4 << "No space left";
        QTest::newRow("raw disk full") << QStringList{"--raw", "/dev/full", "--seconds", "2"} << 4 << "No space left";
#endif
        // An empty message always matches, so --help is checked for the usage line instead.
        QTest::newRow("help") << QStringList{"--help"} << 0 << "";
    }
    void badOptionsAndExitCodes()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Run r = run(args);
        QVERIFY2(r.code == code, (r.err + r.out).constData());
        QVERIFY2((r.err + r.out).contains(message.toUtf8()), r.err.constData());
        if (code == 0)
            QVERIFY(r.out.contains("Usage: qelo-record"));
    }

    void cmdsFilesThatAreNot()
    {
        const QString bad = dir_.filePath("bad.json");
        // Not JSON, a document of type tab, vnumber 2, and a bare number: each must be refused
        // with code 2 naming --cmds.
        for (const QByteArray &content : {QByteArray("{not json"), QByteArray(R"({"type":"tab","vnumber":100,"ctx":{}})"),
                                          QByteArray(R"({"type":"cmds","vnumber":2,"ctx":[]})"), QByteArray("42")}) {
            QFile f(bad);
            // Truncate keeps a shorter content from carrying bytes of the previous one.
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
            f.close();
            const Run r = run({"--cmds", bad});
            QCOMPARE(r.code, 2);
            QVERIFY(r.err.contains("--cmds"));
        }
    }

    void listings()
    {
        const Run r = run({"--list-engines"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains("ZezoRovar") && r.out.contains("ZazuZavuv") && r.out.contains("Passthrough"));
        // Only the exit code of --list-ports is checked.
        QCOMPARE(run({"--list-ports"}).code, 0);
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(Tst_QeloRecord)
#include "tst_qelorecord.moc"
