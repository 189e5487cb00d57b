#ifndef FRAMESTREAMS_H
#define FRAMESTREAMS_H

#include <QByteArray>
#include <QtEndian>
#include <cstring>

// Binary frames built the way a device's firmware would, with checks
// computed here bit by bit, apart from any engine's code.
namespace framestreams {

// A CRC in its textbook form: width, polynomial, initial value, reflected
// input and output, final XOR.
inline quint32 crc(const QByteArray &data, int width, quint32 poly, quint32 init, bool refin, bool refout,
                   quint32 xorout)
{
    auto reflect = [](quint32 v, int bits) {
        quint32 r = 0;
        for (int i = 0; i < bits; ++i)
            r |= ((v >> i) & 1u) << (bits - 1 - i);
        return r;
    };
    const quint64 top = quint64(1) << (width - 1);
    const quint64 mask = (quint64(1) << width) - 1;
    quint64 reg = init;
    for (char ch : data) {
        quint32 byte = quint8(ch);
        if (refin)
            byte = reflect(byte, 8);
        reg ^= quint64(byte) << (width - 8);
        for (int k = 0; k < 8; ++k)
            reg = (reg & top) ? ((reg << 1) ^ poly) & mask : (reg << 1) & mask;
    }
    if (refout)
        reg = reflect(quint32(reg), width);
    return quint32((reg ^ xorout) & mask);
}

inline quint16 modbus(const QByteArray &d) { return quint16(crc(d, 16, 0x8005, 0xFFFF, true, true, 0)); }

template <typename T> void put(QByteArray &out, T v, bool big = false)
{
    char b[sizeof(T)];
    if (big)
        qToBigEndian(v, b);
    else
        qToLittleEndian(v, b);
    out.append(b, int(sizeof(T)));
}

// The example IMU frame: AA 55, six int16 LE, CRC-16/MODBUS of them LE.
inline QByteArray imu_frame(const qint16 v[6])
{
    QByteArray body;
    for (int i = 0; i < 6; ++i)
        put<qint16>(body, v[i]);
    QByteArray out("\xAA\x55", 2);
    out += body;
    put<quint16>(out, modbus(body));
    return out;
}

}

#endif
