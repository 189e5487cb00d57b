/*
 * Produces the CSV text of recordings: number fields, header names and the header line.
 * format_value prefers the shortest text from to_chars that reads back as the float and pads it
 * with zeros to the channel's decimals. When that text has an exponent, it tries fixed notation
 * and keeps it only if it parses back to the identical float bits. header prepends "time" when
 * asked, makes the names unique, quotes each one as needed and joins them with commas.
 */
#include "csvformat.h"

#include <QSet>
#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstring>

char *CsvFormat::format_value(char *b, float v, int decimals)
{
    char *e = b + kValueRoom;
    if (std::isnan(v)) {
        std::memcpy(b, "nan", 3);
        return b + 3;
    }
    if (std::isinf(v)) {
        const char *text = v < 0 ? "-inf" : "inf";
        const size_t n = std::strlen(text);
        std::memcpy(b, text, n);
        return b + n;
    }
    // Negative decimals mean six, and any count above 40 is capped at 40. When fixed text still
    // does not fit, to_chars reports an error below and the shortest text is kept.
    const int digits = decimals < 0 ? 6 : std::min(decimals, 40);
    // The shortest text that reads back as v; with no more decimals than
    // the channel's, it is written with them (zeros added).
    const auto shortest = std::to_chars(b, e, v);
    const char *point = nullptr;
    bool exponent = false;
    for (const char *p = b; p < shortest.ptr; ++p) {
        point = *p == '.' ? p : point;
        exponent = exponent || *p == 'e';
    }
    if (!exponent) {
        const int decimals_now = point ? int(shortest.ptr - point - 1) : 0;
        // Extra decimals are kept, never rounded off: 0.125 with 2 decimals stays "0.125". Missing
        // ones are padded: 1.5 with 3 gives "1.500", and 2 with 2 gives "2.00".
        if (decimals_now > digits)
            return shortest.ptr;
        char *end = shortest.ptr;
        if (!point && digits > 0)
            *end++ = '.';
        for (int k = decimals_now; k < digits; ++k)
            *end++ = '0';
        return end;
    }
    // An exponent: fixed notation may still read back (a large whole number).
    char fixed[kValueRoom];
    // For example, 1e10f is "1e+10" at its shortest, and its fixed text "10000000000.000000" reads
    // back the same, so the fixed text is written. For 1e-7f the fixed text "0.000000" reads back
    // as 0, so "1e-07" stays.
    const auto r = std::to_chars(fixed, fixed + sizeof fixed, double(v), std::chars_format::fixed, digits);
    if (r.ec == std::errc()) {
        float back = 0.0f;
        const auto parsed = std::from_chars(fixed, r.ptr, back);
        // Comparing bits means only the very float stored is accepted.
        if (parsed.ec == std::errc() && std::memcmp(&back, &v, sizeof v) == 0) {
            std::memcpy(b, fixed, size_t(r.ptr - fixed));
            return b + (r.ptr - fixed);
        }
    }
    return shortest.ptr;
}

QString CsvFormat::field(const QString &name)
{
    if (!name.contains(QLatin1Char(',')) && !name.contains(QLatin1Char('"')) && !name.contains(QLatin1Char('\n'))
        && !name.contains(QLatin1Char('\r')))
        return name;
    QString quoted = name;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QStringList CsvFormat::unique(const QStringList &names)
{
    // taken holds every original name, so a generated name never takes one that appears later. For
    // example, [temp, temp, temp.2] gives [temp, temp.3, temp.2].
    QSet<QString> taken;
    for (const QString &n : names)
        taken.insert(n);
    QSet<QString> seen;
    QStringList out;
    for (const QString &n : names) {
        QString name = n;
        // Empty names are never renamed, so several unnamed columns all stay empty.
        if (!name.isEmpty() && seen.contains(name)) {
            for (int k = 2;; ++k) {
                const QString candidate = n + QLatin1Char('.') + QString::number(k);
                if (!taken.contains(candidate) && !seen.contains(candidate)) {
                    name = candidate;
                    break;
                }
            }
        }
        seen.insert(name);
        out.append(name);
    }
    return out;
}

QByteArray CsvFormat::header(const QStringList &names, bool time_column)
{
    // A channel named "time" beside the time column becomes "time.2".
    QStringList all = names;
    if (time_column)
        all.prepend(QStringLiteral("time"));
    QStringList fields;
    for (const QString &n : unique(all))
        fields.append(field(n));
    return fields.join(QLatin1Char(',')).toUtf8();
}
