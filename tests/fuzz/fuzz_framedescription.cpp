/*
 * Checked is the sink the decoder calls back: good for each decoded frame, which returns the one
 * row the decoder fills, and bad for each rejected frame. After the scan, the stop position and
 * the width of the last row are checked too.
 */
#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "framedecoder.h"
#include "framedescription.h"

// Any text as a frame description: refused with a message, or taken and
// then used on the same bytes as a stream, inside its bounds.
namespace {

class Checked : public FrameDecoder::Sink
{
public:
    explicit Checked(int length, int channels) : length_(length), channels_(channels) {}
    std::vector<float> &good(int start, int end) override
    {
        // Frames must come forward without overlap: with last_ = 9, any start up to 9 aborts, as
        // does an end past the input.
        if (start <= last_ || end < start || end >= length_)
            abort_with("frame outside the buffer or out of order");
        last_ = end;
        return values_;
    }
    void bad(const FrameDecoder::BadFrame &frame) override
    {
        if (frame.at < 0 || frame.at >= length_)
            abort_with("bad frame outside the buffer");
    }
    void check_values() const
    {
        // This only applies once a good frame has arrived; values_ then holds the last row, which
        // needs one value per channel.
        if (last_ >= 0 && int(values_.size()) != channels_)
            abort_with("row not as wide as the channels");
    }

private:
    [[noreturn]] static void abort_with(const char *what)
    {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
    int length_;
    int channels_;
    int last_ = -1;
    std::vector<float> values_;
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    FrameDescription d;
    QString error;
    if (!d.parse(bytes, &error)) {
        // A refusal with an empty message fails the run too.
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    FrameDecoder decoder(d);
    Checked sink(bytes.size(), d.channels());
    const int stop = decoder.scan(bytes.constData(), bytes.size(), sink);
    // The returned stop position must lie within 0..size.
    if (stop < 0 || stop > bytes.size())
        std::abort();
    sink.check_values();
    return 0;
}
