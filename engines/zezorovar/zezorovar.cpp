/*
 * Splits a byte stream into frames: each text line of comma-separated numbers becomes a frame
 * whose float values mark it as a wave, and an "image:" header line with the raw payload after it
 * becomes one frame whose bytes fill the picture slot of its id. Message ends given through
 * message_ends_at close lines just as LFs do. process starts at offset 0 of each buffer it gets
 * and stops at the first line or picture not yet complete.
 */
#include <QObject>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "../enginerecords.h"
#include "../messageends.h"
#include "../textnumber.h"

namespace {

// A line still lacking an LF after 1 MiB is cut into a frame of exactly that length, without
// values.
constexpr int kMaxLine = 1 << 20;        // longest line waited for
constexpr int kMaxImage = 16 << 20;      // largest picture payload
constexpr int kMaxImageId = 63;
constexpr int kMaxFormat = 34;
constexpr size_t kMaxValues = 1024;      // wider rows are shown as text

using textnumber::is_blank;

// Trims blanks, then from_chars must take every remaining byte: " 12 " gives 12, while "", "1 2",
// "+5" or a value overflowing long long fail.
bool parse_int(const char *b, const char *e, long long &out)
{
    while (b < e && is_blank(*b))
        ++b;
    while (e > b && is_blank(e[-1]))
        --e;
    if (b == e)
        return false;
    const auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

struct ImageHeader {
    int id, size, width, height, format;
};

// "image:ID,SIZE,WIDTH,HEIGHT,FORMAT" (the line without its end).
bool parse_image_header(const char *b, const char *e, ImageHeader &h)
{
    static const char tag[] = "image:";
    if (e - b < 6 || std::memcmp(b, tag, 6) != 0)
        return false;
    b += 6;
    long long v[5];
    // Four fields end at commas and the fifth runs to the line end: "image:3,100,10,10,1" gives id
    // 3, size 100, width 10, height 10, format 1.
    for (int i = 0; i < 5; ++i) {
        const char *comma = i < 4 ? static_cast<const char *>(std::memchr(b, ',', size_t(e - b))) : e;
        if (!comma || !parse_int(b, comma, v[i]))
            return false;
        b = comma + 1;
    }
    // Any field out of range rejects the header, and the line is then read as a value row.
    if (v[0] < 0 || v[0] > kMaxImageId || v[1] < 0 || v[1] > kMaxImage || v[4] < 0 || v[4] > kMaxFormat
        || v[2] < 0 || v[2] > INT32_MAX || v[3] < 0 || v[3] > INT32_MAX)
        return false;
    h = {int(v[0]), int(v[1]), int(v[2]), int(v[3]), int(v[4])};
    return true;
}

}

// Text lines of comma-separated numbers, with pictures announced by an
// "image:" header line.
class ZezoRovar : public QObject, public DataEngineInterface, public DataEngineMessageInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DataEngineInterface_iid FILE "ZezoRovar.json")
    Q_INTERFACES(DataEngineInterface DataEngineMessageInterface)
public:
    void message_ends_at(int offset) override { message_ends_.add(offset); }
    void forget_message_ends() override { message_ends_.clear(); }

    void process(const char *data, int length) override
    {
        records_.begin();
        int pos = 0;
        while (pos < length) {
            const int window = std::min(length - pos, kMaxLine);
            const auto *lf = static_cast<const char *>(std::memchr(data + pos, '\n', size_t(window)));
            // A message that ends without a line end is a whole line.
            const int message_end = message_ends_.next_after(pos, length);
            int line_end;
            int end; // the frame's last byte: the LF, or the message's last byte
            // A message end at or before the next LF closes the frame there: with a message ending
            // at 10 and an LF at 15, the frame is bytes 0 to 9.
            if (message_end > 0 && (!lf || message_end <= int(lf - data))) {
                line_end = message_end;
                end = message_end - 1;
            } else if (lf) {
                line_end = int(lf - data);
                end = line_end;
            } else {
                if (window < kMaxLine)
                    break; // the rest of the line has not arrived yet
                records_.add(pos, pos + kMaxLine - 1, 0, false);
                pos += kMaxLine;
                continue;
            }
            const char *b = data + pos;
            const char *e = data + line_end;
            if (e > b && e[-1] == '\r')
                --e;

            ImageHeader h;
            if (parse_image_header(b, e, h)) {
                // The payload begins after the header's last byte, so a header ending at 19 with
                // size 100 needs a buffer of at least 120 bytes.
                if (qint64(end) + 1 + h.size > length)
                    break; // wait for the whole picture
                Image &img = records_.image(h.id);
                img.data.resize(h.size);
                if (h.size)
                    std::memcpy(img.data.data(), data + end + 1, size_t(h.size));
                img.size = h.size;
                img.width = h.width;
                img.height = h.height;
                img.format = h.format;
                records_.add(pos, end + h.size, h.size, false);
                pos = end + h.size + 1;
                continue;
            }

            Frame &f = records_.add(pos, end, 0, false);
            // A failed parse may already have appended some values, so the row is emptied.
            if (parse_values(b, e, f.values))
                f.wave = true;
            else
                f.values.clear();
            pos = end + 1;
        }
        message_ends_.consumed(*this);
    }

private:
    // "prefix:v1,...,vn" or "v1,...,vn".
    static bool parse_values(const char *b, const char *e, std::vector<float> &values)
    {
        // The prefix ends at the first colon anywhere in the line: "temp:1.5,2" yields 1.5 and 2,
        // and a line that is only a prefix fails.
        if (const auto *colon = static_cast<const char *>(std::memchr(b, ':', size_t(e - b))))
            b = colon + 1;
        if (b == e)
            return false;
        for (;;) {
            const auto *comma = static_cast<const char *>(std::memchr(b, ',', size_t(e - b)));
            const char *field_end = comma ? comma : e;
            float v;
            if (!textnumber::parse_decimal(b, field_end, v) || values.size() >= kMaxValues)
                return false;
            values.push_back(v);
            if (!comma)
                return true;
            b = comma + 1;
        }
    }

    EngineRecords records_{this};
    MessageEnds message_ends_;
};

#include "zezorovar.moc"
