#ifndef FRAMECHECKSUM_H
#define FRAMECHECKSUM_H

#include <QtGlobal>
#include <array>

// The check a frame carries: none, an 8-bit sum or XOR, or a CRC of 8, 16
// or 32 bits with any polynomial, initial value, reflection and final XOR.
// CRCs run table-driven, a byte a step.
class FrameChecksum
{
public:
    enum Kind { None, Sum8, Xor8, Crc8, Crc16, Crc32 };

    Kind kind = None;
    quint32 poly = 0;
    quint32 init = 0;
    bool reflect_in = false;
    bool reflect_out = false;
    quint32 xorout = 0;

    // Bytes the check value takes in the frame.
    int size() const;
    int bits() const { return size() * 8; }
    // Builds the table; call after setting the parameters.
    void prepare();
    quint32 compute(const unsigned char *data, int length) const;

private:
    std::array<quint32, 256> table_ = {};
    // Set by prepare(): the register's first value (mirrored when the input
    // is), whether the result is mirrored at the end, and the width's mask.
    quint32 start_ = 0;
    bool flip_ = false;
    quint32 mask_ = 0;
};

#endif
