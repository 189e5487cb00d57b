/*
 * Tests the frame-description engine, loaded as BinaryFrames.so through EngineHarness, on byte
 * streams built here rather than from recorded data. Each test first calls use(), which reloads
 * the plug-in and configures it with a JSON description wrapped by envelope(). decode() then feeds
 * the stream in chunks the way the harness does: the whole unconsumed buffer on each call, with
 * consumed bytes dropped through the last frame's end. It also sums the engine's per-call reports
 * into an Outcome. Expected rows are computed independently from the generated values and compared
 * either exactly or through near().
 */
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

#include "engineharness.h"
#include "framestreams.h"

using framestreams::put;

// The frame-description engine on streams built here: every type and byte
// order, bit fields, fixed and counted lengths, each checksum against
// published check values, frames cut at every offset, corrupted checks,
// false syncs and garbage. Rows equal exactly the good frames.
class Tst_BinaryFrames : public QObject
{
    Q_OBJECT
    EngineHarness h_{"BinaryFrames.so"};

    // Both casts yield null if the plug-in lacks that interface; initTestCase checks them once, so
    // later tests dereference them without checks.
    DataEngineConfigInterface *config() const { return dynamic_cast<DataEngineConfigInterface *>(h_.engine()); }
    DataEngineReportInterface *report() const { return dynamic_cast<DataEngineReportInterface *>(h_.engine()); }

    // The ctx text is spliced in unquoted, so it must already be JSON. The type "frame" and
    // vnumber 100 are what badDescriptionsKeepThePrevious shows the engine requires; 101 is
    // refused.
    static QString envelope(const QString &ctx)
    {
        return QStringLiteral("{\"type\":\"frame\",\"vnumber\":100,\"ctx\":%1}").arg(ctx);
    }

    // Configures a fresh engine; the run's reports are summed by rows().
    void use(const QString &ctx)
    {
        // Per the harness, this gives a new instance, so a description or learned channel names
        // from an earlier test cannot leak into this one.
        h_.fresh();
        // An empty string means the description was accepted; otherwise it holds the reason.
        const QString error = config()->configure(envelope(ctx));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Decodes in the given chunks: the rows (frames with values), and the
    // bad frames and skipped bytes the engine reported over all calls.
    struct Outcome {
        // Holds only frames that carry values; frames without values still advance consumption in
        // decode().
        std::vector<std::vector<float>> rows;
        // These counts are summed across every process() call, so the expected totals in the tests
        // hold only if each call reports just what it found in that call.
        qint64 bad = 0;
        qint64 skipped = 0;
        QStringList notes;
    };
    // Mirrors EngineHarness::run but keeps no gaps. A chunk of 0 means the rest of the stream, and
    // chunk sizes cycle: a 48-byte stream with {5, 1, 64} is read as 5, 1 and then the remaining
    // 42 bytes.
    Outcome decode(const QByteArray &stream, const std::vector<int> &chunks = {0})
    {
        Outcome o;
        QByteArray buffer;
        int at = 0;
        size_t k = 0;
        while (at < stream.size()) {
            int n = chunks[k++ % chunks.size()];
            // Clipping to the bytes left keeps the last read inside the stream; {cut,
            // stream.size()} therefore means cut bytes first and then everything else.
            n = n <= 0 ? stream.size() - at : std::min(n, stream.size() - at);
            buffer.append(stream.constData() + at, n);
            at += n;
            // Passing the whole buffer, not just the new bytes, lets a frame split across reads be
            // decoded once its remaining bytes arrive.
            h_.engine()->process(buffer.constData(), buffer.size());
            o.bad += report()->bad_frames;
            o.skipped += report()->skipped_bytes;
            o.notes += report()->notes;
            for (const Frame *f : h_.engine()->frames)
                if (!f->values.empty())
                    o.rows.push_back(f->values);
            // A frame's end is inclusive, hence the +1. With no frame, the buffer is kept whole
            // and grows with the next read.
            if (!h_.engine()->frames.isEmpty())
                buffer.remove(0, h_.engine()->frames.back()->end + 1);
        }
        return o;
    }

    static const char *imu_ctx()
    {
        // The scales are 1/16384 and 1/131, matching imu_row; the sync and CRC-16/MODBUS match
        // framestreams::imu_frame.
        return R"({"sync":"AA 55","fields":[
            {"name":"ax","type":"i16","scale":0.00006103515625},{"name":"ay","type":"i16","scale":0.00006103515625},
            {"name":"az","type":"i16","scale":0.00006103515625},{"name":"gx","type":"i16","scale":0.007633587786259542},
            {"name":"gy","type":"i16","scale":0.007633587786259542},{"name":"gz","type":"i16","scale":0.007633587786259542}],
            "checksum":{"kind":"crc16","preset":"MODBUS"}})";
    }

    // Worked example: v = {16384, -8192, 1, 131, -262, 0} gives {1, -0.5, 1/16384, 1, -2, 0}, the
    // row installedExample expects.
    static std::vector<float> imu_row(const qint16 v[6])
    {
        std::vector<float> r;
        for (int i = 0; i < 6; ++i)
            r.push_back(float(v[i] * (i < 3 ? 1.0 / 16384 : 1.0 / 131)));
        return r;
    }

    // bounded(65536u) returns 0 to 65535 as unsigned. Subtracting 32768 wraps below zero, but the
    // cast to qint16 yields the intended value: 0 becomes -32768 and 65535 becomes 32767.
    static void imu_values(QRandomGenerator &gen, qint16 v[6])
    {
        for (int i = 0; i < 6; ++i)
            v[i] = qint16(gen.bounded(65536u) - 32768);
    }

    // The tolerance is relative above magnitude 1 and absolute below it. For b = 1000, a
    // difference of up to 1e-3 passes; for b = 0.2, up to 1e-6. This lets float rounding in the
    // engine's arithmetic pass.
    static bool near(const std::vector<float> &a, const std::vector<float> &b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::fabs(double(a[i]) - double(b[i])) > 1e-6 * std::max(1.0, std::fabs(double(b[i]))))
                return false;
        return true;
    }

