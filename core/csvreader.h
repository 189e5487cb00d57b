#ifndef CSVREADER_H
#define CSVREADER_H

#include <QByteArray>
#include <QIODevice>
#include <utility>
#include <vector>

// Reads comma-separated files as other programs write them: quoted fields
// (doubled quotes, separators and line breaks inside quotes), a comma,
// semicolon or tab as the separator, a decimal comma beside semicolons or
// tabs, a byte order mark, and LF, CR LF or CR alone as line ends.
class CsvReader
{
public:
    struct Dialect {
        char delimiter = ',';
        bool decimal_comma = false;
    };

    explicit CsvReader(QIODevice *device);

    // Looks at the first lines for the separator that splits them into the
    // same number of fields (more than one), and for decimal commas. Reads
    // ahead but consumes nothing.
    Dialect detect();
    void set_dialect(const Dialect &d) { dialect_ = d; }
    const Dialect &dialect() const { return dialect_; }

    // The next record; false at the end. Empty lines are skipped.
    bool next();
    // The line the current record began on, counted from 1.
    qint64 line() const { return line_; }
    int size() const { return int(spans_.size()); }
    // Field i without its quotes.
    QByteArray text(int i) const;
    // Field i as a number. Empty fields and the usual spellings of a
    // missing value (nan, NaN, -nan, NA, N/A, NULL, #N/A) are NaN with ok
    // true; anything else that is no number is NaN with ok false.
    float number(int i, bool *ok) const;
    // Whether every field is a number or empty.
    bool all_numbers() const;
    // Lines longer than any record could be, skipped whole.
    qint64 overlong_lines() const { return overlong_lines_; }

private:
    bool fill();
    // Parses one record from pos_; false when it needs more bytes.
    bool parse(bool at_end);

    QIODevice *device_;
    Dialect dialect_;
    QByteArray buffer_;
    int pos_ = 0;
    bool eof_ = false;
    bool started_ = false;
    QByteArray record_;                    // the fields' texts, one after the other
    std::vector<std::pair<int, int>> spans_; // each field's start and length in record_
    bool ended_line_ = true; // the last piece parsed ended its line
    bool overlong_ = false;  // inside a line being skipped
    qint64 overlong_lines_ = 0;
    qint64 line_ = 0;
    qint64 next_line_ = 1;
};

#endif
