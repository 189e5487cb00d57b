/*
 * Streams CSV records from a QIODevice through a byte buffer that is read in 1 MiB blocks. fill()
 * drops consumed bytes, appends the next block and, on the first fill, skips a leading three-byte
 * mark. detect() reads up to 64 KiB ahead to choose the separator and the decimal comma without
 * consuming anything. parse() cuts one record at pos_ into record_ and spans_, or answers false
 * when it needs more bytes. next() drives fill and parse, skips empty lines and the pieces of
 * overlong lines, and keeps the line numbers that text() and number() callers rely on.
 */
#include "csvreader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {
// Each read asks for 1 MiB. next() refills when less than half a block is left unread.
constexpr int kBlock = 1 << 20;
// A record longer than this (an unclosed quote, a file that is no CSV) is
// cut at its next line end.
constexpr int kMaxRecord = 4 << 20;
constexpr float kMissing = std::numeric_limits<float>::quiet_NaN();

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool missing_word(const char *b, const char *e)
{
    static const char *const words[] = {"nan", "-nan", "na", "n/a", "null", "#n/a", "none", "-"};
    const size_t n = size_t(e - b);
    for (const char *w : words) {
        if (std::strlen(w) != n)
            continue;
        size_t i = 0;
        // OR-ing with 0x20 folds ASCII upper-case letters to lower case, so "NaN", "NULL" and
        // "N/A" match.
        while (i < n && (b[i] | 0x20) == (w[i] | 0x20))
            ++i;
        if (i == n)
            return true;
    }
    return false;
}
}

CsvReader::CsvReader(QIODevice *device)
    : device_(device)
{
}

bool CsvReader::fill()
{
    if (eof_)
        return false;
    // Consumed bytes are removed before reading, so the buffer grows only by unread data.
    if (pos_ > 0) {
        buffer_.remove(0, pos_);
        pos_ = 0;
    }
    const int old = buffer_.size();
    buffer_.resize(old + kBlock);
    const qint64 n = device_->read(buffer_.data() + old, kBlock);
    // A read error (-1) counts as zero bytes and, like 0, marks the end.
    buffer_.resize(old + int(std::max<qint64>(n, 0)));
    if (n <= 0)
        eof_ = true;
    // The mark check waits until three bytes are buffered or the end is reached, so a file shorter
    // than three bytes is simply started.
    if (!started_ && buffer_.size() >= 3) {
        started_ = true;
        if (std::memcmp(buffer_.constData(), "\xEF\xBB\xBF", 3) == 0)
            pos_ = 3;
    } else if (!started_ && eof_) {
        started_ = true;
    }
    return n > 0;
}

CsvReader::Dialect CsvReader::detect()
{
    // fill moves pos_ only past the leading mark, so detection consumes no record bytes.
    while (!eof_ && buffer_.size() - pos_ < 64 * 1024)
        fill();
    const QByteArray sample = buffer_.mid(pos_, 64 * 1024);
    Dialect best;
    int best_fields = 1;
    for (char d : {',', ';', '\t'}) {
        // Fields per line, quotes respected, over the first 20 lines.
        std::vector<int> counts;
        int fields = 1;
        bool quoted = false;
        bool any = false;
        // A quote flips the quoted state without checking for doubling. A doubled quote flips it
        // twice and leaves it unchanged.
        for (int i = 0; i < sample.size() && counts.size() < 20; ++i) {
            const char c = sample[i];
            if (c == '"') {
                quoted = !quoted;
            } else if (!quoted && c == d) {
                ++fields;
            } else if (!quoted && (c == '\n' || c == '\r')) {
                // A CR LF pair ends only one line, because the LF arrives with any false and
                // pushes no second count.
                if (any)
                    counts.push_back(fields);
                fields = 1;
                any = false;
                continue;
            }
            any = true;
        }
        if (any && counts.size() < 20)
            counts.push_back(fields);
        if (counts.empty())
            continue;
        bool same = true;
        for (int c : counts)
            same = same && c == counts.front();
        // The header may lack the index column's name: judge by the rows.
        if (!same && counts.size() > 2) {
            same = true;
            for (size_t k = 1; k < counts.size(); ++k)
                same = same && counts[k] == counts[1];
        }
        const int n = counts.size() > 1 ? counts[1] : counts.front();
        // A separator must give at least 2 fields to win, or the comma stays. Ties go to the
        // earlier one in the order comma, semicolon, tab.
        if (same && n > best_fields) {
            best_fields = n;
            best.delimiter = d;
        }
    }
    // Beside semicolons or tabs a comma between digits is a decimal point.
    if (best.delimiter != ',') {
        for (int i = 1; i + 1 < sample.size(); ++i) {
            if (sample[i] == ',' && sample[i - 1] >= '0' && sample[i - 1] <= '9' && sample[i + 1] >= '0'
                && sample[i + 1] <= '9') {
                best.decimal_comma = true;
                break;
            }
        }
    }
    dialect_ = best;
    return best;
}

