/*
 * Renders ANSI-coloured text into a QTextDocument: insert_ansi_text drives an EscapeParser over
 * the text, and the Inserter sink gathers printable characters into a run, writing it with the
 * current format whenever a select-graphic-rendition sequence arrives and once more at the end.
 * apply_sgr_code turns each code into changes of a QTextCharFormat, with extended_colour reading
 * the parameters of 38 and 48 from the same iterator.
 */
#include "ansiformatter.h"

#include <QBrush>
#include <QColor>
#include <QFontDatabase>
#include <QTextCursor>
#include <QTextDocument>

#include "escapeparser.h"

namespace {

// Channel levels of the 6x6x6 cube as terminals draw it.
const int kCubeLevel[6] = {0, 95, 135, 175, 215, 255};

// Copies the property from the default format, or clears it when the default has none, so no brush
// of the format's own remains.
void set_brush_like(QTextCharFormat &format, int property, const QTextCharFormat &from)
{
    if (from.hasProperty(property))
        format.setProperty(property, from.property(property));
    else
        format.clearProperty(property);
}

QColor extended_colour(int code, AnsiFormatter::ParamIter &it, AnsiFormatter::ParamIter end,
                       QTextCharFormat &format, const QTextCharFormat &default_format,
                       const AnsiFormatter::Palette &palette, bool *done)
{
    *done = false;
    // Callers ensure it is not at end. Selector 2 takes up to three values clamped to 0..255, so
    // 2;300;0;10 gives (255, 0, 10); fewer than three give an invalid colour.
    const int selector = *it++;
    if (selector == 2) {
        int rgb[3];
        int got = 0;
        while (got < 3 && it != end)
            rgb[got++] = qBound(0, *it++, 255);
        return got == 3 ? QColor(rgb[0], rgb[1], rgb[2], 255) : QColor();
    }
    if (selector != 5 || it == end)
        return QColor();
    const int n = *it++;
    const bool fg = code == 38;
    // Indices 0 to 15 are redone as codes 30 or 40 plus n, or 90 or 100 plus n - 8, so they take
    // their colour from the palette, and done tells the caller to set no brush.
    if (n >= 0 && n <= 7) {
        AnsiFormatter::apply_sgr_code((fg ? 30 : 40) + n, it, end, format, default_format, palette);
        *done = true;
        return QColor();
    }
    if (n >= 8 && n <= 15) {
        AnsiFormatter::apply_sgr_code((fg ? 90 : 100) + (n - 8), it, end, format, default_format, palette);
        *done = true;
        return QColor();
    }
    if (n >= 232 && n <= 255) {
        // Grey ramp: 232 is black, 255 white, and 244 gives 12/23, about 0.52.
        const qreal f = (n - 232) / 23.0;
        return QColor::fromRgbF(f, f, f);
    }
    // Each channel indexes kCubeLevel: n = 196 gives m = 180, so red is level 180 / 36 = 5 (255),
    // green (180 / 6) % 6 = 0 and blue 180 % 6 = 0.
    const int m = n - 16;
    return QColor(kCubeLevel[(m / 36) % 6], kCubeLevel[(m / 6) % 6], kCubeLevel[m % 6]);
}

// Fills a document, one run per format; line ends stay in the run.
class Inserter : public EscapeParser::Sink
{
public:
    Inserter(QTextCursor &cursor, const QTextCharFormat &default_format, const AnsiFormatter::Palette &palette)
        : cursor_(cursor), default_(default_format), palette_(palette)
    {
    }

    void text(const QChar *p, int n) override { run_.append(p, n); }

    void control(ushort c) override
    {
        // CR and LF stay in the run and VT and FF become LF; backspace, though the parser reports
        // it, adds nothing.
        if (c == '\n' || c == '\r')
            run_.append(QChar(c));
        else if (c == 0x0B || c == 0x0C)
            run_.append(QLatin1Char('\n'));
    }

    void sgr(const int *codes, int count) override
    {
        // The pending run is written before the format changes, so it keeps the format in force
        // when it arrived.
        flush();
        // The first sequence starts from the default format, not from the cursor's.
        if (!formatted_) {
            formatted_ = true;
            format_ = default_;
        }
        for (AnsiFormatter::ParamIter it = codes, end = codes + count; it != end;) {
            const int code = *it++;
            AnsiFormatter::apply_sgr_code(code, it, end, format_, default_, palette_);
        }
    }

    void flush()
    {
        if (run_.isEmpty())
            return;
        // Text before the first sequence keeps the cursor's format.
        if (formatted_)
            cursor_.insertText(run_, format_);
        else
            cursor_.insertText(run_);
        run_.clear();
    }

private:
    // The three references point to insert_ansi_text's arguments and locals, which outlive the
    // Inserter.
    QTextCursor &cursor_;
    const QTextCharFormat &default_;
    const AnsiFormatter::Palette &palette_;
    QTextCharFormat format_;
    QString run_;
    bool formatted_ = false;
};

} // namespace

