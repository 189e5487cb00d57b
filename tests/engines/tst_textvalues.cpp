/*
 * Tests the text engine on the kinds of lines that firmware prints. decode() resets the harness
 * and runs each stream whole, byte by byte and at random cuts, and it requires the same rows from
 * all three. It then returns a fourth whole run, so that h_.rest and the channel names the test
 * reads come from a clean whole decode. rows() keeps only frames that hold values, and same()
 * compares floats bit for bit.
 */
#include <QtTest>
#include <cmath>

#include "engineharness.h"

// The text engine on what firmware prints: separators, line ends, labels,
// headers, units and text, whole and cut at every byte.
class Tst_TextValues : public QObject
{
    Q_OBJECT
    EngineHarness h_{"TextValues.so"};

    // Expected rows use this value to mark gaps.
    static constexpr float nan = std::numeric_limits<float>::quiet_NaN();

    // Plain == fails on NaN and treats 0 and -0 as equal. The signbit check also tells -nan from
    // nan, which the "nan and inf" row expects.
    static bool same(const std::vector<float> &a, const std::vector<float> &b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i]))) || std::signbit(a[i]) != std::signbit(b[i]))
                return false;
        return true;
    }

    // Text and header frames are dropped here, so the indices in the tests count numeric rows
    // only.
    static std::vector<std::vector<float>> rows(const std::vector<Decoded> &out)
    {
        std::vector<std::vector<float>> r;
        for (const Decoded &d : out)
            if (!d.values.empty())
                r.push_back(d.values);
        return r;
    }

    // Decodes whole, byte by byte and at random cuts; all three must agree.
    std::vector<Decoded> decode(const QByteArray &stream)
    {
        h_.fresh();
        const auto whole = h_.run(stream);
        h_.fresh();
        const auto bytes = h_.run(stream, {1});
        h_.fresh();
        const auto random = h_.run_random(stream, 7, 13);
        // A stream ending in a lone CR may hold its CR until more comes,
        // but never a row.
        if (!(rows(whole).size() == rows(bytes).size() && rows(whole).size() == rows(random).size())) {
            qWarning() << "chunking changed the rows" << rows(whole).size() << rows(bytes).size()
                       << rows(random).size();
            // An empty result makes the caller's row-count comparison fail first, and since
            // QCOMPARE returns, r[0] is never read.
            return {};
        }
        for (size_t i = 0; i < rows(whole).size(); ++i)
            if (!same(rows(whole)[i], rows(bytes)[i]) || !same(rows(whole)[i], rows(random)[i]))
                return {};
        // The previous run was the random-cut one, so this reset gives the caller a state that
        // belongs to a single whole decode.
        h_.fresh();
        return h_.run(stream);
    }

