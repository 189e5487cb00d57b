#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ansiformatter.h"
#include "textbuffer.h"

// Random bytes as a device would send them: through the text buffer in
// reads whose size comes from the first byte, and through the formatter
// both as the buffer recorded them and as they came. No escape character
// may reach the document.
namespace {
TextBuffer *buffer = nullptr;
QString recorded;

void check(const QString &text)
{
    QTextDocument doc;
    AnsiFormatter::insert_ansi_text(&doc, text, QTextCharFormat(), true);
    const QString shown = doc.toPlainText();
    if (shown.contains(QChar(0x1B)) || shown.contains(QChar(0x9B))) {
        std::fprintf(stderr, "an escape sequence reached the document\n");
        std::abort();
    }
}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QGuiApplication app(*argc, *argv);
    buffer = new TextBuffer;
    buffer->set_tap([](bool hex, const QString &piece, bool line) {
        if (hex)
            return;
        if (line) {
            const int start = recorded.lastIndexOf(QLatin1Char('\n')) + 1;
            recorded.truncate(start);
        }
        recorded += piece;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int chunk = 1 + data[0] % 64;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const int length = int(size - 1);
    buffer->set_if_show_time(data[0] & 64);
    buffer->set_if_cr_new_line(data[0] & 128);
    buffer->set_encoder(data[0] & 1 ? QStringLiteral("ISO-8859-1") : QStringLiteral("UTF-8"));
    recorded.clear();
    const QDateTime now = QDateTime::currentDateTime();
    for (int at = 0; at < length; at += chunk)
        buffer->append_received(bytes + at, std::min(chunk, length - at), now, false);
    check(recorded);
    check(QString::fromLatin1(bytes, length));
    check(QString::fromUtf8(bytes, length));
    buffer->clear();
    return 0;
}
