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
    {
        // A negative count stands for the default six digits.
        const int digits = decimals < 0 ? 6 : std::min(decimals, 40);
        const auto r = std::to_chars(b, e, double(v), std::chars_format::fixed, digits);
        if (r.ec == std::errc()) {
            float back = 0.0f;
            const auto p = std::from_chars(b, r.ptr, back);
            if (p.ec == std::errc() && std::memcmp(&back, &v, sizeof v) == 0)
                return r.ptr;
        }
    }
    // The shortest text that reads back as v, fixed or with an exponent.
    return std::to_chars(b, e, v).ptr;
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
    QSet<QString> taken;
    for (const QString &n : names)
        taken.insert(n);
    QSet<QString> seen;
    QStringList out;
    for (const QString &n : names) {
        QString name = n;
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
