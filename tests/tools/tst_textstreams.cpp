#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>
#include <cmath>

// Text as firmware prints it, through qelo-record with the TextValues
// engine over real ptys, TCP and UDP on 127.0.0.1: every row the device
// printed is in the CSV, value for value.
class Tst_TextStreams : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;
    QString program_ = qEnvironmentVariable("QELO_BUILD_DIR") + "/qelo-record";

    // The rows of a recording as numbers (empty fields and "nan" as NaN),
    // over the files a width change starts (run.csv, run.2.csv, ...), each
    // with one header line; the last header is kept.
    static QList<QList<double>> csv_rows(const QString &path, QByteArray *header = nullptr)
    {
        QList<QList<double>> out;
        for (int n = 1;; ++n) {
            const QString file = n == 1 ? path : QString(path).replace(".csv", "." + QString::number(n) + ".csv");
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly))
                break;
            const QList<QByteArray> lines = f.readAll().split('\n');
            for (int i = 0; i < lines.size(); ++i) {
                const QByteArray l = lines[i].trimmed();
                if (l.isEmpty())
                    continue;
                if (i == 0) {
                    if (header)
                        *header = l;
                    continue;
                }
                QList<double> row;
                for (const QByteArray &field : l.split(',')) {
                    bool ok = false;
                    const double v = field.toDouble(&ok);
                    row.append(ok ? v : std::nan(""));
                }
                out.append(row);
            }
        }
        return out;
    }

    // qelo-record with TextValues as the TCP client of `server`, stopping
    // after `rows` rows; answers the device's end of the connection.
    QTcpSocket *record_from(QTcpServer &server, QProcess &rec, const QString &csv, int rows)
    {
        rec.start(program_, {"--link", "tcp-client", "--server-port", QString::number(server.serverPort()),
                             "--engine", "TextValues", "--rows", QString::number(rows), "--csv", csv});
        if (!rec.waitForStarted(10000) || !server.waitForNewConnection(10000))
            return nullptr;
        return server.nextPendingConnection();
    }

    // Rows pandas reads from each file of a recording (-1 when it fails).
    static QList<int> pandas_rows(const QString &path)
    {
        QList<int> out;
        for (int n = 1;; ++n) {
            const QString file = n == 1 ? path : QString(path).replace(".csv", "." + QString::number(n) + ".csv");
            if (!QFile::exists(file))
                break;
            QProcess p;
            p.start("/usr/bin/python3", {"-c", "import sys, pandas; print(len(pandas.read_csv(sys.argv[1])))", file});
            p.waitForFinished(60000);
            out << (p.exitCode() == 0 ? p.readAllStandardOutput().trimmed().toInt() : -1);
        }
        return out;
    }

    static bool same(double got, double want)
    {
        if (std::isnan(want))
            return std::isnan(got);
        return std::fabs(got - want) <= 1e-6 * std::max(1.0, std::fabs(want));
    }

    // Starts socat with a pty pair; a is the recorder's, b the device's.
    bool pty_pair(QProcess &socat, QString &a, QString &b, const QString &tag)
    {
        a = dir_.filePath(tag + "A");
        b = dir_.filePath(tag + "B");
        socat.start("socat", {"pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b});
        for (int i = 0; i < 100 && !(QFile::exists(a) && QFile::exists(b)); ++i)
            QThread::msleep(50);
        return QFile::exists(a) && QFile::exists(b);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::exists(program_));
        if (QStandardPaths::findExecutable("socat").isEmpty())
            QSKIP("socat is not installed");
    }

    // A serial device printing space-separated values, caught mid-line at
    // connect, that adds a fourth value on every tenth line; some lines
    // arrive a byte at a time. Every line is a row, every value kept.
    void serialPartialFirstLineAndWidthChanges()
    {
        QProcess socat;
        auto stop_socat = qScopeGuard([&]() {
            socat.terminate();
            socat.waitForFinished();
        });
        QString a, b;
        QVERIFY(pty_pair(socat, a, b, "w"));
        const QString csv = dir_.filePath("widths.csv");
        const int lines = 300;
        QProcess rec;
        rec.start(program_, {"--link", "serial", "--port", a, "--engine", "TextValues", "--rows",
                             QString::number(lines + 1), "--csv", csv});
        QVERIFY(rec.waitForStarted(10000));
        QFile dev(b);
        QVERIFY(dev.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
        QThread::msleep(500); // the recorder opens the port
        // The tail of a line printed before the port opened.
        dev.write(".75 12.5\r\n");
        for (int i = 0; i < lines; ++i) {
            QByteArray line = QByteArray::number(i) + " " + QByteArray::number(i * 0.5) + "\t" +
                              QByteArray::number(-i);
            if (i % 10 == 9)
                line += " " + QByteArray::number(i * 1000);
            line += "\r\n";
            if (i % 50 == 7) {
                for (char c : line)
                    dev.write(&c, 1);
            } else {
                dev.write(line);
            }
        }
        QVERIFY(rec.waitForFinished(20000));
        QCOMPARE(rec.exitCode(), 0);
        const auto rows = csv_rows(csv);
        QCOMPARE(rows.size(), lines + 1);
        // A file per width, each one that pandas reads whole.
        const QList<int> in_pandas = pandas_rows(csv);
        QCOMPARE(in_pandas.size(), 3);
        QCOMPARE(in_pandas[0] + in_pandas[1] + in_pandas[2], lines + 1);
        // Written before the third channel came: two fields.
        QCOMPARE(rows[0].size(), 2);
        QVERIFY(same(rows[0][0], 0.75) && same(rows[0][1], 12.5));
        for (int i = 0; i < lines; ++i) {
            const auto &r = rows[i + 1];
            QVERIFY(r.size() >= 3);
            QVERIFY2(same(r[0], i) && same(r[1], i * 0.5) && same(r[2], -i), qPrintable(QString::number(i)));
            if (i % 10 == 9)
                QVERIFY2(r.size() == 4 && same(r[3], i * 1000.0), qPrintable(QString::number(i)));
            else if (r.size() == 4)
                QVERIFY(std::isnan(r[3]));
        }
    }

    // Labelled values over TCP: reordered, omitted, with units, CR-only
    // line ends and a boot message; the labels head the CSV's columns.
    void tcpLabelledLines()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString csv = dir_.filePath("labels.csv");
        const int lines = 2000;
        QProcess rec;
        QTcpSocket *peer = record_from(server, rec, csv, lines);
        QVERIFY(peer);
        QByteArray stream = "\r\nBooting sensor v1.2\r";
        for (int i = 0; i < lines; ++i) {
            if (i % 3 == 0)
                stream += "temp:" + QByteArray::number(20 + i * 0.01) + "°C,hum:" + QByteArray::number(i) + "%\r";
            else if (i % 3 == 1)
                stream += "hum = " + QByteArray::number(i) + "%  temp = " + QByteArray::number(20 + i * 0.01) + "\r";
            else
                stream += "pressure:" + QByteArray::number(1000 + i) + "hPa\r";
        }
        stream += "\r"; // the recorder's --rows ends it; a last line end flushes
        peer->write(stream);
        QVERIFY(peer->waitForBytesWritten(5000));
        QVERIFY(rec.waitForFinished(20000));
        QCOMPARE(rec.exitCode(), 0);
        QByteArray header;
        const auto rows = csv_rows(csv, &header);
        QCOMPARE(rows.size(), lines);
        QCOMPARE(header, QByteArray("temp,hum,pressure"));
        for (int i = 0; i < lines; ++i) {
            const auto &r = rows[i];
            if (i % 3 == 2) {
                QVERIFY(r.size() == 3 && same(r[2], 1000 + i) && std::isnan(r[0]) && std::isnan(r[1]));
            } else {
                QVERIFY2(same(r[0], 20 + i * 0.01) && same(r[1], i), qPrintable(QString::number(i)));
                if (r.size() == 3)
                    QVERIFY(std::isnan(r[2]));
            }
        }
    }

    // Datagrams without line ends are lines, for both text engines.
    void udpDatagramsWithoutLineEnds_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("TextValues") << "TextValues";
        QTest::newRow("ZezoRovar") << "ZezoRovar";
    }
    void udpDatagramsWithoutLineEnds()
    {
        QFETCH(QString, engine);
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
        const quint16 port = probe.localPort();
        probe.close();
        const QString csv = dir_.filePath("udp-" + engine + ".csv");
        const int datagrams = 500;
        QProcess rec;
        rec.start(program_, {"--link", "udp", "--local-port", QString::number(port), "--remote-port", "9",
                             "--engine", engine, "--rows", QString::number(datagrams), "--csv", csv});
        QVERIFY(rec.waitForStarted(10000));
        QUdpSocket dev;
        for (int i = 0; i < datagrams && rec.state() == QProcess::Running; ++i) {
            // until the recorder listens, datagrams are lost: resend the first
            const QByteArray d = QByteArray::number(i) + "," + QByteArray::number(i * 2) + ",3";
            dev.writeDatagram(d, QHostAddress::LocalHost, port);
            if (i == 0) {
                QThread::msleep(300);
                if (!QFile::exists(csv) || QFile(csv).size() == 0) {
                    i = -1;
                    continue;
                }
            }
            if (i % 50 == 0)
                QThread::msleep(5);
        }
        QVERIFY(rec.waitForFinished(20000));
        QCOMPARE(rec.exitCode(), 0);
        const auto rows = csv_rows(csv);
        QCOMPARE(rows.size(), datagrams);
        // The first datagram may have come more than once while the recorder started.
        const int first = rows.last()[0] == datagrams - 1 ? int(rows.size()) - datagrams : 0;
        for (int i = 1; i < datagrams; ++i) {
            const auto &r = rows[first + i];
            QVERIFY2(r.size() == 3 && same(r[0], i) && same(r[1], 2 * i) && same(r[2], 3), qPrintable(QString::number(i)));
        }
    }

    // Labelled text sent to the comma engine: it decodes no row, and the
    // recorder says which engine would, once.
    void hintNamesTheEngineThatWouldDecode()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QProcess rec;
        rec.start(program_, {"--link", "tcp-client", "--server-port", QString::number(server.serverPort()),
                             "--engine", "ZezoRovar", "--seconds", "4"});
        QVERIFY(rec.waitForStarted(10000));
        QVERIFY(server.waitForNewConnection(10000));
        QTcpSocket *peer = server.nextPendingConnection();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; rec.state() == QProcess::Running && clock.elapsed() < 3500; ++i) {
            peer->write("temp:" + QByteArray::number(i) + " hum:" + QByteArray::number(40 + i) + " volt:3.3\r\n");
            peer->waitForBytesWritten(100);
            QThread::msleep(20);
        }
        QVERIFY(rec.waitForFinished(10000));
        const QByteArray err = rec.readAllStandardError();
        QCOMPARE(err.count("TextValues would decode 3 channels"), 1);
    }

    // A flood of labelled lines at about 2 MB/s for three seconds: every
    // line is a row.
    void floodAtTwoMegabytesPerSecond()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString csv = dir_.filePath("flood.csv");
        QByteArray block;
        int lines = 0;
        while (block.size() < 6 * 1024 * 1024) {
            block += "a:" + QByteArray::number(lines) + ",b:" + QByteArray::number(lines % 977) +
                     ",c:-1.25e-3,d:0x1F\n";
            ++lines;
        }
        QProcess rec;
        QTcpSocket *peer = record_from(server, rec, csv, lines);
        QVERIFY(peer);
        QElapsedTimer clock;
        clock.start();
        const int slice = 2 * 1024 * 1024 / 20;
        for (int at = 0; at < block.size(); at += slice) {
            peer->write(block.mid(at, slice));
            while (peer->bytesToWrite() > 0)
                peer->waitForBytesWritten(100);
            const qint64 due = qint64(at + slice) * 1000 / (2 * 1024 * 1024);
            if (clock.elapsed() < due)
                QThread::msleep(ulong(due - clock.elapsed()));
        }
        QVERIFY(rec.waitForFinished(30000));
        QCOMPARE(rec.exitCode(), 0);
        QByteArray header;
        const auto rows = csv_rows(csv, &header);
        QCOMPARE(header, QByteArray("a,b,c,d"));
        QCOMPARE(rows.size(), lines);
        for (int i = 0; i < lines; i += 997)
            QVERIFY(same(rows[i][0], i) && same(rows[i][1], i % 977) && same(rows[i][2], -1.25e-3) && same(rows[i][3], 31));
        QVERIFY(same(rows.last()[0], lines - 1));
    }
};

QTEST_GUILESS_MAIN(Tst_TextStreams)
#include "tst_textstreams.moc"