private slots:
    void initTestCase()
    {
        // Fails if the plug-in is not found under QELO_BUILD_DIR/plugins/dataengines.
        QVERIFY(h_.engine());
        QVERIFY(config());
        QVERIFY(report());
    }

    // "123456789" as nine u8 fields followed by the published check value:
    // a row; the same frame with the value off by one: a bad frame.
    void checksumsAgainstCheckValues_data()
    {
        // The size column is the checksum's width in bytes. It picks the integer written by
        // frame() and the expected skipped count.
        QTest::addColumn<QString>("checksum");
        QTest::addColumn<quint32>("check");
        QTest::addColumn<int>("size");
        // Worked example: the digits '1' to '9' are bytes 49 to 57, which sum to 477 = 0x1DD,
        // truncated to 0xDD.
        QTest::newRow("sum8") << R"({"kind":"sum8"})" << 0xDDu << 1;
        // XOR of 0x31 through 0x39: the pairs cancel down to 0x31.
        QTest::newRow("xor8") << R"({"kind":"xor8"})" << 0x31u << 1;
        QTest::newRow("CRC-8 poly 07") << R"({"kind":"crc8","poly":"0x07"})" << 0xF4u << 1;
        // The polynomial is given as the number 49 (0x31) rather than a hex string, so both forms
        // must be accepted.
        QTest::newRow("CRC-8/MAXIM reflected") << R"({"kind":"crc8","poly":49,"reflect_in":true,"reflect_out":true})"
                                               << 0xA1u << 1;
        QTest::newRow("CRC-8/ROHC init FF reflected")
            << R"({"kind":"crc8","poly":"0x07","init":"0xFF","reflect_in":true,"reflect_out":true})" << 0xD0u << 1;
        QTest::newRow("CRC-8/I-432-1 xorout 55") << R"({"kind":"crc8","poly":"0x07","xorout":"0x55"})" << 0xA1u << 1;
        QTest::newRow("CRC-16/MODBUS") << R"({"kind":"crc16","preset":"MODBUS"})" << 0x4B37u << 2;
        QTest::newRow("CRC-16/CCITT-FALSE") << R"({"kind":"crc16","preset":"CCITT-FALSE"})" << 0x29B1u << 2;
        QTest::newRow("CRC-16/XMODEM") << R"({"kind":"crc16","preset":"XMODEM"})" << 0x31C3u << 2;
        QTest::newRow("CRC-16/ARC custom") << R"({"kind":"crc16","poly":"0x8005","reflect_in":true})" << 0xBB3Du << 2;
        QTest::newRow("CRC-16/X-25 custom")
            << R"({"kind":"crc16","poly":"0x1021","init":"0xFFFF","reflect_in":true,"reflect_out":true,"xorout":"0xFFFF"})"
            << 0x906Eu << 2;
        QTest::newRow("CRC-32") << R"({"kind":"crc32"})" << 0xCBF43926u << 4;
    }
    void checksumsAgainstCheckValues()
    {
        QFETCH(QString, checksum);
        QFETCH(quint32, check);
        QFETCH(int, size);
        QString fields;
        // The nine fields c0 to c8 cover exactly the nine digit bytes, so the checksum comes right
        // after them.
        for (int i = 0; i < 9; ++i)
            fields += QStringLiteral("%1{\"name\":\"c%2\",\"type\":\"u8\"}").arg(i ? "," : "").arg(i);
        // The top-level byte_order must govern the checksum's byte order, since frame() writes the
        // check in that order.
        for (bool big : {false, true}) {
            use(QStringLiteral(R"({"sync":"7E","fields":[%1],"checksum":%2,"byte_order":"%3"})")
                    .arg(fields, checksum, big ? "big" : "little"));
            auto frame = [&](quint32 value) {
                QByteArray f = "\x7E" "123456789";
                if (size == 1)
                    put<quint8>(f, quint8(value), big);
                else if (size == 2)
                    put<quint16>(f, quint16(value), big);
                else
                    put<quint32>(f, value, big);
                return f;
            };
            // The middle frame's check is off by one. With size 1, quint8(check + 1) stays
            // different from check, because no 8-bit check value here is 0xFF.
            const Outcome o = decode(frame(check) + frame(check + 1) + frame(check));
            QCOMPARE(o.rows.size(), size_t(2));
            QCOMPARE(o.rows[0], (std::vector<float>{49, 50, 51, 52, 53, 54, 55, 56, 57}));
            QCOMPARE(o.bad, qint64(1));
            // The whole bad frame is skipped: 1 sync byte, 9 digits and the check. For CRC-32 that
            // is 14 bytes.
            QCOMPARE(o.skipped, qint64(10 + size));
        }
    }

    // Every type in both byte orders, with scale and offset, and skips.
    void everyTypeAndByteOrder()
    {
        for (bool big : {false, true}) {
            const QString order = big ? "big" : "little";
            // The j field overrides the frame's byte order with the opposite one, and the checksum
            // is big-endian in both passes, so per-field and checksum byte orders are tested apart
            // from the default.
            use(QStringLiteral(R"({"sync":"A5 5A C3","byte_order":"%1","fields":[
                {"name":"a","type":"u8","scale":2,"offset":-1},{"name":"b","type":"i8"},
                {"name":"c","type":"u16","skip":3},{"name":"d","type":"i16","scale":0.5},
                {"name":"e","type":"u32"},{"name":"f","type":"i32","offset":100},
                {"name":"g","type":"u64"},{"name":"h","type":"i64","scale":0.001},
                {"name":"i","type":"f32"},{"name":"j","type":"f64","byte_order":"%2","scale":10}],
                "checksum":{"kind":"crc32","byte_order":"big"}})")
                    .arg(order, big ? "little" : "big"));
            // A fixed seed makes the 500 frames the same on every run.
            QRandomGenerator gen(7);
            QByteArray stream;
            std::vector<std::vector<float>> want;
            for (int n = 0; n < 500; ++n) {
                const quint8 a = quint8(gen.bounded(256u));
                const qint8 b = qint8(gen.bounded(256u) - 128);
                const quint16 c = quint16(gen.bounded(65536u));
                const qint16 d = qint16(gen.bounded(65536u) - 32768);
                const quint32 e = gen.generate();
                const qint32 f = qint32(gen.generate());
                const quint64 g = gen.generate64();
                const qint64 h = qint64(gen.generate64());
                const float i = float(gen.generateDouble() * 2000 - 1000);
                const double j = gen.generateDouble() * 1e6 - 5e5;
                QByteArray body;
                put<quint8>(body, a);
                put<qint8>(body, b);
                // The three bytes consumed by c's skip equal the first sync byte, so a skip must
                // not be taken as a place to look for a sync.
                body += QByteArray(3, '\xA5'); // skipped, looks like sync
                put<quint16>(body, c, big);
                put<qint16>(body, d, big);
                put<quint32>(body, e, big);
                put<qint32>(body, f, big);
                put<quint64>(body, g, big);
                put<qint64>(body, h, big);
                put<float>(body, i, big);
                put<double>(body, j, !big);
                QByteArray frame = QByteArray("\xA5\x5A\xC3", 3) + body;
                // The CRC is computed over the body only, so the engine's default checksum range
                // must start after the sync and end before the check.
                put<quint32>(frame, framestreams::crc(body, 32, 0x04C11DB7, 0xFFFFFFFF, true, true, 0xFFFFFFFF), true);
                stream += frame;
                // Each value is the raw value times scale plus offset, e.g. a = 10 gives 19. u64
                // and i64 lose precision in float, hence the comparison with near().
                want.push_back({float(a * 2.0 - 1), float(b), float(c), float(d * 0.5), float(e), float(f + 100.0),
                                float(double(g)), float(double(h) * 0.001), i, float(j * 10)});
            }
            // Each frame is 3 sync bytes, 45 body bytes and 4 CRC bytes, 52 in all. Reads of 97
            // bytes therefore cut frames at a different place almost every time.
            const Outcome o = decode(stream, {97});
            QCOMPARE(o.rows.size(), want.size());
            for (size_t n = 0; n < want.size(); ++n)
                QVERIFY2(near(o.rows[n], want[n]), qPrintable(QString::number(n)));
            QCOMPARE(o.bad, qint64(0));
            // Names follow the field order; skip adds no channel.
            QCOMPARE(h_.channel_names(), QStringList({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}));
        }
    }

    void bitFields()
    {
        // The bits member lacks a name and yields no channel of its own. "on" has no width and is
        // expected to be one bit, as the expression (w >> 3) & 1 shows.
        use(R"({"sync":"55","fields":[{"type":"u16","byte_order":"big","bits":[
            {"name":"mode","from":0,"width":3},{"name":"on","from":3},{"name":"level","from":4,"width":12,"scale":0.5}]},
            {"name":"t","type":"i8"}]})");
        QByteArray stream;
        std::vector<std::vector<float>> want;
        // A step of 37 gives 1772 words, from 0 to 65527, so many frames have 0x55 inside them;
        // rows must still match exactly.
        for (quint32 w = 0; w < 65536; w += 37) {
            stream += '\x55';
            put<quint16>(stream, quint16(w), true);
            // char(-5) is byte 0xFB, read back through the i8 field t as -5.
            stream += char(-5);
            want.push_back({float(w & 7), float((w >> 3) & 1), float((w >> 4) * 0.5), -5.0f});
        }
        const Outcome o = decode(stream);
        QCOMPARE(o.rows, want);
        QCOMPARE(h_.channel_names(), QStringList({"mode", "on", "level", "t"}));
    }

    // A length byte after the sync counting the whole frame, the payload, or
    // the payload and the checksum; payloads longer than the fields carry
    // bytes the fields do not read.
    void countedLengths_data()
    {
        QTest::addColumn<QString>("counts");
        QTest::newRow("frame") << "frame";
        QTest::newRow("payload") << "payload";
        QTest::newRow("payload+checksum") << "payload+checksum";
    }
    void countedLengths()
    {
        QFETCH(QString, counts);
        // The length field sits right after the two sync bytes and is big-endian. xor8 from offset
        // 2 covers the length and the payload but not the sync.
        use(QStringLiteral(R"({"sync":"AA 55","length":{"offset":2,"size":2,"byte_order":"big","counts":"%1"},
            "fields":[{"name":"x","type":"i32"}],"checksum":{"kind":"xor8","from":2}})")
                .arg(counts));
        QRandomGenerator gen(3);
        QByteArray stream;
        std::vector<std::vector<float>> want;
        for (int n = 0; n < 300; ++n) {
            const qint32 x = qint32(gen.generate());
            QByteArray payload;
            // Written little-endian with no byte_order in the description, so little-endian must
            // be the default.
            put<qint32>(payload, x);
            // The 0 to 19 padding bytes equal the second sync byte and lie outside the fields.
            payload += QByteArray(int(gen.bounded(20u)), '\x55');
            // Worked example: a 4-byte x plus 7 padding bytes gives 16 for "frame", 11 for
            // "payload" and 12 for "payload+checksum".
            const int len = counts == "frame" ? 2 + 2 + payload.size() + 1
                            : counts == "payload" ? payload.size()
                                                  : payload.size() + 1;
            QByteArray covered;
            put<quint16>(covered, quint16(len), true);
            covered += payload;
            quint8 x8 = 0;
            for (char c : covered)
                x8 ^= quint8(c);
            stream += QByteArray("\xAA\x55", 2) + covered + char(x8);
            want.push_back({float(x)});
        }
        // Cycling 5, 1 and 64 bytes splits the length field and the checksum across reads.
        const Outcome o = decode(stream, {5, 1, 64});
        QCOMPARE(o.rows, want);
        QCOMPARE(o.bad, qint64(0));
        QCOMPARE(o.skipped, qint64(0));
    }

    // A length field that makes a frame shorter than its layout or longer
    // than max_length is a bad frame; the search goes on after its sync.
    void implausibleLengthsAreBadFrames()
    {
        // The u16 field needs a payload of at least 2 bytes, and max_length caps the frame at 20.
        use(R"({"sync":"AA","length":{"offset":1,"size":1,"counts":"payload"},"max_length":20,
            "fields":[{"name":"x","type":"u16"}]})");
        const QByteArray good("\xAA\x02\x34\x12", 4);
        // AA 01 00 declares a 1-byte payload, shorter than the layout. AA F0 declares 240 bytes,
        // past max_length. Their 3 + 2 bytes are the 5 skipped, and each good frame decodes as
        // little-endian 0x1234.
        const Outcome o = decode(QByteArray("\xAA\x01\x00", 3) + good + QByteArray("\xAA\xF0", 2) + good);
        QCOMPARE(o.rows, (std::vector<std::vector<float>>{{float(0x1234)}, {float(0x1234)}}));
        QCOMPARE(o.bad, qint64(2));
        QCOMPARE(o.skipped, qint64(5));
        QVERIFY(o.notes.join("\n").contains("shorter"));
    }

    // The example frames cut into two reads at every offset of the first
    // three frames, and fed a byte at a time.
    void framesSplitAtEveryOffset()
    {
        use(imu_ctx());
        QRandomGenerator gen(5);
        QByteArray stream;
        std::vector<std::vector<float>> want;
        // Each frame is 16 bytes (sync 2, values 12, CRC 2), so 40 frames make 640 bytes, and cuts
        // from 1 to 47 cover every offset in the first three frames.
        for (int n = 0; n < 40; ++n) {
            qint16 v[6];
            imu_values(gen, v);
            stream += framestreams::imu_frame(v);
            want.push_back(imu_row(v));
        }
        for (int cut = 1; cut < 48; ++cut) {
            // A new engine for each cut keeps state from the previous run out of it.
            use(imu_ctx());
            const Outcome o = decode(stream, {cut, stream.size()});
            QCOMPARE(o.rows.size(), want.size());
            for (size_t n = 0; n < want.size(); ++n)
                QVERIFY(near(o.rows[n], want[n]));
        }
        use(imu_ctx());
        // Byte-at-a-time reads make every frame arrive in 16 separate calls.
        QCOMPARE(decode(stream, {1}).rows.size(), want.size());
    }

    // Good frames with AA 55 inside their values, frames with a corrupted
    // check, and garbage between frames: rows equal the good frames exactly,
    // each corrupted frame counts once, every byte outside good frames is
    // skipped.
    void corruptedFalseSyncsAndGarbage()
    {
        QRandomGenerator gen(11);
        QByteArray stream;
        std::vector<std::vector<float>> want;
        qint64 corrupted = 0;
        qint64 outside = 0;
        for (int n = 0; n < 2000; ++n) {
            qint16 v[6];
            imu_values(gen, v);
            // Worked example: n = 0 and 15 are corrupted (the n % 5 check comes first), n = 3 and
            // 6 are good frames followed by garbage, and n = 1 is a plain good frame.
            const int kind = n % 5 == 0 ? 1 : n % 3 == 0 ? 2 : 0;
            if (kind != 1) {
                // 0x55AA written little-endian is the bytes AA 55, a complete sync inside a good
                // frame.
                if (n % 7 == 0)
                    v[n % 6] = qint16(0x55AA); // bytes AA 55: a false sync
                stream += framestreams::imu_frame(v);
                want.push_back(imu_row(v));
            } else {
                // A check off by one bit, in a frame with no other AA, so
                // that it is judged once.
                QByteArray frame;
                do {
                    imu_values(gen, v);
                    frame = framestreams::imu_frame(v);
                    // Bytes 14 and 15 are the CRC, so the flipped bit always falls in the check
                    // and never in the values.
                    const int i = 14 + int(gen.bounded(2u));
                    frame[i] = char(frame.at(i) ^ (1 << gen.bounded(8u)));
                } while (frame.indexOf('\xAA', 1) >= 0);
                stream += frame;
                ++corrupted;
                outside += frame.size();
            }
            if (kind == 2) {
                // bounded(1u, 40u) gives 1 to 39 bytes, and bounded(0xA9u) gives values 0 to 0xA8,
                // so no garbage byte can start a sync.
                QByteArray junk(int(gen.bounded(1u, 40u)), '\0');
                for (char &c : junk)
                    c = char(gen.bounded(0xA9u)); // no AA in the garbage
                stream += junk;
                outside += junk.size();
            }
        }
        // The whole stream at once, one byte at a time, and uneven cycled reads must all give the
        // same totals.
        for (const std::vector<int> &chunks : {std::vector<int>{0}, std::vector<int>{1}, std::vector<int>{13, 61, 4096}}) {
            use(imu_ctx());
            const Outcome o = decode(stream, chunks);
            QCOMPARE(o.rows.size(), want.size());
            for (size_t n = 0; n < want.size(); ++n)
                QVERIFY(near(o.rows[n], want[n]));
            QCOMPARE(o.bad, corrupted);
            QCOMPARE(o.skipped, outside);
            // A note a second at most, with the offset and the reason.
            QVERIFY(!o.notes.isEmpty() && o.notes.size() <= 2);
            // n = 0 is always a corrupted frame, so the first note is about byte 0.
            QVERIFY2(o.notes.first().contains("bad frame at byte 0 of the stream: checksum"),
                     qPrintable(o.notes.first()));
        }
    }

    void tailMustMatch()
    {
        use(R"({"sync":"02","tail":"0D 0A","fields":[{"name":"v","type":"u8"}]})");
        // The length is explicit because of the embedded zero byte. The middle frame ends 0D 00
        // instead of 0D 0A.
        const Outcome o = decode(QByteArray("\x02\x07\r\n\x02\x08\r\x00\x02\x09\r\n", 12));
        QCOMPARE(o.rows, (std::vector<std::vector<float>>{{7}, {9}}));
        QCOMPARE(o.bad, qint64(1));
        QVERIFY(o.notes.join("").contains("tail 0x0D00"));
    }

    // Refused descriptions name the member and the reason, and the engine
    // goes on with the description it had.
    void badDescriptionsKeepThePrevious_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << "{\"type\":" << "not JSON";
        QTest::newRow("wrong type") << R"({"type":"cmds","vnumber":100,"ctx":{}})" << "type: must be \"frame\"";
        // "100" appears in the envelope only as vnumber, so the replace changes just that value.
        QTest::newRow("too new") << envelope(R"({"fields":[{"type":"u8"}]})").replace("100", "101")
                                 << "vnumber: must be a whole number from 3 to 100";
        QTest::newRow("no fields") << envelope("{\"sync\":\"AA\"}") << "ctx.fields: missing";
        QTest::newRow("unknown type") << envelope(R"({"fields":[{"name":"x","type":"u24"}]})")
                                      << "ctx.fields[0].type: \"u24\" is not one of";
        QTest::newRow("misspelt member") << envelope(R"({"fields":[{"name":"x","type":"u8","scael":2}]})")
                                         << "ctx.fields[0].scael: unknown member";
        QTest::newRow("nine sync bytes") << envelope(R"({"sync":"01 02 03 04 05 06 07 08 09","fields":[{"type":"u8"}]})")
                                         << "ctx.sync: has 9 bytes; at most 8";
        QTest::newRow("sync not hex") << envelope(R"({"sync":"AG","fields":[{"type":"u8"}]})") << "ctx.sync: \"AG\"";
        QTest::newRow("fixed too short") << envelope(R"({"sync":"AA","length":{"fixed":3},"fields":[{"type":"u32"}]})")
                                         << "ctx.length.fixed: 3 bytes is shorter than the layout";
        QTest::newRow("length size 3")
            << envelope(R"({"length":{"offset":0,"size":3},"fields":[{"type":"u8"}]})") << "ctx.length.size: must be 1, 2 or 4";
        QTest::newRow("bits of a float") << envelope(R"({"fields":[{"type":"f32","bits":[{"name":"b"}]}]})")
                                         << "ctx.fields[0].bits: bit fields need an integer type";
        QTest::newRow("bits beyond the integer")
            << envelope(R"({"fields":[{"type":"u8","bits":[{"name":"b","from":6,"width":3}]}]})")
            << "ctx.fields[0].bits[0].width: must be a whole number from 1 to 2";
        QTest::newRow("crc16 without preset or poly") << envelope(R"({"fields":[{"type":"u8"}],"checksum":{"kind":"crc16"}})")
                                                      << "ctx.checksum.poly: missing";
        QTest::newRow("unknown preset") << envelope(R"({"fields":[{"type":"u8"}],"checksum":{"kind":"crc16","preset":"KERMIT"}})")
                                        << "ctx.checksum.preset: \"KERMIT\" is not one of MODBUS, CCITT-FALSE, XMODEM";
        QTest::newRow("poly too wide") << envelope(R"({"fields":[{"type":"u8"}],"checksum":{"kind":"crc8","poly":"0x107"}})")
                                       << "ctx.checksum.poly: must be a number from 0 to 0xff";
        QTest::newRow("range past the checksum")
            << envelope(R"({"sync":"AA","fields":[{"type":"u16"}],"checksum":{"kind":"sum8","to":4}})")
            << "ctx.checksum.to: 4 reaches past the checksum, which starts at 3";
    }
    void badDescriptionsKeepThePrevious()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // A working description is set first, so the test can show it survives the refused one.
        use(R"({"sync":"AA","fields":[{"name":"v","type":"u8"}]})");
        const QString error = config()->configure(text);
        QVERIFY2(error.contains(message), qPrintable(error));
        // Both frames still decode with the earlier one-byte layout.
        QCOMPARE(decode("\xAA\x05\xAA\x06").rows, (std::vector<std::vector<float>>{{5}, {6}}));
        QCOMPARE(h_.channel_names(), QStringList({"v"}));
    }

    void withoutDescriptionBytesAreText()
    {
        // No configure call follows, so the engine has no description at all.
        h_.fresh();
        const Outcome o = decode("\xAA\x55\x01\x02");
        QVERIFY(o.rows.empty());
        // Exactly one note, however many bytes arrive.
        QCOMPARE(o.notes.size(), 1);
        QVERIFY(o.notes.first().contains("no frame description"));
    }

    // The installed example decodes the frames its documentation describes.
    void installedExample()
    {
        // The file is the one installed with the build, not a copy kept with the tests.
        QFile f(qEnvironmentVariable("QELO_BUILD_DIR") + "/plugins/dataengines/examples/imu.frame.json");
        QVERIFY(f.open(QIODevice::ReadOnly));
        h_.fresh();
        QCOMPARE(config()->configure(QString::fromUtf8(f.readAll())), QString());
        // The values are chosen so every scaled result is exact: 16384 and 131 give 1, -8192 gives
        // -0.5, and -262 gives -2.
        const qint16 v[6] = {16384, -8192, 1, 131, -262, 0};
        const Outcome o = decode(framestreams::imu_frame(v));
        QCOMPARE(o.rows.size(), size_t(1));
        QVERIFY(near(o.rows[0], {1.0f, -0.5f, float(1.0 / 16384), 1.0f, -2.0f, 0.0f}));
        QCOMPARE(h_.channel_names(), QStringList({"ax", "ay", "az", "gx", "gy", "gz"}));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(Tst_BinaryFrames)
#include "tst_binaryframes.moc"
