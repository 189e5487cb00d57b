/*
 * Parses the JSON frame description into a FrameDescription and supplies the per-type readers and
 * channel bookkeeping that decoding uses. parse() checks the envelope, then reads ctx member by
 * member through Members. Members records only the first problem in one shared string and makes
 * every later read return its fallback. Parsing therefore runs to the end without early returns
 * and still reports the earliest error. Checks that span several members run only when no read
 * failed, and the object is replaced only on success.
 */
#include "framedescription.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

// The highest vnumber accepted; the lowest is 3.
constexpr int kVnumber = 100;

// In the order of FrameDescription::Type, so a name's index here is its enum value.
const char *const kTypeNames[] = {"u8", "i8", "u16", "i16", "u32", "i32", "u64", "i64", "f32", "f64"};

// Reads members of one object, naming each by its path in messages. The
// first problem wins; later reads do nothing.
class Members
{
public:
    // error points at the one string shared by every Members of a parse, so it must outlive this
    // object.
    Members(const QJsonObject &object, const QString &path, QString *error)
        : object_(object), path_(path), error_(error)
    {
    }

    // ok() reads the shared string, so a failure recorded through any other Members of the same
    // parse stops this one too.
    bool ok() const { return error_->isEmpty(); }

    QString path(const QString &key) const { return path_.isEmpty() ? key : path_ + '.' + key; }

    // Only the first message is kept; fail() always answers false.
    bool fail(const QString &key, const QString &why)
    {
        if (ok())
            *error_ = path(key) + ": " + why;
        return false;
    }

    // Every member must be a known one: a misspelt name would otherwise be
    // ignored without a word.
    void only(const QStringList &known)
    {
        for (auto it = object_.begin(); it != object_.end(); ++it)
            if (!known.contains(it.key())) {
                fail(it.key(), QStringLiteral("unknown member; known are %1").arg(known.join(", ")));
                return;
            }
    }

    bool has(const QString &key) const { return object_.contains(key); }
    QJsonValue value(const QString &key) const { return object_.value(key); }

