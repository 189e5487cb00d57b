/*
 * Scans a byte buffer for the frames of a FrameDescription and turns each accepted frame's payload
 * into float channel values. scan() works in a loop. find_sync locates the next sync. The frame
 * length comes from the fixed length or the length field. Then the tail and the checksum are
 * checked, in that order. Each refusal goes to the Sink's bad() and the search resumes one byte
 * past the refused start. An accepted frame is decoded into the vector that good() returns, and
 * the search continues after its last byte. reason() turns a BadFrame into a message from the same
 * description.
 */
#include "framedecoder.h"

#include <QtEndian>
#include <cstring>

namespace {

// Reads an unsigned integer of size bytes at p in the given byte order; sizes 1, 2 and 4 read that
// many bytes, and any other size reads 8.
quint64 read_unsigned(const unsigned char *p, int size, bool big)
{
    switch (size) {
    case 1:
        return p[0];
    case 2:
        return big ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    case 4:
        return big ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    default:
        return big ? qFromBigEndian<quint64>(p) : qFromLittleEndian<quint64>(p);
    }
}

// Pads to two hex digits per byte before upper-casing, so v = 0x3A with bytes = 2 gives "0x003A".
QString hex(quint64 v, int bytes) { return QStringLiteral("0x") + QString::number(v, 16).rightJustified(bytes * 2, '0').toUpper(); }

}

// Answers the offset of the next sync at or after from, or length when there is none. *whole is
// false when a match is cut off by the buffer's end, so scan stops there and keeps those bytes.
// With no sync bytes, every position is a frame start.
int FrameDecoder::find_sync(const char *data, int from, int length, bool *whole) const
{
    const int n = d_.sync.size();
    *whole = true;
    if (n == 0)
        return from;
    const char *sync = d_.sync.constData();
    // Frames mostly follow each other: look where the last one ended first.
    if (length - from >= n && std::memcmp(data + from, sync, size_t(n)) == 0)
        return from;
    // memchr finds the first sync byte, then only as many sync bytes as remain are compared: with
    // sync AA 55 and only AA left at the end, one byte matches and *whole becomes false.
    const char first = sync[0];
    int i = from;
    while (i < length) {
        const auto *hit = static_cast<const char *>(std::memchr(data + i, first, size_t(length - i)));
        if (!hit)
            return length;
        i = int(hit - data);
        const int seen = std::min(n, length - i);
        if (std::memcmp(data + i, sync, size_t(seen)) == 0) {
            *whole = seen == n;
            return i;
        }
        // A mismatch moves on by one byte only, so a candidate that starts inside a failed one is
        // not skipped.
        ++i;
    }
    return length;
}

