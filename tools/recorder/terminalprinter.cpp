/*
 * Prints a terminal's text to a stdio stream. On a tty each piece is written and flushed at once,
 * with its escape sequences or stripped of them, and a line piece redraws the current screen line.
 * Elsewhere the text is stripped, held, and written only up to its last newline; finish() writes
 * the rest.
 */
#include "terminalprinter.h"

#include "escapeparser.h"

namespace {

// The text without its sequences; a carriage return, which the view draws
// as a line break, becomes one.
class PlainText : public EscapeParser::Sink
{
public:
    explicit PlainText(QString &out) : out_(out) {}
    void text(const QChar *p, int n) override { out_.append(p, n); }
    // A carriage return becomes a newline too; all other control characters are dropped.
    void control(ushort c) override
    {
        if (c == '\n' || c == '\r')
            out_.append(QLatin1Char('\n'));
    }
    // Colour and style sequences are dropped.
    void sgr(const int *, int) override {}

private:
    QString &out_;
};

QString plain(const QString &text)
{
    QString out;
    PlainText sink(out);
    EscapeParser parser;
    parser.feed(text.constData(), text.size(), sink);
    return out;
}

} // namespace

TerminalPrinter::TerminalPrinter(std::FILE *out, bool tty, bool colour)
    : out_(out), tty_(tty), colour_(colour && tty)
{
}

void TerminalPrinter::put(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out_);
}

void TerminalPrinter::piece(const QString &text, bool line)
{
    if (tty_) {
        QString shown = colour_ ? text : plain(text);
        // A carriage return would overwrite the line on screen, so it is printed as a newline.
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (line)
            shown.prepend(QStringLiteral("\r\x1B[K"));
        put(shown);
        std::fflush(out_);
        return;
    }
    if (line)
        held_ = plain(text);
    else
        held_ += plain(text);
    const int end = held_.lastIndexOf(QLatin1Char('\n'));
    if (end < 0)
        return;
    // Writes through the last newline and keeps the unfinished tail for the next piece or
    // finish().
    put(held_.left(end + 1));
    held_.remove(0, end + 1);
}

void TerminalPrinter::finish()
{
    if (!held_.isEmpty())
        put(held_);
    held_.clear();
    std::fflush(out_);
}
