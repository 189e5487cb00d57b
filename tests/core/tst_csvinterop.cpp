/*
 * Checks DataHub's CSV saving and loading against pandas and Python's csv module, run as a python3
 * child process that prints JSON. Rows go into the hub under its data lock, saveTo and loadFrom
 * run as jobs that each test awaits with wait_job, and the stored values are then read straight
 * from the channel rings. Several tests compare load's single-line result message word for word.
 * Without python3 or pandas every test is skipped.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "datahub.h"

// Recordings both ways with another program as the referee: what the hub
// saves, pandas and Python's csv module read back value for value (the
// same float32 bits); what pandas writes in its many forms, the hub loads.
class Tst_CsvInterop : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;

    // Files live in dir_, removed with the test object.
    QString path(const QString &name) const { return dir_.filePath(name); }

    // Runs a Python program; its standard output parsed as JSON.
    static QJsonDocument python(const QString &program, const QStringList &args = {})
    {
        QProcess p;
        // The program goes through -c, so its first extra argument is sys.argv[1].
        p.start("/usr/bin/python3", QStringList{"-c", program} + args);
        // On a timeout (120 s) or a nonzero exit, stderr is logged and a null document returned,
        // which every caller treats as failure.
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            qWarning() << p.readAllStandardError();
            return QJsonDocument();
        }
        return QJsonDocument::fromJson(p.readAllStandardOutput());
    }

    static quint32 bits(float v)
    {
        quint32 b;
        // memcpy reads the exact representation, so 0 and -0 differ and a subnormal is told apart
        // from zero.
        std::memcpy(&b, &v, sizeof b);
        return b;
    }
    // NaN payloads may differ after a round trip, so any NaN matches any NaN; everything else must
    // match bit for bit.
    static bool same_float(float a, float b) { return (std::isnan(a) && std::isnan(b)) || bits(a) == bits(b); }

    static void put(DataHub &hub, const std::vector<std::vector<float>> &rows)
    {
        // The whole batch is appended under one hold of the lock.
        hub.lockDatas();
        for (const auto &r : rows)
            hub.append_row(r);
        hub.unlockDatas();
    }

    // Channel c's stored values as stored (no scale applied, which would
    // turn -0 into 0), oldest first.
    static std::vector<float> column(DataHub &hub, int c)
    {
        std::vector<float> out;
        hub.lockDatas();
        const float *ring = hub.ring(c);
        for (int k = 0; k < hub.effective_size(); ++k)
            out.push_back(ring[(hub.head_index() - hub.effective_size() + k + hub.size()) % hub.size()]);
        hub.unlockDatas();
        return out;
    }

    static bool load(DataHub &hub, const QString &file, QString *message = nullptr)
    {
        // Made before loadFrom so a message sent during the job is not missed.
        QSignalSpy result(&hub, SIGNAL(alert_single_line(QString)));
        if (!hub.loadFrom(file, message != nullptr) || !hub.wait_job(120000))
            return false;
        if (message) {
            // The message may already be in the spy from the job's run, so only a timeout with an
            // empty spy fails.
            if (!result.wait(5000) && result.isEmpty())
                return false;
            *message = result.first().first().toString();
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // A null result means python3 failed or pandas would not import.
        if (python("import pandas, json; print(json.dumps([1]))").isNull())
            QSKIP("python3-pandas is not installed");
    }

    // Values across every magnitude, negative zero, NaN and infinities,
    // with names that need quoting and repeat: pandas and DictReader get
    // every float and every column; the hub loads the same bits back.
    void savedValuesReadBackAnywhere()
    {
        // 16777217 is not a float and rounds on entry, 1e-40 is subnormal and FLT_MIN the smallest
        // normal value.
        std::vector<float> values = {0.0f, -0.0f, NAN, INFINITY, -INFINITY, 0.1f, 1.0f / 3, 6.02e23f, 1e-8f,
                                     1e-40f, FLT_MAX, FLT_MIN, -FLT_MAX, 16777217.0f, 0.000123f, 123456.789f};
        // 61 exponents, two values each: 122 more, 138 rows in all, well under the size of 1000.
        for (int e = -30; e <= 30; ++e) {
            values.push_back(1.2345678f * std::pow(10.0f, float(e)));
            values.push_back(-9.87654321f * std::pow(10.0f, float(e)));
        }
        DataHub hub;
        hub.set_size(1000);
        std::vector<std::vector<float>> rows;
        for (float v : values)
            rows.push_back({v, -v, v * 3.0f});
        put(hub, rows);
        const QString file = path("lossless.csv");
        // The names repeat and one holds a comma, so the header needs quoting.
        QVERIFY(hub.saveTo(file, {"temp", "Temp, °C", "temp"}, false));
        QVERIFY(hub.wait_job(10000));

        const QJsonDocument got = python(R"(
import sys, json, csv, struct, numpy as np, pandas as pd
df = pd.read_csv(sys.argv[1])
cols = [[struct.unpack('<I', struct.pack('<f', float(x)))[0] if not np.isnan(x) else -1
         for x in df[c].astype(np.float32)] for c in df.columns]
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    dict_rows = list(csv.DictReader(f))
print(json.dumps({"names": list(df.columns), "cols": cols, "dict_keys": list(dict_rows[0].keys()),
                  "dict_rows": len(dict_rows)}))
)",
                                         {file});
        QVERIFY(!got.isNull());
        const QJsonObject o = got.object();
        QCOMPARE(o["names"].toArray(), (QJsonArray{"temp", "Temp, °C", "temp.2"}));
        // DictReader keeps header fields as they stand, so "temp.2" must be in the file itself.
        QCOMPARE(o["dict_keys"].toArray(), (QJsonArray{"temp", "Temp, °C", "temp.2"}));
        QCOMPARE(o["dict_rows"].toInt(), int(values.size()));
        const QJsonArray cols = o["cols"].toArray();
        for (int c = 0; c < 3; ++c) {
            const QJsonArray col = cols[c].toArray();
            QCOMPARE(col.size(), int(values.size()));
            for (size_t i = 0; i < values.size(); ++i) {
                const float want = rows[i][size_t(c)];
                // Bit patterns reach 2^32 - 1, past int, so they are read as 64-bit.
                const qint64 b = col[int(i)].toVariant().toLongLong();
                if (std::isnan(want))
                    QCOMPARE(b, qint64(-1));
                else
                    QVERIFY2(b == qint64(bits(want)), qPrintable(QString("column %1 row %2: %3").arg(c).arg(i).arg(want)));
            }
        }

        // A fresh hub, so nothing of the saved hub's state helps the load.
        DataHub back;
        QVERIFY(load(back, file));
        QCOMPARE(back.names(), (QList<QString>{"temp", "Temp, °C", "temp.2"}));
        for (int c = 0; c < 3; ++c) {
            const auto col = column(back, c);
            QCOMPARE(col.size(), values.size());
            for (size_t i = 0; i < values.size(); ++i)
                QVERIFY2(same_float(col[i], rows[i][size_t(c)]), qPrintable(QString::number(i)));
        }
    }

    // What pandas and spreadsheets write loads as it is: every value, gaps
    // as gaps, the names, and no index or time column as a channel.
    void filesOfOtherToolsLoad_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QStringList>("names");
        const QStringList abc = {"a", "Temp, °C", "c"};
        // Each writer is a Python statement spliced into the script below, with df and p in scope.
        QTest::newRow("no index") << "df.to_csv(p, index=False)" << abc;
        QTest::newRow("index") << "df.to_csv(p)" << abc;
        QTest::newRow("time index") << "df.set_index(pd.date_range('2026-12-13 08:00', periods=len(df), freq='10ms', name='time')).to_csv(p)" << abc;
        QTest::newRow("quote all") << "df.to_csv(p, index=False, quoting=csv.QUOTE_ALL)" << abc;
        QTest::newRow("semicolon, decimal comma") << "df.to_csv(p, index=False, sep=';', decimal=',')" << abc;
        QTest::newRow("tab") << "df.to_csv(p, index=False, sep='\\t')" << abc;
        QTest::newRow("bom") << "df.to_csv(p, index=False, encoding='utf-8-sig')" << abc;
        QTest::newRow("cr only") << "df.to_csv(p, index=False, lineterminator='\\r')" << abc;
        QTest::newRow("crlf") << "df.to_csv(p, index=False, lineterminator='\\r\\n')" << abc;
        // With no header the hub names channels CH1 to CH3.
        QTest::newRow("no header") << "df.to_csv(p, index=False, header=False)" << QStringList{"CH1", "CH2", "CH3"};
        QTest::newRow("na_rep NA") << "df.to_csv(p, index=False, na_rep='NA')" << abc;
    }

    void filesOfOtherToolsLoad()
    {
        QFETCH(QString, writer);
        QFETCH(QStringList, names);
        const QString file = path("other.csv");
        // Every row writes the same name; removing it first means only this row's file can load.
        QFile::remove(file);
        // Seed 7 makes the data repeatable: a spans about forty decades, b has a gap every seventh
        // row, and c steps by exact quarters. The originals come back as JSON, gaps as null.
        const QJsonDocument got = python(QString(R"(
import sys, json, csv, numpy as np, pandas as pd
rng = np.random.default_rng(7)
n = 500
a = (rng.standard_normal(n) * 10.0 ** rng.integers(-20, 20, n)).astype(np.float32)
b = rng.standard_normal(n).astype(np.float32)
b[::7] = np.nan
c = np.arange(n, dtype=np.float32) * np.float32(0.25)
df = pd.DataFrame({'a': a, 'Temp, °C': b, 'c': c})
p = sys.argv[1]
%1
print(json.dumps([[None if np.isnan(x) else float(x) for x in col] for col in (a, b, c)]))
)").arg(writer),
                                         {file});
        QVERIFY(!got.isNull());
        const QJsonArray want = got.array();
        DataHub hub;
        QString message;
        QVERIFY(load(hub, file, &message));
        // An index or time column must not become a fourth channel.
        QCOMPARE(hub.num_lines(), 3);
        QCOMPARE(hub.names(), QList<QString>(names));
        QCOMPARE(message, QString::fromUtf8("已载入 500 组数据"));
        for (int c = 0; c < 3; ++c) {
            const auto col = column(hub, c);
            const QJsonArray w = want[c].toArray();
            QCOMPARE(int(col.size()), w.size());
            for (int i = 0; i < w.size(); ++i) {
                if (w[i].isNull())
                    QVERIFY2(std::isnan(col[size_t(i)]), qPrintable(QString("channel %1 row %2").arg(c).arg(i)));
                else
                    QVERIFY2(col[size_t(i)] == float(w[i].toDouble()),
                             qPrintable(QString("channel %1 row %2: %3 vs %4").arg(c).arg(i).arg(col[size_t(i)]).arg(w[i].toDouble())));
            }
        }
    }

    // Fields that are no numbers are gaps, counted and named; a header of
    // numbers is data; files of earlier versions load as before.
    void unreadableFieldsAreCountedGaps()
    {
        QFile f(path("bad.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x,y\r\n1,2\r\noops,3\r\n4,?\r\n5,6\r\n");
        f.close();
        DataHub hub;
        QString message;
        QVERIFY(load(hub, path("bad.csv"), &message));
        QCOMPARE(hub.effective_size(), 4);
        QVERIFY(std::isnan(column(hub, 0)[1]));
        QVERIFY(std::isnan(column(hub, 1)[2]));
        QVERIFY2(message.contains(QString::fromUtf8("2 个字段不是数字")), qPrintable(message));
        QVERIFY2(message.contains(QString::fromUtf8("第 3 行第 1 列")), qPrintable(message));
        QVERIFY2(message.contains(QString::fromUtf8("第 4 行第 2 列")), qPrintable(message));

        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // As the recorder used to write a width change: a second header.
        f.write("I,I\r\n1.000000,2.000000\r\n3.000000,4.000000\r\nI,I,I\r\n5.000000,6.000000,7.000000\r\n");
        f.close();
        // Loading into the same hub replaces its content: 3 rows, not the earlier 4 plus 3.
        QVERIFY(load(hub, path("bad.csv"), &message));
        QCOMPARE(hub.effective_size(), 3);
        QCOMPARE(hub.num_lines(), 3);
        QCOMPARE(column(hub, 2)[2], 7.0f);
        QCOMPARE(message, QString::fromUtf8("已载入 3 组数据"));
    }

    // Three million rows: all of them when the buffer grows, else the
    // newest and a message that says so.
    void bigFilesSayWhatTheyKeep()
    {
        const int rows = 3000000;
        const QString file = path("big.csv");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray block = "a,b,c,d,e,f,g,h\n";
            // Written about 1 MiB at a time so the file never sits whole in memory. The first and
            // last columns hold the row number, below 2^24, so float(i) is exact.
            for (int i = 0; i < rows; ++i) {
                const QByteArray v = QByteArray::number(i);
                block += v + ",1,2,3,4,5,6," + v + "\n";
                if (block.size() > (1 << 20)) {
                    f.write(block);
                    block.clear();
                }
            }
            f.write(block);
        }
        DataHub hub;
        hub.set_size(50000);
        hub.set_max_size(50000);
        const QVariantMap info = hub.csv_file_info(file);
        // The header line is not counted among the rows.
        QCOMPARE(info["rows"].toDouble(), double(rows));
        QCOMPARE(info["channels"].toInt(), 8);
        QString message;
        QVERIFY(load(hub, file, &message));
        QCOMPARE(hub.effective_size(), 50000);
        // With 50000 slots the newest rows stay: 3000000 - 50000 = 2950000 is the first kept.
        QCOMPARE(column(hub, 7).front(), float(rows - 50000));
        QCOMPARE(column(hub, 7).back(), float(rows - 1));
        QVERIFY2(message.contains("3000000") && message.contains("50000"), qPrintable(message));

        // A negative result or room for more than rows lets the resize go ahead.
        QVERIFY(hub.rows_that_fit(8) < 0 || hub.rows_that_fit(8) > rows);
        QVERIFY(hub.resize_buffer(rows));
        QVERIFY(load(hub, file, &message));
        QCOMPARE(hub.effective_size(), rows);
        QCOMPARE(message, QString::fromUtf8("已载入 3000000 组数据"));
        const auto last = column(hub, 0);
        // Samples every 99991st row, 31 in all.
        for (int i = 0; i < rows; i += 99991)
            QCOMPARE(last[size_t(i)], float(i));
        // More than the machine holds is refused and changes nothing.
        QSignalSpy refused(&hub, SIGNAL(alert(QString)));
        // Refused with exactly one alert, and size() still reports the old rows.
        QVERIFY(!hub.resize_buffer(2000000000));
        QCOMPARE(refused.count(), 1);
        QCOMPARE(hub.size(), rows);
    }
};

QTEST_GUILESS_MAIN(Tst_CsvInterop)
#include "tst_csvinterop.moc"