private slots:
    void initTestCase() { QVERIFY(h_.engine()); }

    // Six line ends times seven separators give 42 rows, each a stream of three lines.
    void separatorsAndLineEnds_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("count");
        const QByteArray lines[] = {"1,2,3", "4,5,6", "7,8,9"};
        const QList<QPair<const char *, QByteArray>> ends = {
            {"LF", "\n"}, {"CRLF", "\r\n"}, {"CR", "\r"}, {"LFCR", "\n\r"}, {"CRCRLF", "\r\r\n"}, {"blank lines", "\n\n\n"}};
        const QList<QPair<const char *, QByteArray>> seps = {
            {"comma", ","}, {"comma space", ", "}, {"semicolon", ";"}, {"tab", "\t"}, {"spaces", "   "},
            {"space", " "}, {"trailing comma", ","}};
        for (const auto &end : ends) {
            for (const auto &sep : seps) {
                QByteArray stream;
                for (const QByteArray &l : lines) {
                    QByteArray line = l;
                    line.replace(",", sep.second);
                    // The test matches the name because "comma" and "trailing comma" share the
                    // same separator; the trailing case turns "1,2,3" into "1,2,3,".
                    if (QByteArray(sep.first) == "trailing comma")
                        line += ",";
                    stream += line + end.second;
                }
                QTest::newRow(qPrintable(QString("%1 / %2").arg(end.first, sep.first))) << stream << 3;
            }
        }
    }

    void separatorsAndLineEnds()
    {
        QFETCH(QByteArray, stream);
        QFETCH(int, count);
        const auto out = decode(stream);
        const auto r = rows(out);
        QCOMPARE(int(r.size()), count);
        QVERIFY(same(r[0], {1, 2, 3}));
        QVERIFY(same(r[1], {4, 5, 6}));
        QVERIFY(same(r[2], {7, 8, 9}));
        // every byte belongs to a frame, none to the gaps
        QByteArray seen;
        for (const Decoded &d : out) {
            QVERIFY(d.gap.isEmpty());
            seen += d.bytes;
        }
        // The bytes of all frames plus what is held back must rebuild the stream exactly, with
        // nothing lost or repeated.
        QCOMPARE(seen + h_.rest, stream);
    }

    void numberForms_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<std::vector<float>>("values");
        QTest::newRow("signs and points") << QByteArray("+1.5,-2,.5,3.,-.25") << std::vector<float>{1.5f, -2, .5f, 3, -.25f};
        QTest::newRow("exponents") << QByteArray("1e3 -2.5E-3 6.02e23 1e-30") << std::vector<float>{1e3f, -2.5e-3f, 6.02e23f, 1e-30f};
        QTest::newRow("nan and inf") << QByteArray("nan,NaN,-nan,inf,-INF,Infinity") << std::vector<float>{nan, nan, -nan, INFINITY, -INFINITY, INFINITY};
        QTest::newRow("hex") << QByteArray("0x1F,0XfF,-0x10") << std::vector<float>{31, 255, -16};
        QTest::newRow("units") << QByteArray("21.5°C 40% 3.3V 1200rpm") << std::vector<float>{21.5f, 40, 3.3f, 1200};
        // These values go past float range: 1e39 and 1e400 become ±infinity, and 1e-50 underflows
        // to 0.
        QTest::newRow("beyond float") << QByteArray("1e39,-1e39,1e-50,1e400") << std::vector<float>{INFINITY, -INFINITY, 0, INFINITY};
        // An empty field keeps its position as a NaN gap, so "3" stays in the third channel.
        QTest::newRow("empty field is a gap") << QByteArray("1,,3") << std::vector<float>{1, nan, 3};
        QTest::newRow("blanks around") << QByteArray("  1 ,\t 2 ;  3  ") << std::vector<float>{1, 2, 3};
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF" "5,6") << std::vector<float>{5, 6};
    }

    void numberForms()
    {
        QFETCH(QByteArray, line);
        QFETCH(std::vector<float>, values);
        // A line end is appended so that the line is complete and decodes without waiting.
        const auto r = rows(decode(line + "\n"));
        QCOMPARE(r.size(), size_t(1));
        QVERIFY2(same(r[0], values), line.constData());
    }

    // Every line holds digits or separators, yet each must stay one text frame.
    void textStaysText_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("log") << QByteArray("Booting sensor v1.2");
        QTest::newRow("error with a number") << QByteArray("Error 42 at line 7");
        QTest::newRow("clock") << QByteArray("12:30:45");
        QTest::newRow("version") << QByteArray("1.2.3");
        QTest::newRow("utf8") << QByteArray("温度传感器就绪");
        QTest::newRow("separators only") << QByteArray(",,,");
        QTest::newRow("quoted") << QByteArray("\"1\",\"2\"");
        QTest::newRow("ip") << QByteArray("192.168.1.10");
    }

    void textStaysText()
    {
        QFETCH(QByteArray, line);
        // The single frame must carry the line together with both line-end bytes.
        const auto out = decode(line + "\r\n");
        QCOMPARE(out.size(), size_t(1));
        QVERIFY(out[0].values.empty());
        QCOMPARE(out[0].bytes, line + "\r\n");
    }

    void labelsKeepTheirChannel()
    {
        // Channels are numbered by the first appearance of each label, and labels are
        // case-sensitive: temp is 0, hum 1, Temp 2, pressure 3. So "Temp: 20.0, hum = 39" gives
        // {NaN, 39, 20}, and the last line gives {24, NaN, NaN, 1013.2} with "hPa" dropped.
        const QByteArray stream = "temp:21.5,hum:40.2\n"
                                  "hum:41 temp:22\n"     // reordered
                                  "temp=23\n"            // hum omitted
                                  "Temp: 20.0, hum = 39\n" // blanks after the marks, a new label
                                  "pressure:1013.2hPa temp:24\n";
        const auto r = rows(decode(stream));
        QCOMPARE(r.size(), size_t(5));
        QVERIFY(same(r[0], {21.5f, 40.2f}));
        QVERIFY(same(r[1], {22, 41}));
        QVERIFY(same(r[2], {23, nan}));
        QVERIFY(same(r[3], {nan, 39, 20}));
        QVERIFY(same(r[4], {24, nan, nan, 1013.2f}));
        QCOMPARE(h_.channel_names(), (QStringList{"temp", "hum", "Temp", "pressure"}));
    }

    void headerNamesColumns()
    {
        // Three words followed by rows of three values name the channels.
        const auto out = decode("time,temp,hum\n1,20.5,40\n2,20.6,41\n");
        QCOMPARE(out.size(), size_t(3));
        QVERIFY(out[0].values.empty()); // the header itself is text
        QCOMPARE(h_.channel_names(), (QStringList{"time", "temp", "hum"}));
        QCOMPARE(rows(out).size(), size_t(2));

        // A line of words not followed by as many values names nothing.
        decode("Booting sensor\n1,2,3\n");
        QVERIFY(h_.channel_names().isEmpty());
        decode("Booting sensor v1.2\nready\n");
        QVERIFY(h_.channel_names().isEmpty());
    }

    void longLineWithoutEndIsText()
    {
        h_.fresh();
        // That is 3 << 20 = 3145728 bytes without a line end, sent in 4096-byte chunks. All of it
        // must come out as text, with under 1 MiB held back.
        const QByteArray junk(3 << 20, 'x');
        const auto out = h_.run(junk, {4096});
        int bytes = 0;
        for (const Decoded &d : out) {
            QVERIFY(d.values.empty());
            bytes += d.bytes.size();
        }
        QCOMPARE(bytes + h_.rest.size(), junk.size());
        QVERIFY(h_.rest.size() < (1 << 20));
    }

    void datagramsWithoutLineEnds()
    {
        h_.fresh();
        // Each message ends its own line even without a line end. So the last one, "12,13,14",
        // leaves nothing in rest, and "a:7 b:8" becomes the row {7, 8}.
        const auto out = h_.run_messages({"1,2,3", "4,5,6\n", "a:7 b:8", "9,10,11\r\n", "12,13,14"});
        const auto r = rows(out);
        QCOMPARE(r.size(), size_t(5));
        QVERIFY(same(r[0], {1, 2, 3}));
        QVERIFY(same(r[1], {4, 5, 6}));
        QVERIFY(same(r[2], {7, 8}));
        QVERIFY(same(r[3], {9, 10, 11}));
        QVERIFY(same(r[4], {12, 13, 14}));
        QVERIFY(h_.rest.isEmpty());
        // A message never joins the next one's line.
        h_.fresh();
        // Three messages give three rows, not one line formed by joining them.
        QCOMPARE(rows(h_.run_messages({"1,2", "3,4", "5,6"})).size(), size_t(3));
    }
};

// Unlike the other engine tests, this one runs under a core application without a GUI.
QTEST_GUILESS_MAIN(Tst_TextValues)
#include "tst_textvalues.moc"