bool CsvReader::parse(bool at_end)
{
    record_.clear();
    spans_.clear();
    const char *data = buffer_.constData();
    const int size = buffer_.size();
    const char d = dialect_.delimiter;
    int i = pos_;
    int lines = 0;
    // With more than kMaxRecord bytes buffered, a quote no longer opens a quoted field, so an
    // unclosed quote cannot swallow the rest of the file.
    const bool cut = size - pos_ > kMaxRecord; // give up on quotes
    for (;;) {
        // One field from i.
        const int start = record_.size();
        if (i < size && data[i] == '"' && !cut) {
            ++i;
            for (;;) {
                if (i >= size)
                    return false;
                const char c = data[i];
                if (c == '"') {
                    // A quote as the last buffered byte may be the first of a doubled pair, so
                    // more bytes are awaited unless this is the end.
                    if (i + 1 >= size && !at_end)
                        return false;
                    if (i + 1 < size && data[i + 1] == '"') {
                        record_ += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // Line breaks inside quotes are counted so that next_line_ stays right. A CR LF
                // pair counts once, at its LF.
                if (c == '\n' || (c == '\r' && !(i + 1 < size && data[i + 1] == '\n')))
                    ++lines;
                record_ += c;
                ++i;
            }
            // Text after the closing quote belongs to the field.
            while (i < size && data[i] != d && data[i] != '\n' && data[i] != '\r')
                record_ += data[i++];
        } else {
            const int b = i;
            while (i < size && data[i] != d && data[i] != '\n' && data[i] != '\r')
                ++i;
            record_.append(data + b, i - b);
        }
        spans_.emplace_back(start, record_.size() - start);
        // Without more bytes the record is awaited. When it is cut, the piece is returned with
        // ended_line_ false, and next() drops it.
        if (i >= size) {
            if (!at_end && !cut)
                return false;
            // A line longer than any record: a piece of it.
            if (cut && !at_end) {
                pos_ = i;
                ended_line_ = false;
                return true;
            }
            break;
        }
        if (data[i] == d) {
            ++i;
            continue;
        }
        // A line end: LF, CR LF or CR alone.
        if (data[i] == '\r') {
            // A CR as the last buffered byte waits for the next byte to tell CR LF from a lone CR.
            if (i + 1 >= size && !at_end)
                return false;
            if (i + 1 < size && data[i + 1] == '\n')
                ++i;
        }
        ++i;
        break;
    }
    pos_ = i;
    ended_line_ = true;
    line_ = next_line_;
    next_line_ += lines + 1;
    return true;
}

bool CsvReader::next()
{
    for (;;) {
        // Refills before parsing whenever less than half a block is unread, so most records parse
        // on the first try.
        if (!started_ || (buffer_.size() - pos_ < kBlock / 2 && !eof_))
            fill();
        if (pos_ >= buffer_.size() && eof_)
            return false;
        // Each failed parse adds a block. At the end, parse runs once more with at_end true to
        // take the last record without its line end.
        while (!parse(eof_)) {
            if (!fill() && eof_) {
                if (!parse(true))
                    return false;
                break;
            }
        }
        // The end of a line that was too long, and empty lines, are no
        // records.
        if (!ended_line_) {
            // overlong_lines_ counts each long line once, at its first piece. overlong_ then stays
            // set, and the piece that finally ends the line is dropped as well.
            if (!overlong_)
                ++overlong_lines_;
            overlong_ = true;
            continue;
        }
        if (overlong_) {
            overlong_ = false;
            continue;
        }
        // A record of one empty field is an empty line.
        if (spans_.size() == 1 && spans_.front().second == 0)
            continue;
        return true;
    }
}

QByteArray CsvReader::text(int i) const
{
    if (i < 0 || i >= size())
        return QByteArray();
    return record_.mid(spans_[size_t(i)].first, spans_[size_t(i)].second);
}

float CsvReader::number(int i, bool *ok) const
{
    *ok = true;
    if (i < 0 || i >= size())
        return kMissing;
    const char *b = record_.constData() + spans_[size_t(i)].first;
    const char *e = b + spans_[size_t(i)].second;
    while (b < e && is_blank(*b))
        ++b;
    while (e > b && is_blank(e[-1]))
        --e;
    if (b == e || missing_word(b, e))
        return kMissing;
    char local[64];
    // Decimal commas are replaced in a local copy, and only for fields shorter than 64 bytes.
    // Longer fields are parsed as they are.
    if (dialect_.decimal_comma && e - b < int(sizeof local)) {
        std::memcpy(local, b, size_t(e - b));
        for (char *p = local; p < local + (e - b); ++p)
            if (*p == ',')
                *p = '.';
        e = local + (e - b);
        b = local;
    }
    // from_chars takes no leading '+', so one is dropped unless a '-' follows. "+-1" stays as it
    // is and is refused.
    if (*b == '+' && e - b > 1 && b[1] != '-')
        ++b;
    float v = 0.0f;
    const auto r = std::from_chars(b, e, v);
    if (r.ptr != e) {
        *ok = false;
        return kMissing;
    }
    // For example, "1e-50" is read as a double by strtod and becomes 0 as a float.
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond float: its infinity, or zero for what is too small.
        const double big = std::strtod(std::string(b, e).c_str(), nullptr);
        return float(big);
    }
    if (r.ec != std::errc()) {
        *ok = false;
        return kMissing;
    }
    return v;
}

// Empty fields and missing-value words pass, because number() reports them with ok true.
bool CsvReader::all_numbers() const
{
    for (int i = 0; i < size(); ++i) {
        bool ok = false;
        number(i, &ok);
        if (!ok)
            return false;
    }
    return true;
}
