#include <QtTest>
#include <cmath>
#include <cstring>

#include "demostreams.h"
#include "engineharness.h"

// The binary engine on the demo's streams, in whole and cut, with images,
// CSV frames, misaligned input and garbage.
class Tst_ZazuZavuv : public QObject
{
    Q_OBJECT
    EngineHarness h_{"ZazuZavuv.so"};

    static std::vector<float> row(int k)
    {
        double v[5];
        demostreams::values(k, v);
        return {float(v[0]), float(v[1]), float(v[2]), float(v[3]), float(v[4])};
    }

private slots:
    void initTestCase() { QVERIFY(h_.engine()); }

    void demoSamplesAreRows()
    {
        QByteArray stream;
        for (int k = 1; k <= 400; ++k)
            stream += demostreams::zazu_sample(k);
        const auto whole = h_.run(stream);
        QCOMPARE(whole.size(), size_t(400));
        for (int k = 1; k <= 400; ++k) {
            QVERIFY(whole[size_t(k - 1)].wave);
            QCOMPARE(whole[size_t(k - 1)].values, row(k));
            QCOMPARE(whole[size_t(k - 1)].bytes.size(), 24);
        }
        QVERIFY(h_.run(stream, {1}) == whole);
        QVERIFY(h_.run(stream, {3, 5, 7}) == whole);
        QVERIFY(h_.run_random(stream, 11, 61) == whole);
    }

    void csvFrames()
    {
        const QByteArray frame = demostreams::zazu_csv_line(" 1, 2.5 ,abc");
        QCOMPARE(frame.size(), 16);
        const auto out = h_.run(frame + demostreams::zazu_csv_line(""));
        QCOMPARE(out.size(), size_t(2));
        QCOMPARE(out[0].values, (std::vector<float>{1.0f, 2.5f, 0.0f}));
        QCOMPARE(out[1].values, (std::vector<float>{0.0f}));
    }

    void misalignedBytesResynchronise()
    {
        // Three stray bytes before the first sample: its tail is out of
        // alignment with the stream's start, so two more tails must agree
        // before it is believed. Then every row is intact.
        h_.fresh();
        QByteArray stream = QByteArray("\x01\x02\x03", 3);
        for (int k = 5; k <= 8; ++k)
            stream += demostreams::zazu_sample(k);
        const auto out = h_.run(stream);
        QCOMPARE(out.size(), size_t(4));
        QCOMPARE(out[0].gap, QByteArray("\x01\x02\x03", 3));
        for (int k = 5; k <= 8; ++k)
            QCOMPARE(out[size_t(k - 5)].values, row(k));
        h_.fresh();
        QVERIFY(h_.run(stream, {1}) == out);
        // One sample after the stray bytes cannot be told from a frame whose
        // values hold the tail's bytes: it waits.
        h_.fresh();
        QCOMPARE(h_.run(stream.left(3 + 24)).size(), size_t(0));
    }

    // Pairs of neighbouring floats whose bytes hold the tail across their
    // border, at byte 1, 2 or 3 of the first: every float that can start
    // such a pair (00 80 7F xx, 80 7F xx xx, 7F xx xx xx) with a partner.
    static QList<QByteArray> straddling_pairs(int offset)
    {
        static const char kTail[4] = {0, 0, char(0x80), 0x7F};
        QRandomGenerator gen{quint32(offset)};
        QList<QByteArray> pairs;
        const int free_bytes = 4 - offset; // bytes of the second float after the tail
        const int count = offset == 1 ? 1 << 16 : 1 << (8 * free_bytes);
        for (int n = 0; n < count; ++n) {
            QByteArray pair(8, '\0');
            for (int i = 0; i < offset; ++i)
                pair[i] = char(gen.bounded(256u));
            std::memcpy(pair.data() + offset, kTail, 4);
            // The free bytes of the second float: all values, or for the
            // 7F xx xx xx floats all sign/exponent bytes with random middles.
            if (offset == 1) {
                pair[5] = char(gen.bounded(256u));
                pair[6] = char(gen.bounded(256u));
                pair[7] = char(n & 0xFF);
                pair[0] = char(n >> 8);
            } else {
                for (int i = 0; i < free_bytes; ++i)
                    pair[8 - free_bytes + i] = char((n >> (8 * i)) & 0xFF);
            }
            pairs.append(pair);
        }
        return pairs;
    }

