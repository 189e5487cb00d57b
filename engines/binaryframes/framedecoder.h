#ifndef FRAMEDECODER_H
#define FRAMEDECODER_H

#include <QString>
#include <vector>

#include "framedescription.h"

// Finds the frames of a description in a byte buffer. A frame that fails its
// length, tail or checksum is refused; the search goes on one byte after its
// start, so a false sync inside a payload costs nothing.
class FrameDecoder
{
public:
    enum Reason { LengthTooShort, LengthTooLong, TailMismatch, ChecksumMismatch };
    struct BadFrame {
        int at = 0; // the refused frame's first byte
        Reason reason = ChecksumMismatch;
        quint64 got = 0;
        quint64 want = 0;
    };

    // What the decoder reports; values is filled after good() returns.
    class Sink
    {
    public:
        virtual ~Sink() = default;
        virtual std::vector<float> &good(int start, int end) = 0;
        virtual void bad(const BadFrame &frame) = 0;
    };

    explicit FrameDecoder(const FrameDescription &description) : d_(description) {}

    // Decodes data[0, length). Answers where the search stopped: every byte
    // before it was judged (a good frame or passed over); from it on a frame
    // or a sync may still be arriving.
    int scan(const char *data, int length, Sink &sink) const;

    // "checksum 0x1234, computed 0x5678", "length 3 below ...".
    QString reason(const BadFrame &frame) const;

private:
    int find_sync(const char *data, int from, int length, bool *whole) const;
    void decode(const unsigned char *payload, std::vector<float> &values) const;

    const FrameDescription &d_;
};

#endif