    // An absent member answers fallback without complaint. A present one must be a JSON number
    // that is whole and within [lowest, highest], so 2.5 or the text "4" fails.
    int integer(const QString &key, int fallback, int lowest, int highest)
    {
        if (!ok() || !has(key))
            return fallback;
        const QJsonValue v = object_.value(key);
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || d != std::floor(d) || d < lowest || d > highest) {
            fail(key, QStringLiteral("must be a whole number from %1 to %2").arg(lowest).arg(highest));
            return fallback;
        }
        return int(d);
    }

    double number(const QString &key, double fallback)
    {
        if (!ok() || !has(key))
            return fallback;
        const QJsonValue v = object_.value(key);
        if (!v.isDouble() || !std::isfinite(v.toDouble())) {
            fail(key, QStringLiteral("must be a number"));
            return fallback;
        }
        return v.toDouble();
    }

    // A number, or a text "0x1021" for CRC parameters.
    quint32 unsigned_value(const QString &key, quint32 fallback, quint32 highest)
    {
        if (!ok() || !has(key))
            return fallback;
        const QJsonValue v = object_.value(key);
        bool good = false;
        qulonglong n = 0;
        // A JSON number must be whole and in range. A text, after trimming, is read as hex after
        // 0x or 0X and as decimal otherwise, so "0x1021" and "4129" give the same value.
        if (v.isDouble()) {
            const double d = v.toDouble();
            good = d >= 0 && d == std::floor(d) && d <= double(highest);
            n = qulonglong(d);
        } else if (v.isString()) {
            const QString t = v.toString().trimmed();
            n = t.startsWith("0x", Qt::CaseInsensitive) ? t.mid(2).toULongLong(&good, 16) : t.toULongLong(&good, 10);
            // toULongLong already sets good to false on malformed text; the range check is added
            // to that result.
            good = good && n <= highest;
        }
        if (!good) {
            fail(key, QStringLiteral("must be a number from 0 to 0x%1, or a text such as \"0x1021\"")
                          .arg(highest, 0, 16));
            return fallback;
        }
        return quint32(n);
    }

    bool boolean(const QString &key, bool fallback)
    {
        if (!ok() || !has(key))
            return fallback;
        if (!object_.value(key).isBool()) {
            fail(key, QStringLiteral("must be true or false"));
            return fallback;
        }
        return object_.value(key).toBool();
    }

    QString text(const QString &key, const QString &fallback)
    {
        if (!ok() || !has(key))
            return fallback;
        if (!object_.value(key).isString()) {
            fail(key, QStringLiteral("must be a text"));
            return fallback;
        }
        return object_.value(key).toString();
    }

    // One of the given words; answers its index.
    int choice(const QString &key, int fallback, const QStringList &words)
    {
        // text() fails first on a non-text value, so a number here is refused as "must be a text"
        // before the word list is consulted.
        const QString t = text(key, QString());
        if (!ok() || !has(key))
            return fallback;
        const int i = words.indexOf(t);
        if (i < 0)
            fail(key, QStringLiteral("\"%1\" is not one of %2").arg(t, words.join(", ")));
        return i < 0 ? fallback : i;
    }

    bool big_endian(const QString &key, bool fallback)
    {
        // Index 1 is "big"; an absent member keeps fallback, and any other word fails.
        return choice(key, fallback ? 1 : 0, {QStringLiteral("little"), QStringLiteral("big")}) == 1;
    }

    // Bytes written as hex pairs, spaces allowed: "AA 55".
    QByteArray bytes(const QString &key, int most)
    {
        // An absent or empty text gives no bytes, meaning no sync or tail. Spaces are removed
        // before pairing, and an odd digit count or a non-hex pair fails.
        const QString t = text(key, QString());
        if (!ok() || t.isEmpty())
            return QByteArray();
        QString digits = t;
        digits.remove(' ');
        QByteArray out;
        bool good = digits.size() % 2 == 0;
        // good ends the loop at the first bad pair; the bytes gathered so far are dropped with the
        // failure.
        for (int i = 0; good && i < digits.size(); i += 2) {
            const uint b = digits.mid(i, 2).toUInt(&good, 16);
            out.append(char(b));
        }
        if (!good) {
            fail(key, QStringLiteral("\"%1\" is not bytes in hex such as \"AA 55\"").arg(t));
            return QByteArray();
        }
        if (out.size() > most) {
            fail(key, QStringLiteral("has %1 bytes; at most %2").arg(out.size()).arg(most));
            return QByteArray();
        }
        return out;
    }

    QJsonObject object(const QString &key)
    {
        if (!ok() || !has(key))
            return QJsonObject();
        // A non-object is reported but still converted, which yields an empty object; the recorded
        // failure stops all later reads.
        if (!object_.value(key).isObject())
            fail(key, QStringLiteral("must be an object {...}"));
        return object_.value(key).toObject();
    }

private:
    QJsonObject object_;
    QString path_;
    QString *error_;
};

// A floating type is read as an unsigned integer of its size in the requested order and then has
// its bits copied into T, so byte order applies to floats too. Integers are read directly as T, so
// signed types keep their sign.
template <typename T, bool big> double read_as(const unsigned char *p)
{
    if constexpr (std::is_floating_point_v<T>) {
        using U = std::conditional_t<sizeof(T) == 4, quint32, quint64>;
        const U u = big ? qFromBigEndian<U>(p) : qFromLittleEndian<U>(p);
        T v;
        std::memcpy(&v, &u, sizeof v);
        return double(v);
    } else {
        return double(big ? qFromBigEndian<T>(p) : qFromLittleEndian<T>(p));
    }
}

// A plain function pointer lets decoding call the reader without branching on type or order.
template <typename T> double (*reader_of(bool big))(const unsigned char *)
{
    return big ? &read_as<T, true> : &read_as<T, false>;
}