    static bool same_bits(const std::vector<float> &a, const QByteArray &raw)
    {
        return a.size() * 4 == size_t(raw.size()) && std::memcmp(a.data(), raw.constData(), size_t(raw.size())) == 0;
    }

    void tailInsideValuesEndsNoFrame_data()
    {
        QTest::addColumn<int>("offset");
        QTest::newRow("tail from byte 1 of a value") << 1;
        QTest::newRow("tail from byte 2 of a value") << 2;
        QTest::newRow("tail from byte 3 of a value") << 3;
    }
    void tailInsideValuesEndsNoFrame()
    {
        QFETCH(int, offset);
        // Frames of four values, the middle two holding the tail's bytes;
        // rows must equal the frames bit for bit, however the bytes arrive.
        const QList<QByteArray> pairs = straddling_pairs(offset);
        QByteArray stream;
        std::vector<QByteArray> sent;
        for (const QByteArray &pair : pairs) {
            QByteArray body;
            demostreams::put_float(body, 1.5f);
            body += pair;
            demostreams::put_float(body, -2.0f);
            sent.push_back(body);
            stream += body + demostreams::tail();
        }
        for (const std::vector<int> &chunks : {std::vector<int>{0}, std::vector<int>{1}, std::vector<int>{7, 13, 64}}) {
            h_.fresh();
            const auto out = h_.run(stream, chunks);
            QCOMPARE(out.size(), sent.size());
            for (size_t i = 0; i < sent.size(); ++i)
                if (!same_bits(out[i].values, sent[i]) || !out[i].gap.isEmpty())
                    QFAIL(qPrintable(QStringLiteral("frame %1 (%2) decoded as %3 values")
                                         .arg(i)
                                         .arg(QString::fromLatin1(sent[i].toHex(' ')))
                                         .arg(out[i].values.size())));
            QVERIFY(h_.rest.isEmpty());
        }
    }

    void namedValuesKeepTheirChannels()
    {
        // 0.0 then 1022.0 (00 00 00 00 00 80 7F 44) once ended the frame
        // early: three channels showed as one.
        for (float v : {1022.0f, 255.5f, 4088.0f, 0.998046875f}) {
            h_.fresh();
            const auto out = h_.run(demostreams::zazu_frame({0.0f, v, 3.0f}) + demostreams::zazu_frame({0.0f, v, 3.0f}));
            QCOMPARE(out.size(), size_t(2));
            QCOMPARE(out[0].values, (std::vector<float>{0.0f, v, 3.0f}));
            QCOMPARE(out[1].values, (std::vector<float>{0.0f, v, 3.0f}));
        }
    }

    void strayBytesMidStreamCostOneRow_data()
    {
        QTest::addColumn<int>("stray");
        for (int n = 1; n <= 7; ++n)
            QTest::addRow("%d stray bytes", n) << n;
    }
    void strayBytesMidStreamCostOneRow()
    {
        // Bytes out of step after good frames (a glitch, a lost byte's
        // neighbours): the frame they precede becomes one row with them, the
        // ones after are intact.
        QFETCH(int, stray);
        QByteArray stream;
        for (int k = 1; k <= 10; ++k)
            stream += demostreams::zazu_sample(k);
        stream += QByteArray(stray, '\x55');
        for (int k = 11; k <= 300; ++k)
            stream += demostreams::zazu_sample(k);
        for (const std::vector<int> &chunks : {std::vector<int>{0}, std::vector<int>{1}, std::vector<int>{29, 3}}) {
            h_.fresh();
            const auto out = h_.run(stream, chunks);
            QCOMPARE(out.size(), size_t(300));
            for (int k = 1; k <= 300; ++k) {
                const std::vector<float> &v = out[size_t(k - 1)].values;
                if (k == 11) {
                    QCOMPARE(v.size(), size_t(stray / 4 + 5));
                    QCOMPARE(out[10].gap.size(), stray % 4);
                    QCOMPARE(std::vector<float>(v.end() - 5, v.end()), row(11));
                } else {
                    QCOMPARE(v, row(k));
                }
            }
        }
    }

