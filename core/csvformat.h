#ifndef CSVFORMAT_H
#define CSVFORMAT_H

#include <QByteArray>
#include <QStringList>

// How recordings are written: comma-separated, CR LF, one header line of
// names (quoted where they need it, made unique), values that read back as
// the very float stored.
class CsvFormat
{
public:
    // Room format_value needs.
    static constexpr int kValueRoom = 64;

    // Writes v at b: with `decimals` decimals (six when negative) when such
    // a text reads back as v, else the shortest text that does; "nan", "inf", "-inf". Answers
    // the end of the text.
    static char *format_value(char *b, float v, int decimals);
    // A name as a field: quoted (quotes doubled) when it holds a comma, a
    // quote or a line break.
    static QString field(const QString &name);
    // Names made unique in order: a repeated "temp" becomes "temp.2", ...;
    // an empty name stays empty.
    static QStringList unique(const QStringList &names);
    // The header line (UTF-8, without its line end), led by "time" when
    // the rows carry their arrival times.
    static QByteArray header(const QStringList &names, bool time_column);
};

#endif
