/*
 * Checks qelo-record against the example engine configurations installed in the build directory,
 * with frames made by Python. In each test, python() runs a generated script that writes
 * stream.bin, the expected rows in rows.txt and any expected count. record() then serves that
 * stream to the recorder from a loopback TCP server, and csv_rows() reads back the CSV it wrote so
 * every value can be compared with same(). python() and the tests share the temporary directory
 * dir_, so each test reads its script's output before the next test writes its own.
 */
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

// Frames as devices send them through qelo-record over TCP on 127.0.0.1,
// with the installed examples as they are: streams built by Python's struct
// with the checks computed in Python, and the CSV compared value for value.
class Tst_BinaryStreams : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;
    // Empty when QELO_BUILD_DIR is unset, which leaves program_ as "/qelo-record" and makes
    // initTestCase fail.
    QString build_ = qEnvironmentVariable("QELO_BUILD_DIR");
    QString program_ = build_ + "/qelo-record";

    // The first line, trimmed of its CR, goes to header and every later non-blank line becomes a
    // row of numbers split on commas. A file that cannot be opened gives no rows and leaves header
    // unchanged; a field that is not a number reads as 0.
    static QList<QList<double>> csv_rows(const QString &path, QByteArray *header)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QList<double>> out;
        const QList<QByteArray> lines = f.readAll().split('\n');
        *header = lines.value(0).trimmed();
        for (int i = 1; i < lines.size(); ++i) {
            // The final line feed leaves an empty last element, skipped here.
            if (lines[i].trimmed().isEmpty())
                continue;
            QList<double> row;
            for (const QByteArray &field : lines[i].trimmed().split(','))
                row.append(field.toDouble());
            out.append(row);
        }
        return out;
    }

    // Runs a Python program that writes the stream and the expected rows.
    bool python(const QString &program, QByteArray *stream, QList<QList<double>> *rows)
    {
        // The script is written into dir_ and run there, so the relative names it writes
        // (stream.bin, rows.txt, bad.txt) land beside it.
        const QString script = dir_.filePath("make.py");
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(program.toUtf8());
        f.close();
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        p.start("python3", {script});
        // A script that runs past 60 s or exits non-zero fails the helper, with Python's error
        // output printed.
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            qWarning() << p.readAllStandardError();
            return false;
        }
        QFile s(dir_.filePath("stream.bin")), r(dir_.filePath("rows.txt"));
        if (!s.open(QIODevice::ReadOnly) || !r.open(QIODevice::ReadOnly))
            return false;
        *stream = s.readAll();
        // rows.txt holds one expected row per line, values separated by single spaces; they are
        // appended to whatever *rows already holds.
        for (const QByteArray &line : r.readAll().split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            QList<double> row;
            for (const QByteArray &v : line.split(' '))
                row.append(v.toDouble());
            rows->append(row);
        }
        return true;
    }

    // qelo-record as a TCP client of a server here that sends the stream.
    bool record(const QStringList &engine_args, const QByteArray &stream, int rows, const QString &csv,
                QByteArray *summary)
    {
        // Listening on LocalHost without a port picks a free one, handed to the recorder as
        // --server-port.
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost))
            return false;
        QProcess rec;
        // --rows is the number of good rows expected, so the recorder stops by itself once it has
        // that many; the caller's engine options come last.
        rec.start(program_, QStringList{"--link", "tcp-client", "--server-port", QString::number(server.serverPort()),
                                        "--rows", QString::number(rows), "--csv", csv}
                                + engine_args);
        if (!rec.waitForStarted(10000) || !server.waitForNewConnection(10000))
            return false;
        QTcpSocket *peer = server.nextPendingConnection();
        // In pieces, so frames are cut across reads.
        for (int at = 0; at < stream.size(); at += 1001) {
            peer->write(stream.mid(at, 1001));
            peer->waitForBytesWritten(5000);
        }
        // Standard error is handed back as the summary whether or not the run finished, so a
        // failing QVERIFY2 can print it.
        const bool done = rec.waitForFinished(30000);
        *summary = rec.readAllStandardError();
        return done && rec.exitCode() == 0;
    }

    // Relative tolerance with a floor of 1: want 0.5 allows 1e-5, want 200 allows 2e-3.
    static bool same(double got, double want) { return std::fabs(got - want) <= 1e-5 * std::max(1.0, std::fabs(want)); }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::exists(program_));
        if (QStandardPaths::findExecutable("python3").isEmpty())
            QSKIP("python3 is not installed");
    }

    // The IMU example: good frames, frames whose CRC is off, AA 55 inside
    // values, garbage between frames. Every good frame is a row, every
    // corrupted one a bad frame.
    void imuFramesWithBadOnesAndGarbage()
    {
        QByteArray stream;
        QList<QList<double>> want;
        // The fixed seed makes the stream the same each run. Each frame with n % 10 == 5 gets one
        // CRC bit flipped and is redrawn until no 0xAA follows its first byte; every thirteenth
        // good frame holds 0x55AA, packed little-endian as AA 55; after frames with n % 17 == 3
        // come 1 to 30 bytes below 0xA9, so this garbage never holds 0xAA.
        QVERIFY(python(R"(
import random, struct
def modbus(data):
    crc = 0xFFFF
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc
random.seed(4)
out = bytearray()
rows = []
bad = 0
for n in range(3000):
    corrupt = n % 10 == 5
    while True:
        v = [random.randint(-32768, 32767) for _ in range(6)]
        if n % 13 == 0 and not corrupt:
            v[n % 6] = 0x55AA  # AA 55 inside a value
        body = struct.pack('<6h', *v)
        crc = modbus(body)
        if corrupt:
            crc ^= 1 << random.randrange(16)
        frame = b'\xAA\x55' + body + struct.pack('<H', crc)
        if not corrupt or 0xAA not in frame[1:]:
            break
    out += frame
    if corrupt:
        bad += 1
    else:
        rows.append(' '.join(str(x) for x in v))
    if n % 17 == 3:
        out += bytes(random.randrange(0, 0xA9) for _ in range(random.randint(1, 30)))
open('stream.bin', 'wb').write(out)
open('rows.txt', 'w').write('\n'.join(rows) + '\n')
open('bad.txt', 'w').write(str(bad))
)", &stream, &want));
        // bad.txt holds the number of corrupted frames written, 300 of the 3000, matched as text
        // in the summary.
        QFile bad_file(dir_.filePath("bad.txt"));
        QVERIFY(bad_file.open(QIODevice::ReadOnly));
        const QByteArray bad = bad_file.readAll().trimmed();
        const QString csv = dir_.filePath("imu.csv");
        QByteArray summary;
        QVERIFY2(record({"--engine", "BinaryFrames", "--engine-config",
                         build_ + "/plugins/dataengines/examples/imu.frame.json"},
                        stream, want.size(), csv, &summary),
                 summary.constData());
        QByteArray header;
        const auto rows = csv_rows(csv, &header);
        QCOMPARE(header, QByteArray("ax,ay,az,gx,gy,gz"));
        QCOMPARE(rows.size(), want.size());
        for (int i = 0; i < rows.size(); ++i)
            for (int c = 0; c < 6; ++c)
                QVERIFY2(same(rows[i].value(c), want[i][c] / (c < 3 ? 16384.0 : 131.0)), qPrintable(QString::number(i)));
        // The line feeds on both sides make key and count match whole, so bad_frames: 300 cannot
        // match inside a longer number or key.
        QVERIFY2(summary.contains("\nbad_frames: " + bad + "\n"), summary.constData());
    }

    // The text example: $IMU lines with an XOR checksum, some wrong.
    void imuTextLinesThroughTheScript()
    {
        QByteArray stream;
        QList<QList<double>> want;
        // Lines read $IMU,x,y,z*HH with HH the XOR of the characters between $ and *; for n % 9 ==
        // 4 the checksum is flipped by 0x20 and no row is expected. A boot line comes first and
        // every line ends with CR LF.
        QVERIFY(python(R"(
import random
random.seed(8)
lines = ['boot v1.0']
rows = []
for n in range(2000):
    v = [round(random.uniform(-2, 2), 4) for _ in range(3)]
    body = 'IMU,%s,%s,%s' % tuple(v)
    x = 0
    for ch in body:
        x ^= ord(ch)
    if n % 9 == 4:
        x ^= 0x20
    else:
        rows.append(' '.join(str(a) for a in v))
    lines.append('$%s*%02X' % (body, x))
open('stream.bin', 'wb').write(('\r\n'.join(lines) + '\r\n').encode())
open('rows.txt', 'w').write('\n'.join(rows) + '\n')
)", &stream, &want));
        const QString csv = dir_.filePath("text.csv");
        QByteArray summary;
        QVERIFY2(record({"--engine", "ScriptFrames", "--engine-config", build_ + "/plugins/dataengines/examples/imu-text.js"},
                        stream, want.size(), csv, &summary),
                 summary.constData());
        QByteArray header;
        const auto rows = csv_rows(csv, &header);
        QCOMPARE(header, QByteArray("ax,ay,az"));
        QCOMPARE(rows.size(), want.size());
        for (int i = 0; i < rows.size(); ++i)
            for (int c = 0; c < 3; ++c)
                QVERIFY(same(rows[i].value(c), want[i][c]));
        // 2000 / 9 is 222 and 2000 % 9 is 2, not above 4, so 222 bad lines: n = 4, 13, …, 1993.
        QVERIFY2(summary.contains("\nbad_frames: " + QByteArray::number(2000 / 9 + (2000 % 9 > 4))), summary.constData());
    }

    // A description the engine refuses, or a configuration for an engine
    // that takes none: the recorder says why and records nothing.
    void refusedConfigurations()
    {
        const QString bad = dir_.filePath("bad.frame.json");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // "u24" is not an accepted field type, so the engine refuses the description.
        f.write(R"({"type":"frame","vnumber":100,"ctx":{"fields":[{"name":"x","type":"u24"}]}})");
        f.close();
        QProcess rec;
        // --seconds 1 bounds the run should the configuration be taken.
        rec.start(program_, {"--engine", "BinaryFrames", "--engine-config", bad, "--seconds", "1"});
        QVERIFY(rec.waitForFinished(20000));
        // Exit code 2 marks a refused configuration, as for a bad option.
        QCOMPARE(rec.exitCode(), 2);
        QVERIFY(rec.readAllStandardError().contains("ctx.fields[0].type: \"u24\" is not one of"));
        // The same QProcess is reused; ZezoRovar is handed a configuration file though it takes
        // none.
        rec.start(program_, {"--engine", "ZezoRovar", "--engine-config", bad, "--seconds", "1"});
        QVERIFY(rec.waitForFinished(20000));
        QCOMPARE(rec.exitCode(), 2);
        QVERIFY(rec.readAllStandardError().contains("takes no configuration"));
    }
};

// QTEST_MAIN builds the application object and runs the private slots in order.
QTEST_MAIN(Tst_BinaryStreams)
#include "tst_binarystreams.moc"