    void imageFrames()
    {
        const QByteArray pic = demostreams::jpeg(40, 30, qRgb(10, 200, 10));
        const QByteArray stream = demostreams::zazu_sample(1) + demostreams::zazu_image(pic) + demostreams::zazu_sample(2);
        const auto whole = h_.run(stream);
        QCOMPARE(whole.size(), size_t(3));
        QCOMPARE(whole[1].batch, pic.size());
        QVERIFY(!whole[1].wave);
        QVERIFY(whole[1].values.empty());
        QCOMPARE(whole[1].bytes.size(), 28 + pic.size());
        QCOMPARE(whole[2].values, row(2));
        const Image *img = h_.engine()->images.value(0);
        QVERIFY(img);
        QCOMPARE(img->format, 27);
        QCOMPARE(img->width, 200);
        QCOMPARE(img->height, 300);
        QCOMPARE(img->data.left(img->size), pic);
        QVERIFY(h_.run(stream, {1}) == whole);
        QVERIFY(h_.run_random(stream, 5, 200) == whole);
    }

    void implausibleHeadersAreOrdinaryFrames_data()
    {
        QTest::addColumn<QList<quint32>>("words");
        QTest::newRow("size above 16 MiB") << QList<quint32>{0, 16777217, 1, 1, 27};
        QTest::newRow("format 35") << QList<quint32>{0, 4, 1, 1, 35};
        QTest::newRow("negative size") << QList<quint32>{0, 0xFFFFFFFFu, 1, 1, 27};
        QTest::newRow("id 64") << QList<quint32>{64, 4, 1, 1, 27};
    }
    void implausibleHeadersAreOrdinaryFrames()
    {
        QFETCH(QList<quint32>, words);
        QByteArray stream;
        for (quint32 w : words)
            demostreams::put_word(stream, w);
        stream += demostreams::tail() + demostreams::tail() + "abcd";
        const auto out = h_.run(stream);
        QCOMPARE(out.size(), size_t(2));
        QCOMPARE(out[0].values.size(), size_t(5));
        QVERIFY(out[1].values.empty());
        QCOMPARE(h_.rest, QByteArray("abcd"));
    }

    void headerWaitsForSecondTailAndPayload()
    {
        const QByteArray full = demostreams::zazu_image("PAYLOAD!");
        // Up to the first tail: could still be a picture, so nothing yet.
        QCOMPARE(h_.run(full.left(24)).size(), size_t(0));
        QCOMPARE(h_.run(full.left(30)).size(), size_t(0));
        QCOMPARE(h_.run(full.left(35)).size(), size_t(0));
        const auto out = h_.run(full);
        QCOMPARE(out.size(), size_t(1));
        QCOMPARE(out[0].batch, 8);
    }

    void garbageWithoutTail()
    {
        // Bounded wait: 4100 bytes without a tail are shown as text; what
        // is left joins the next frame, as the format cannot tell them apart.
        QByteArray junk(10000, '\x55');
        const auto out = h_.run(junk + demostreams::zazu_sample(3));
        QCOMPARE(out.size(), size_t(3));
        QVERIFY(!out[0].wave && !out[1].wave);
        QCOMPARE(out[0].bytes.size(), 4100);
        QCOMPARE(out[1].bytes.size(), 4100);
        const std::vector<float> &last = out[2].values;
        QCOMPARE(last.size(), size_t((10000 - 8200 + 20) / 4));
        QCOMPARE(std::vector<float>(last.end() - 5, last.end()), row(3));
        QVERIFY(h_.run(junk + demostreams::zazu_sample(3), {1}) == out);
    }

    void garbageBetweenFrames()
    {
        // Garbage of whole floats between frames joins the next frame's
        // values; every frame still ends its own row.
        QByteArray stream;
        QRandomGenerator gen(9);
        for (int k = 1; k <= 200; ++k) {
            QByteArray junk(4 * int(gen.bounded(8u)), '\0');
            for (char &c : junk)
                c = char(gen.bounded(0x7Fu)); // no tail byte 0x80 in it
            stream += junk + demostreams::zazu_sample(k);
        }
        h_.fresh();
        const auto whole = h_.run(stream);
        QCOMPARE(whole.size(), size_t(200));
        for (int k = 1; k <= 200; ++k) {
            const std::vector<float> &v = whole[size_t(k - 1)].values;
            QVERIFY(v.size() >= 5);
            QCOMPARE(std::vector<float>(v.end() - 5, v.end()), row(k));
        }
        QVERIFY(h_.run(stream, {1}) == whole);
        QVERIFY(h_.run_random(stream, 3, 50) == whole);
    }
};

QTEST_MAIN(Tst_ZazuZavuv)
#include "tst_zazuzavuv.moc"