bool is_integer(FrameDescription::Type t) { return t != FrameDescription::F32 && t != FrameDescription::F64; }

}

// The table follows the order of Type and is indexed directly, so t must be a valid Type.
int FrameDescription::type_size(Type t)
{
    static const int sizes[] = {1, 1, 2, 2, 4, 4, 8, 8, 4, 8};
    return sizes[t];
}

double (*FrameDescription::reader(Type t, bool big_endian))(const unsigned char *)
{
    switch (t) {
    case U8:
        return reader_of<quint8>(big_endian);
    case I8:
        return reader_of<qint8>(big_endian);
    case U16:
        return reader_of<quint16>(big_endian);
    case I16:
        return reader_of<qint16>(big_endian);
    case U32:
        return reader_of<quint32>(big_endian);
    case I32:
        return reader_of<qint32>(big_endian);
    case U64:
        return reader_of<quint64>(big_endian);
    case I64:
        return reader_of<qint64>(big_endian);
    case F32:
        return reader_of<float>(big_endian);
    case F64:
        return reader_of<double>(big_endian);
    }
    return nullptr;
}

// A field with bits adds one channel per Bits entry and none for its whole value; any other field
// adds one.
int FrameDescription::count_channels() const
{
    int n = 0;
    for (const Field &f : fields)
        n += f.bits.empty() ? 1 : int(f.bits.size());
    return n;
}

// Names come in channel order, the same order decode writes values.
QStringList FrameDescription::channel_names() const
{
    QStringList names;
    for (const Field &f : fields) {
        if (f.bits.empty())
            names << f.name;
        for (const Bits &b : f.bits)
            names << b.name;
    }
    return names;
}

