#include <QObject>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "../enginerecords.h"
#include "../messageends.h"
#include "../textnumber.h"

namespace {

constexpr int kMaxLine = 1 << 20;   // longest line waited for
constexpr size_t kMaxFields = 1024; // wider lines are text
constexpr size_t kMaxLabels = 1024; // labels beyond these make the line text
constexpr int kMaxUnit = 16;        // "°C", "%", "mV", "rpm" ...

constexpr float kGap = std::numeric_limits<float>::quiet_NaN();

inline bool is_line_end(char c) { return c == '\n' || c == '\r'; }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (static_cast<unsigned char>(c) >= 0x80);
}

// One field of a line: an optional label and its value text.
struct Field {
    const char *label_b = nullptr, *label_e = nullptr;
    const char *value_b = nullptr, *value_e = nullptr;
    bool has_label() const { return label_b != label_e; }
};

// "0x1F", "-0x10": integers in hex.
bool parse_hex(const char *b, const char *e, float &out)
{
    bool minus = false;
    if (b < e && (*b == '+' || *b == '-'))
        minus = *b++ == '-';
    if (e - b < 3 || b[0] != '0' || (b[1] != 'x' && b[1] != 'X'))
        return false;
    uint64_t v = 0;
    for (const char *p = b + 2; p < e; ++p) {
        int d;
        if (is_digit(*p))
            d = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            d = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            d = *p - 'A' + 10;
        else
            return false;
        if (v >> 60)
            return false;
        v = v * 16 + uint64_t(d);
    }
    out = minus ? -float(v) : float(v);
    return true;
}

// A value: a number, hex integer, or a number followed by a unit ("21.5°C",
// "40%", "3.3V"); an empty value is a gap.
bool parse_value(const char *b, const char *e, float &out)
{
    if (b == e) {
        out = kGap;
        return true;
    }
    if (parse_hex(b, e, out))
        return true;
    const char *p = textnumber::scan_decimal(b, e, out);
    if (p == b)
        return false;
    if (p == e)
        return true;
    // A unit: no digit, sign, point or label mark in it, so "1.2.3",
    // "12:30" and "v1.2" stay text.
    if (e - p > kMaxUnit)
        return false;
    for (const char *q = p; q < e; ++q) {
        const char c = *q;
        if (is_digit(c) || c == '.' || c == '+' || c == '-' || c == ':' || c == '=' || c == '"' || c == '\'')
            return false;
    }
    return true;
}

// A column name of a header line: a word, not a number.
bool is_name(const char *b, const char *e)
{
    if (b == e || !is_letter(*b))
        return false;
    float v;
    if (textnumber::scan_decimal(b, e, v) != b) // "nan", "inf"
        return false;
    for (const char *p = b; p < e; ++p) {
        const char c = *p;
        if (!(is_letter(c) || is_digit(c) || c == '.' || c == '-' || c == '/' || c == '(' || c == ')' || c == '%'
              || c == '[' || c == ']'))
            return false;
    }
    return true;
}

}

// Text as firmware prints it: one frame per line; numbers separated by
// commas, semicolons, tabs or spaces, each optionally labelled ("temp:21.5",
// "hum=40") and followed by a unit. Labels keep their channel; a header line
// names the columns; any other line is text.
class TextValues : public QObject,
                   public DataEngineInterface,
                   public DataEngineNamesInterface,
                   public DataEngineMessageInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DataEngineInterface_iid FILE "TextValues.json")
    Q_INTERFACES(DataEngineInterface DataEngineNamesInterface DataEngineMessageInterface)
public:
    void message_ends_at(int offset) override { message_ends_.add(offset); }
    void forget_message_ends() override { message_ends_.clear(); }

    void process(const char *data, int length) override
    {
        records_.begin();
        int pos = 0;
        while (pos < length) {
            const int window = std::min(length - pos, kMaxLine);
            const char *b = data + pos;
            const char *lim = b + window;
            const char *p = b;
            while (p < lim && !is_line_end(*p))
                ++p;
            int line_end = int(p - data);
            int end; // the frame's last byte
            const int message_end = message_ends_.next_after(pos, length);
            if (message_end > 0 && message_end <= line_end) {
                line_end = message_end;
                end = message_end - 1;
            } else if (p < lim) {
                // The line end and the run of line ends after it (CR LF,
                // LF CR, CR CR LF, blank lines) belong to this frame.
                const int stop = message_end > 0 ? std::min(length, message_end) : length;
                end = line_end;
                while (end + 1 < stop && is_line_end(data[end + 1]))
                    ++end;
            } else {
                if (window < kMaxLine)
                    break; // the rest of the line has not arrived yet
                records_.add(pos, pos + kMaxLine - 1, 0, false);
                header_.clear();
                pos += kMaxLine;
                continue;
            }
            Frame &f = records_.add(pos, end, 0, false);
            decode_line(b, data + line_end, f);
            pos = end + 1;
        }
        message_ends_.consumed(*this);
    }

