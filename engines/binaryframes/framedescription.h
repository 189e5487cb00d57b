#ifndef FRAMEDESCRIPTION_H
#define FRAMEDESCRIPTION_H

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "framechecksum.h"

// A binary frame as a device sends it, read from a frame description:
// sync bytes, a fixed length or a length field, typed fields laid out in
// order after the header, a checksum over a byte range, an optional tail.
// A frame is: sync | header | payload (the fields) | checksum | tail.
class FrameDescription
{
public:
    enum Type { U8, I8, U16, I16, U32, I32, U64, I64, F32, F64 };
    enum Counts { CountsFrame, CountsPayload, CountsPayloadChecksum };

    // Bits of an integer field, a channel of their own.
    struct Bits {
        QString name;
        int from = 0;
        int width = 1;
        double scale = 1;
        double offset = 0;
    };
    struct Field {
        QString name;
        Type type = U8;
        bool big_endian = false;
        double scale = 1;
        double offset = 0;
        int at = 0; // from the payload's start, skips included
        std::vector<Bits> bits; // when set, the bits are the channels
        // The raw value, read as type and byte order say; chosen once here
        // so that decoding a frame does not ask per field.
        double (*read)(const unsigned char *) = nullptr;
    };

    static constexpr int kMaxSync = 8;
    static constexpr int kMaxChannels = 1024;
    static constexpr int kMaxLength = 1 << 20;

    QByteArray sync;
    QByteArray tail;
    bool fixed = true;
    int fixed_length = 0; // whole frame
    int length_offset = 0;
    int length_size = 1;
    bool length_big_endian = false;
    Counts counts = CountsPayload;
    int payload_offset = 0;
    int fields_size = 0; // payload bytes the fields need
    std::vector<Field> fields;
    FrameChecksum checksum;
    int checksum_from = 0;
    int checksum_to = -1; // -1: up to the checksum
    bool checksum_big_endian = false;
    int max_length = 4096;

    // Parses a description in its file envelope {"type":"frame",
    // "vnumber":100,"ctx":{...}}. On failure answers false with a message
    // naming the member and what is wrong, and leaves this unchanged.
    bool parse(const QByteArray &json, QString *error);

    int channels() const { return channel_count_; }
    QStringList channel_names() const;
    // The shortest frame the layout allows.
    int minimum_length() const { return payload_offset + fields_size + checksum.size() + tail.size(); }
    static int type_size(Type t);
    static double (*reader(Type t, bool big_endian))(const unsigned char *);

private:
    int count_channels() const;
    int channel_count_ = 0;
};

#endif
