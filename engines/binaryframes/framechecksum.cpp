/*
 * Computes frame checksums: an 8-bit sum, an 8-bit xor, or a table-driven CRC of 8, 16 or 32 bits
 * with its own polynomial, init, reflection and xorout. For CRC kinds, prepare must run after the
 * parameters are set and before compute, because it builds the table, start value and mask.
 */
#include "framechecksum.h"

namespace {

quint32 reflect(quint32 v, int bits)
{
    quint32 out = 0;
    for (int i = 0; i < bits; ++i)
        if (v & (1u << i))
            out |= 1u << (bits - 1 - i);
    return out;
}

// Shifting 1u by 32 is undefined, so the full width is spelled out.
quint32 mask(int bits) { return bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1; }

}

int FrameChecksum::size() const
{
    switch (kind) {
    case None:
        return 0;
    case Sum8:
    case Xor8:
    case Crc8:
        return 1;
    case Crc16:
        return 2;
    case Crc32:
        return 4;
    }
    return 0;
}

void FrameChecksum::prepare()
{
    if (kind != Crc8 && kind != Crc16 && kind != Crc32)
        return;
    const int w = bits();
    const quint32 m = mask(w);
    mask_ = m;
    start_ = reflect_in ? reflect(init & m, w) : init & m;
    // When input and output reflection differ, compute mirrors the final register once.
    flip_ = reflect_in != reflect_out;
    for (quint32 i = 0; i < 256; ++i) {
        quint32 r;
        if (reflect_in) {
            // Least significant bit first, with the mirrored polynomial.
            const quint32 rp = reflect(poly & m, w);
            r = i;
            for (int k = 0; k < 8; ++k)
                r = (r & 1) ? (r >> 1) ^ rp : r >> 1;
        } else {
            // The index byte is moved to the register's top; for an 8-bit CRC the shift is zero.
            r = i << (w - 8);
            const quint32 top = 1u << (w - 1);
            for (int k = 0; k < 8; ++k)
                r = (r & top) ? ((r << 1) ^ poly) & m : (r << 1) & m;
        }
        table_[i] = r;
    }
}

quint32 FrameChecksum::compute(const unsigned char *data, int length) const
{
    switch (kind) {
    case None:
        return 0;
    case Sum8: {
        quint32 s = 0;
        for (int i = 0; i < length; ++i)
            s += data[i];
        // Sum kept modulo 256: 0xFF and 0x02 give 0x101, so 0x01.
        return s & 0xFF;
    }
    case Xor8: {
        quint32 x = 0;
        for (int i = 0; i < length; ++i)
            x ^= data[i];
        return x;
    }
    default:
        break;
    }
    quint32 crc = start_;
    if (reflect_in) {
        for (int i = 0; i < length; ++i)
            crc = (crc >> 8) ^ table_[(crc ^ data[i]) & 0xFF];
    } else {
        const int shift = bits() - 8;
        for (int i = 0; i < length; ++i)
            crc = ((crc << 8) & mask_) ^ table_[((crc >> shift) ^ data[i]) & 0xFF];
    }
    if (flip_)
        crc = reflect(crc, bits());
    return (crc ^ xorout) & mask_;
}