private:
    void decode_line(const char *b, const char *e, Frame &f)
    {
        // A byte order mark is no part of the first field.
        if (e - b >= 3 && std::memcmp(b, "\xEF\xBB\xBF", 3) == 0)
            b += 3;
        if (!split(b, e)) {
            header_.clear();
            return;
        }
        bool labelled = false;
        bool numbers = true;
        bool names = true;
        bool any_number = false;
        for (const Field &fd : fields_) {
            labelled = labelled || fd.has_label();
            float v;
            if (!parse_value(fd.value_b, fd.value_e, v)) {
                numbers = false;
            } else if (fd.value_b != fd.value_e) {
                any_number = true;
            }
            names = names && !fd.has_label() && is_name(fd.value_b, fd.value_e);
        }
        if (!numbers || !any_number) {
            // Maybe a header: it names the columns if the next line is a row
            // of as many unlabelled values.
            header_.clear();
            if (names)
                for (const Field &fd : fields_)
                    header_.emplace_back(fd.value_b, fd.value_e);
            return;
        }
        if (labelled)
            labelled_row(f);
        else
            positional_row(f);
        header_.clear();
        f.wave = true;
    }

    // Splits [b, e) into fields_; false when there is no field or too many.
    // Commas and semicolons separate, with blanks (spaces, tabs) around them;
    // otherwise runs of blanks do, each tab beyond the first an empty field.
    bool split(const char *b, const char *e)
    {
        fields_.clear();
        const char *p = b;
        auto skip_blanks = [&]() {
            while (p < e && textnumber::is_blank(*p))
                ++p;
        };
        auto token = [&]() {
            const char *s = p;
            while (p < e && !textnumber::is_blank(*p) && *p != ',' && *p != ';')
                ++p;
            return s;
        };
        skip_blanks();
        while (p < e) {
            if (fields_.size() >= kMaxFields)
                return false;
            Field fd;
            if (*p == ',' || *p == ';') {
                fd.value_b = fd.value_e = p; // an empty field: a gap
                fields_.push_back(fd);
                ++p;
                skip_blanks();
                continue;
            }
            const char *s = token();
            const char *t = p;
            const char *mark = s;
            while (mark < t && *mark != ':' && *mark != '=')
                ++mark;
            if (mark < t && mark > s) {
                // "label:value", or "label:" with the value after blanks
                fd.label_b = s;
                fd.label_e = mark;
                if (mark + 1 < t) {
                    fd.value_b = mark + 1;
                    fd.value_e = t;
                } else {
                    skip_blanks();
                    fd.value_b = token();
                    fd.value_e = p;
                }
            } else {
                const char *before = p;
                skip_blanks();
                if (p < e && (*p == ':' || *p == '=')) {
                    // "label : value", "label = value"
                    fd.label_b = s;
                    fd.label_e = t;
                    ++p;
                    skip_blanks();
                    fd.value_b = token();
                    fd.value_e = p;
                } else {
                    p = before;
                    fd.value_b = s;
                    fd.value_e = t;
                }
            }
            fields_.push_back(fd);
            int tabs = 0;
            while (p < e && textnumber::is_blank(*p))
                tabs += *p++ == '\t';
            if (p == e)
                break; // a trailing separator adds no field
            if (*p == ',' || *p == ';') {
                ++p;
                skip_blanks();
                if (p == e)
                    break;
                continue;
            }
            for (int k = 1; k < tabs && fields_.size() < kMaxFields; ++k) {
                Field gap;
                gap.value_b = gap.value_e = p;
                fields_.push_back(gap);
            }
        }
        return !fields_.empty();
    }

    // Unlabelled values are columns; a header just before names them.
    void positional_row(Frame &f)
    {
        if (!header_.empty() && header_.size() == fields_.size()) {
            QStringList names;
            for (const std::string &h : header_)
                names.append(QString::fromUtf8(h.data(), int(h.size())));
            keys_.clear();
            if (names != channel_names) {
                channel_names = names;
                ++names_revision;
            }
        }
        f.values.resize(fields_.size());
        for (size_t i = 0; i < fields_.size(); ++i)
            parse_value(fields_[i].value_b, fields_[i].value_e, f.values[i]);
    }

    // Labelled values keep the channel their label got when first seen;
    // labels the line omits are gaps. Unlabelled values among them are
    // keyed by their place in the line.
    void labelled_row(Frame &f)
    {
        if (keys_.empty() && !channel_names.isEmpty()) {
            // The columns of a header give way to labels.
            channel_names.clear();
            ++names_revision;
        }
        f.values.assign(keys_.size(), kGap);
        int column = 0;
        size_t guess = 0;
        for (const Field &fd : fields_) {
            std::string_view key;
            char place[16];
            if (fd.has_label()) {
                key = std::string_view(fd.label_b, size_t(fd.label_e - fd.label_b));
            } else {
                // Keys of unlabelled values start with a byte no label has.
                const int n = std::snprintf(place, sizeof place, "%c%d", '\x01', column);
                key = std::string_view(place, size_t(n));
            }
            ++column;
            // Devices print their labels in the same order every line.
            size_t k = guess < keys_.size() && keys_[guess] == key ? guess : find_key(key);
            if (k == keys_.size()) {
                if (keys_.size() >= kMaxLabels)
                    continue;
                keys_.emplace_back(key);
                channel_names.append(fd.has_label() ? QString::fromUtf8(key.data(), int(key.size())) : QString());
                ++names_revision;
                f.values.push_back(kGap);
            }
            parse_value(fd.value_b, fd.value_e, f.values[k]);
            guess = k + 1;
        }
    }

    size_t find_key(std::string_view key) const
    {
        for (size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] == key)
                return i;
        return keys_.size();
    }

    EngineRecords records_{this};
    MessageEnds message_ends_;
    std::vector<Field> fields_;
    std::vector<std::string> header_; // names of the last line, if it was all names
    std::vector<std::string> keys_;   // the labelled channels, in order
};

#include "textvalues.moc"