int FrameDecoder::scan(const char *data, int length, Sink &sink) const
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    const int check_size = d_.checksum.size();
    const int tail_size = d_.tail.size();
    // The shortest frame the layout allows; a length field whose total falls below it is refused.
    const int least = d_.minimum_length();
    int pos = 0;
    while (pos < length) {
        bool whole = false;
        const int s = find_sync(data, pos, length, &whole);
        // Either no sync remains (s == length) or the last sync is cut off; both answer s, so the
        // caller keeps the bytes from there.
        if (!whole || s >= length)
            return s;
        int frame_length = d_.fixed_length;
        if (!d_.fixed) {
            // The length field itself has not fully arrived; the frame is kept from its sync for
            // the next call.
            if (s + d_.length_offset + d_.length_size > length)
                return s;
            const quint64 n = read_unsigned(bytes + s + d_.length_offset, d_.length_size, d_.length_big_endian);
            qint64 total = qint64(n);
            // Turns the field's count into a whole-frame length. For example, payload_offset 4, a
            // 2-byte checksum, no tail, counts payload and n = 6 give 12. Counts payload+checksum
            // adds only payload_offset and tail, and counts frame takes n as it is.
            if (d_.counts == FrameDescription::CountsPayload)
                total += d_.payload_offset + check_size + tail_size;
            else if (d_.counts == FrameDescription::CountsPayloadChecksum)
                total += d_.payload_offset + tail_size;
            // An out-of-range length means a false sync or a corrupt frame; it is reported with
            // the raw field value and the search resumes one byte later.
            if (total < least || total > d_.max_length) {
                BadFrame b;
                b.at = s;
                b.reason = total < least ? LengthTooShort : LengthTooLong;
                b.got = n;
                sink.bad(b);
                pos = s + 1;
                continue;
            }
            frame_length = int(total);
        }
        // The frame is not all in the buffer yet, so it is kept from its sync.
        if (frame_length > length - s)
            return s;
        const unsigned char *frame = bytes + s;
        // The received tail is packed into got, first byte most significant, for the message; a
        // quint64 keeps only its last 8 bytes.
        if (tail_size && std::memcmp(frame + frame_length - tail_size, d_.tail.constData(), size_t(tail_size)) != 0) {
            BadFrame b;
            b.at = s;
            b.reason = TailMismatch;
            for (int i = frame_length - tail_size; i < frame_length; ++i)
                b.got = b.got << 8 | frame[i];
            sink.bad(b);
            pos = s + 1;
            continue;
        }
        if (check_size) {
            // The checksum sits just before the tail, and the summed range never reaches past its
            // start. For example, frame_length 12, no tail and a 2-byte checksum give check_at 10,
            // so checksum_from 2 sums bytes 2 to 9.
            const int check_at = frame_length - tail_size - check_size;
            const int to = d_.checksum_to >= 0 ? std::min(d_.checksum_to, check_at) : check_at;
            const quint64 stored = read_unsigned(frame + check_at, check_size, d_.checksum_big_endian);
            const quint64 computed = d_.checksum.compute(frame + d_.checksum_from, to - d_.checksum_from);
            if (stored != computed) {
                BadFrame b;
                b.at = s;
                b.reason = ChecksumMismatch;
                b.got = stored;
                b.want = computed;
                sink.bad(b);
                pos = s + 1;
                continue;
            }
        }
        // good() gets the frame's first and last byte offsets, both inclusive, and answers the
        // vector decode fills.
        decode(frame + d_.payload_offset, sink.good(s, s + frame_length - 1));
        pos = s + frame_length;
    }
    return pos;
}

// Writes one float per channel in field order: a plain field gives its read value times scale plus
// offset, and a field with bits gives one channel per Bits entry.
void FrameDecoder::decode(const unsigned char *payload, std::vector<float> &values) const
{
    // Sized once: the record's vector keeps its storage from frame to frame.
    values.resize(size_t(d_.channels()));
    float *out = values.data();
    for (const FrameDescription::Field &f : d_.fields) {
        const unsigned char *p = payload + f.at;
        if (f.bits.empty()) {
            *out++ = float(f.read(p) * f.scale + f.offset);
            continue;
        }
        // Bit fields take an integer's bits as they are.
        const quint64 bits = read_unsigned(p, FrameDescription::type_size(f.type), f.big_endian);
        for (const FrameDescription::Bits &b : f.bits) {
            // A width of 64 takes the full mask, because shifting by 64 would overflow. For
            // example, from 4 and width 3 on 0xB5 give (0xB5 >> 4) & 7 = 3.
            const quint64 mask = b.width >= 64 ? ~quint64(0) : (quint64(1) << b.width) - 1;
            *out++ = float(double((bits >> b.from) & mask) * b.scale + b.offset);
        }
    }
}

// ChecksumMismatch leaves the switch for the message after it, which prints the stored and
// computed values with two hex digits per checksum byte.
QString FrameDecoder::reason(const BadFrame &frame) const
{
    switch (frame.reason) {
    case LengthTooShort:
        return QStringLiteral("length field %1 makes a frame shorter than the layout's %2 bytes")
            .arg(frame.got)
            .arg(d_.minimum_length());
    case LengthTooLong:
        return QStringLiteral("length field %1 makes a frame longer than max_length %2")
            .arg(frame.got)
            .arg(d_.max_length);
    case TailMismatch:
        return QStringLiteral("tail %1 where %2 belongs")
            .arg(hex(frame.got, std::min(d_.tail.size(), 8)))
            .arg(QString::fromLatin1(d_.tail.toHex(' ').toUpper()));
    case ChecksumMismatch:
        break;
    }
    return QStringLiteral("checksum %1 in the frame, %2 computed")
        .arg(hex(frame.got, d_.checksum.size()))
        .arg(hex(frame.want, d_.checksum.size()));
}