bool FrameDescription::parse(const QByteArray &json, QString *error)
{
    // The one error string shared by every Members below; the parse fails exactly when it is
    // non-empty at the end.
    QString problem;
    QJsonParseError parse_error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse_error);
    if (parse_error.error != QJsonParseError::NoError) {
        *error = QStringLiteral("not JSON: %1 at character %2").arg(parse_error.errorString()).arg(parse_error.offset);
        return false;
    }
    if (!doc.isObject()) {
        *error = QStringLiteral("not a frame description: the file must hold an object {\"type\": \"frame\", ...}");
        return false;
    }
    Members envelope(doc.object(), QString(), &problem);
    // Each envelope check runs only while nothing has failed, so the message names the first wrong
    // member.
    envelope.only({"type", "vnumber", "ctx"});
    if (envelope.ok() && envelope.text("type", QString()) != QLatin1String("frame"))
        envelope.fail("type", QStringLiteral("must be \"frame\""));
    if (envelope.ok() && !envelope.has("vnumber"))
        envelope.fail("vnumber", QStringLiteral("missing"));
    // Only the range is checked: any whole number from 3 to kVnumber passes, and the value is not
    // kept.
    envelope.integer("vnumber", kVnumber, 3, kVnumber);
    if (envelope.ok() && !envelope.has("ctx"))
        envelope.fail("ctx", QStringLiteral("missing"));
    const QJsonObject ctx_object = envelope.object("ctx");
    if (!envelope.ok()) {
        *error = problem;
        return false;
    }

    // Built in a local copy, so *this stays unchanged when any check fails.
    FrameDescription d;
    Members ctx(ctx_object, QStringLiteral("ctx"), &problem);
    ctx.only({"sync", "tail", "byte_order", "length", "payload_offset", "fields", "checksum", "max_length"});
    d.sync = ctx.bytes("sync", kMaxSync);
    d.tail = ctx.bytes("tail", kMaxSync);
    // The frame's default byte order for the length field, the fields and the checksum; little
    // when absent.
    const bool big = ctx.big_endian("byte_order", false);
    d.max_length = ctx.integer("max_length", 4096, 1, kMaxLength);

    // Length: fixed, or read from a field of the header.
    const QJsonObject length_object = ctx.object("length");
    // A missing length object reads as empty, which makes the length fixed with fixed_length 0;
    // that is later set to the layout's minimum.
    Members length(length_object, ctx.path("length"), &problem);
    length.only({"fixed", "offset", "size", "byte_order", "counts"});
    // The presence of offset alone chooses a length field over a fixed length.
    d.fixed = !length.has("offset");
    if (d.fixed) {
        d.fixed_length = length.integer("fixed", 0, 1, kMaxLength);
        if (length.ok() && (length.has("size") || length.has("counts")))
            length.fail("offset", QStringLiteral("missing: a length field needs its offset in the frame"));
    } else {
        if (length.ok() && length.has("fixed"))
            length.fail("fixed", QStringLiteral("a fixed length and a length field exclude each other"));
        d.length_offset = length.integer("offset", 0, 0, kMaxLength);
        d.length_size = length.integer("size", 1, 1, 4);
        // 3 passes the integer range but is refused here, so the size is 1, 2 or 4.
        if (length.ok() && d.length_size == 3)
            length.fail("size", QStringLiteral("must be 1, 2 or 4"));
        d.length_big_endian = length.big_endian("byte_order", big);
        // The word indices match Counts; payload is the default.
        d.counts = Counts(length.choice("counts", CountsPayload, {"frame", "payload", "payload+checksum"}));
    }
    // The payload cannot start before the sync bytes and the length field end. For example, 2 sync
    // bytes and a 2-byte length at offset 2 give header_end 4, which is also the default
    // payload_offset.
    const int header_end = d.fixed ? d.sync.size() : std::max(d.sync.size(), d.length_offset + d.length_size);
    d.payload_offset = ctx.integer("payload_offset", header_end, 0, kMaxLength);
    if (ctx.ok() && d.payload_offset < header_end)
        ctx.fail("payload_offset", QStringLiteral("%1 lies inside the sync bytes or the length field, which end at %2")
                                       .arg(d.payload_offset)
                                       .arg(header_end));

    // Fields, in order from the payload's start.
    if (ctx.ok() && !ctx.value("fields").isArray())
        ctx.fail("fields", ctx.has("fields") ? QStringLiteral("must be a list [...]") : QStringLiteral("missing"));
    const QJsonArray fields = ctx.value("fields").toArray();
    if (ctx.ok() && fields.isEmpty())
        ctx.fail("fields", QStringLiteral("has no field"));
    QStringList type_names;
    for (const char *t : kTypeNames)
        type_names << QLatin1String(t);
    // at is the running offset from the payload's start: a field's skip is added before it and its
    // type size after it. For example, u8 then u16 with skip 1 give offsets 0 and 2 and
    // fields_size 4.
    int at = 0;
    for (int i = 0; ctx.ok() && i < fields.size(); ++i) {
        const QString path = QStringLiteral("ctx.fields[%1]").arg(i);
        // A non-object entry sets problem directly and leaves the loop, since no Members exists to
        // report it.
        if (!fields.at(i).isObject()) {
            problem = path + QStringLiteral(": must be an object {\"name\": ..., \"type\": ...}");
            break;
        }
        Members m(fields.at(i).toObject(), path, &problem);
        m.only({"name", "type", "byte_order", "scale", "offset", "skip", "bits"});
        Field f;
        f.name = m.text("name", QString());
        if (m.ok() && !m.has("type"))
            m.fail("type", QStringLiteral("missing; one of %1").arg(type_names.join(", ")));
        // A missing type has already failed just above, so the fallback U8 only lets the loop
        // finish.
        f.type = Type(m.choice("type", U8, type_names));
        f.big_endian = m.big_endian("byte_order", big);
        // Chosen after the type and the byte order are known, so decode reads raw values without
        // asking per field.
        f.read = reader(f.type, f.big_endian);
        f.scale = m.number("scale", 1);
        f.offset = m.number("offset", 0);
        at += m.integer("skip", 0, 0, kMaxLength);
        f.at = at;
        at += type_size(f.type);
        // Bits are read only for an integer type with a non-empty list; any failure here ends the
        // loop below through m.ok().
        if (m.ok() && m.has("bits")) {
            if (!is_integer(f.type))
                m.fail("bits", QStringLiteral("bit fields need an integer type, not %1").arg(type_names[f.type]));
            else if (!m.value("bits").isArray() || m.value("bits").toArray().isEmpty())
                m.fail("bits", QStringLiteral("must be a list of {\"name\", \"from\", \"width\"}"));
            const QJsonArray bits = m.value("bits").toArray();
            // from ranges over the integer's bit positions, and width over what remains from
            // there; for u16 with from 12, the width is at most 4.
            const int width = type_size(f.type) * 8;
            for (int k = 0; m.ok() && k < bits.size(); ++k) {
                const QString bpath = path + QStringLiteral(".bits[%1]").arg(k);
                if (!bits.at(k).isObject()) {
                    problem = bpath + QStringLiteral(": must be an object {\"name\", \"from\", \"width\"}");
                    break;
                }
                Members bm(bits.at(k).toObject(), bpath, &problem);
                bm.only({"name", "from", "width", "scale", "offset"});
                Bits b;
                b.name = bm.text("name", QString());
                b.from = bm.integer("from", 0, 0, width - 1);
                b.width = bm.integer("width", 1, 1, width - b.from);
                b.scale = bm.number("scale", 1);
                b.offset = bm.number("offset", 0);
                f.bits.push_back(b);
            }
        }
        d.fields.push_back(f);
        // Checked after each field, so the message points at the field that first takes the count
        // past kMaxChannels.
        if (m.ok() && d.count_channels() > kMaxChannels)
            m.fail("name", QStringLiteral("more than %1 channels").arg(kMaxChannels));
    }
    d.fields_size = at;

    // Checksum over a range of the frame, stored after the payload.
    const QJsonObject check_object = ctx.object("checksum");
    Members check(check_object, ctx.path("checksum"), &problem);
    check.only({"kind", "preset", "poly", "init", "reflect_in", "reflect_out", "xorout", "from", "to", "byte_order"});
    FrameChecksum &c = d.checksum;
    // The word indices match FrameChecksum::Kind; absent means none.
    c.kind = FrameChecksum::Kind(check.choice("kind", FrameChecksum::None,
                                              {"none", "sum8", "xor8", "crc8", "crc16", "crc32"}));
    const QString preset = check.text("preset", QString());
    if (check.ok() && check.has("preset") && c.kind != FrameChecksum::Crc16)
        check.fail("preset", QStringLiteral("presets are for crc16"));
    if (c.kind == FrameChecksum::Crc16 && !preset.isEmpty()) {
        // A preset sets all five parameters from the tables, in the order of the names, and only
        // the first preset is reflected; giving any of those parameters as well fails.
        const int p = check.choice("preset", 0, {"MODBUS", "CCITT-FALSE", "XMODEM"});
        static const quint32 polys[] = {0x8005, 0x1021, 0x1021};
        static const quint32 inits[] = {0xFFFF, 0xFFFF, 0x0000};
        c.poly = polys[p];
        c.init = inits[p];
        c.reflect_in = c.reflect_out = p == 0;
        c.xorout = 0;
        for (const char *k : {"poly", "init", "reflect_in", "reflect_out", "xorout"})
            if (check.ok() && check.has(k))
                check.fail(k, QStringLiteral("a preset fixes it; leave out the preset for custom parameters"));
    } else if (c.kind == FrameChecksum::Crc32) {
        // IEEE unless given otherwise.
        c.poly = check.unsigned_value("poly", 0x04C11DB7u, 0xFFFFFFFFu);
        c.init = check.unsigned_value("init", 0xFFFFFFFFu, 0xFFFFFFFFu);
        c.reflect_in = check.boolean("reflect_in", true);
        c.reflect_out = check.boolean("reflect_out", true);
        c.xorout = check.unsigned_value("xorout", 0xFFFFFFFFu, 0xFFFFFFFFu);
    } else if (c.kind == FrameChecksum::Crc8 || c.kind == FrameChecksum::Crc16) {
        // CRC-8 and CRC-16 parameters are capped at the width's highest value. The polynomial is
        // required, and reflect_out follows reflect_in unless it is given.
        const quint32 top = c.kind == FrameChecksum::Crc8 ? 0xFFu : 0xFFFFu;
        if (check.ok() && !check.has("poly"))
            check.fail("poly", c.kind == FrameChecksum::Crc8
                                   ? QStringLiteral("missing: a CRC-8 needs its polynomial, such as \"0x07\"")
                                   : QStringLiteral("missing: give a preset (MODBUS, CCITT-FALSE, XMODEM) or the "
                                                    "polynomial, such as \"0x1021\""));
        c.poly = check.unsigned_value("poly", 0, top);
        c.init = check.unsigned_value("init", 0, top);
        c.reflect_in = check.boolean("reflect_in", false);
        c.reflect_out = check.boolean("reflect_out", c.reflect_in);
        c.xorout = check.unsigned_value("xorout", 0, top);
    } else {
        // Sums, XORs and none take no CRC parameters.
        for (const char *k : {"poly", "init", "reflect_in", "reflect_out", "xorout"})
            if (check.ok() && check.has(k))
                check.fail(k, QStringLiteral("only a CRC has it"));
    }
    d.checksum_big_endian = check.big_endian("byte_order", big);
    // By default the range starts after the sync bytes; a to of -1 means up to the checksum.
    d.checksum_from = check.integer("from", d.sync.size(), 0, kMaxLength);
    d.checksum_to = check.integer("to", -1, 0, kMaxLength);
    // The table is built here because the parameters are final at this point.
    c.prepare();
    // Stored so that channels(), called for every decoded frame, only reads a member.
    d.channel_count_ = d.count_channels();

    // Checks that need the whole layout run only when every read succeeded, since after a failure
    // the values may be fallbacks.
    if (problem.isEmpty()) {
        const int least = d.minimum_length();
        // A fixed length of 0, the value when it is absent, takes the layout's minimum. A given
        // length below that fails with the parts summed, for example sync 2 + header 2 + fields 4
        // + checksum 2 + tail 0 = 10.
        if (d.fixed && d.fixed_length == 0)
            d.fixed_length = least;
        else if (d.fixed && d.fixed_length < least)
            length.fail("fixed", QStringLiteral("%1 bytes is shorter than the layout: sync %2 + header %3 + fields "
                                                "%4 + checksum %5 + tail %6 = %7")
                                     .arg(d.fixed_length)
                                     .arg(d.sync.size())
                                     .arg(d.payload_offset - d.sync.size())
                                     .arg(d.fields_size)
                                     .arg(c.size())
                                     .arg(d.tail.size())
                                     .arg(least));
        // A fixed frame longer than max_length raises max_length instead of failing.
        if (d.fixed && d.fixed_length > d.max_length)
            d.max_length = d.fixed_length;
        if (!d.fixed && d.max_length < least)
            ctx.fail("max_length", QStringLiteral("is below the shortest frame, %1 bytes").arg(least));
        if (c.kind != FrameChecksum::None) {
            // The range must lie before the checksum in the shortest frame.
            const int check_at = (d.fixed ? d.fixed_length : least) - d.tail.size() - c.size();
            if (d.checksum_to >= 0 && d.checksum_to > check_at)
                check.fail("to", QStringLiteral("%1 reaches past the checksum, which starts at %2")
                                     .arg(d.checksum_to)
                                     .arg(check_at));
            else if (d.checksum_from > (d.checksum_to >= 0 ? d.checksum_to : check_at))
                check.fail("from", QStringLiteral("%1 lies after the end of the range").arg(d.checksum_from));
        }
    }
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    *this = d;
    return true;
}