const AnsiFormatter::Palette &AnsiFormatter::table_palette()
{
    static const Palette table = {QColor(Qt::black),    QColor(Qt::darkRed),     QColor(Qt::darkGreen),
                                  QColor(Qt::darkYellow), QColor(Qt::darkBlue),  QColor(Qt::darkMagenta),
                                  QColor(Qt::darkCyan), QColor(Qt::lightGray),   QColor(Qt::darkGray),
                                  QColor(Qt::red),      QColor(Qt::green),       QColor(Qt::yellow),
                                  QColor(Qt::blue),     QColor(Qt::magenta),     QColor(Qt::cyan),
                                  QColor(Qt::white)};
    return table;
}

void AnsiFormatter::apply_sgr_code(int code, ParamIter &it, ParamIter end, QTextCharFormat &format,
                                   const QTextCharFormat &default_format, const Palette &palette)
{
    switch (code) {
    case 0:
        format = default_format;
        return;
    case 1:
    case 5:
        format.setFontWeight(75);
        return;
    case 2:
        format.setFontWeight(25);
        return;
    case 3:
        format.setFontItalic(true);
        return;
    case 4:
        format.setFontUnderline(true);
        return;
    case 6:
        format.setFontWeight(87);
        return;
    case 7:
    case 27: {
        // Codes 7 and 27 both swap the two brushes, so a second swap undoes the first.
        const QBrush fg = format.foreground();
        format.setForeground(format.background());
        format.setBackground(fg);
        return;
    }
    case 8:
        // Without a ground of its own the text takes the view's.
        format.setForeground(format.background().style() != Qt::NoBrush ? format.background()
                                                                        : QBrush(Qt::transparent));
        return;
    case 9:
        format.setFontStrikeOut(true);
        return;
    case 10:
        format.setFont(default_format.font());
        return;
    case 21:
    case 22:
    case 25:
        format.setFontWeight(50);
        return;
    case 23:
        format.setFontItalic(false);
        return;
    case 24:
        format.setFontUnderline(false);
        return;
    case 29:
        // Ends crossed-out text as well; otherwise only a full reset could.
        format.setFontUnderline(false);
        format.setFontStrikeOut(false);
        return;
    case 28:
        set_brush_like(format, QTextFormat::ForegroundBrush, default_format);
        set_brush_like(format, QTextFormat::BackgroundBrush, default_format);
        return;
    case 39:
        set_brush_like(format, QTextFormat::ForegroundBrush, default_format);
        return;
    case 49:
        set_brush_like(format, QTextFormat::BackgroundBrush, default_format);
        return;
    case 38:
    case 48: {
        if (it == end)
            return;
        bool done = false;
        const QColor c = extended_colour(code, it, end, format, default_format, palette, &done);
        if (done)
            return;
        if (code == 38)
            format.setForeground(QBrush(c, Qt::SolidPattern));
        else
            format.setBackground(QBrush(c, Qt::SolidPattern));
        return;
    }
    default:
        break;
    }
    // Codes 11 to 19 pick the family's style at index code - 11 when the family has that many
    // styles; otherwise the font stays.
    if (code >= 11 && code <= 19) {
        const QFont font = format.font();
        const QString family = font.family();
        QFontDatabase db;
        const QStringList styles = db.styles(family);
        if (code - 11 < styles.size())
            format.setFont(db.font(family, styles.at(code - 11), font.pointSize()));
    } else if (code >= 30 && code <= 37) {
        // A weight above normal picks the bright entry: 1;31 gives palette[9], but 31;1 keeps
        // palette[1], since the colour is chosen when 31 is read.
        format.setForeground(QBrush(palette[size_t(code - 30 + (format.fontWeight() > 50 ? 8 : 0))]));
    } else if (code >= 40 && code <= 47) {
        format.setBackground(QBrush(palette[size_t(code - 40 + 8)]));
    } else if (code >= 90 && code <= 97) {
        format.setForeground(QBrush(palette[size_t(code - 90 + 8)]));
    } else if (code >= 100 && code <= 107) {
        format.setBackground(QBrush(palette[size_t(code - 100 + 8)]));
    }
}

void AnsiFormatter::insert_ansi_text(QTextDocument *document, const QString &text,
                                     const QTextCharFormat &default_format, bool at_start, const Palette &palette)
{
    if (!document)
        return;
    QTextCursor cursor(document);
    if (at_start)
        cursor.movePosition(QTextCursor::Start);
    // One edit block makes the whole insertion a single undo step.
    cursor.beginEditBlock();
    Inserter inserter(cursor, default_format, palette);
    // A fresh parser per call, so a sequence split across two calls is not joined.
    EscapeParser parser;
    parser.feed(text.constData(), text.size(), inserter);
    inserter.flush();
    cursor.setCharFormat(default_format);
    cursor.endEditBlock();
}
