/*
 * Moves the buffer's rings into the view's document and sets how much text stays shown. Each
 * method copies what it needs (chunks, palette) under lock_ and touches a document only after the
 * lock is released. text() shows the two newest chunks, cut to max_size_, and each later
 * all_text() adds one older chunk.
 */
#include "textbuffer.h"

#include <mutex>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

#include "ansiformatter.h"

namespace {

const QString kReset = QStringLiteral("\x1B[0m");

// The last max characters of s, drawn as they were: the sequence in force
// at the cut is kept in front (every sequence in a chunk sets the whole
// rendition), and neither a sequence nor a surrogate pair is cut in half.
QString tail_of(const QString &s, int max)
{
    // Example: s = ESC "[31mabcdef" (11 characters), max 3: start is 8, the scan finds ESC at 0
    // and its 'm' at 4, so e is 5, before start, and the result is ESC "[31m" + "def".
    int start = s.size() - max;
    if (start <= 0)
        return s;
    // A low surrogate here is the second half of a pair; skipping it drops the whole pair, so the
    // tail can be one character under max.
    if (s.at(start).isLowSurrogate())
        ++start;
    for (int p = start - 1; p >= 0; --p) {
        if (s.at(p).unicode() != 0x1B)
            continue;
        int e = p + 1;
        while (e < s.size() && s.at(e).unicode() != 'm')
            ++e;
        ++e;
        // The sequence straddles the cut, so the tail starts at it and runs a few characters over
        // max.
        if (e >= start)
            return s.mid(p);
        return s.mid(p, e - p) + s.mid(start);
    }
    return s.mid(start);
}

} // namespace

QTextDocument *TextBuffer::document() const
{
    return doc_ ? doc_->textDocument() : nullptr;
}

void TextBuffer::set_doc(QQuickTextDocument *doc)
{
    doc_ = doc;
    // The format at the document's start is the base that insert_ansi_text draws on.
    if (QTextDocument *d = document())
        default_format_ = QTextCursor(d).charFormat();
}

QString TextBuffer::text()
{
    QString s;
    AnsiFormatter::Palette palette;
    {
        std::lock_guard<std::mutex> locker(lock_);
        // Back to one loaded chunk, so the next all_text() brings chunk 2.
        loaded_ = 1;
        updated_ = false;
        const Ring &ring = shown_ring();
        // state_at(1) sets the rendition in force where chunk 1 begins, so the joined text draws
        // as it was recorded.
        s = tail_of(ring.state_at(1) + ring.at(1) + ring.at(0), max_size_);
        s.prepend(colour_[Rx]);
        // Copied so the document is drawn outside the lock with this moment's palette.
        palette = palette_;
    }
    if (QTextDocument *d = document()) {
        d->clear();
        AnsiFormatter::insert_ansi_text(d, s, default_format_, true, palette);
    }
    return QString();
}

bool TextBuffer::all_text()
{
    QTextDocument *d = document();
    if (!d)
        return false;
    QString s;
    bool rebuild = false;
    AnsiFormatter::Palette palette;
    {
        std::lock_guard<std::mutex> locker(lock_);
        // Returns false once no older chunk is left to load.
        if (loaded_ >= list_size_ - 1)
            return false;
        updated_ = false;
        ++loaded_;
        const Ring &ring = shown_ring();
        s = colour_[Rx] + ring.state_at(loaded_) + ring.at(loaded_);
        // The first call after text() redraws chunks 2 to 0 whole, replacing the tail that text()
        // cut to max_size_.
        rebuild = loaded_ == 2;
        if (rebuild)
            s += ring.at(1) + ring.at(0);
        palette = palette_;
    }
    if (rebuild)
        d->clear();
    AnsiFormatter::insert_ansi_text(d, s, default_format_, true, palette);
    return true;
}

void TextBuffer::aysnc_scrollbar_size(float value)
{
    int n = max_size();
    if (value < 1) {
        QTextDocument *d = document();
        if (!d)
            return;
        n = d->characterCount();
    }
    const float visible = float(n) * value;
    // Also false for NaN, so a bad value changes nothing.
    if (!(visible >= 0.0f))
        return;
    int size;
    // The cap keeps 2 * int(visible) within int; 200000512 is what the formula gives there.
    if (visible >= 100000000.0f) {
        size = 200000512;
    } else {
        const int a = 2 * int(visible);
        // Within 20% of twice the visible amount nothing changes. Example: n 5120, value 0.25:
        // visible 1280, a 2560; 5120 exceeds 3072, so size becomes (5 + 1) * 512 = 3072.
        if (!(n > 1.2 * a || n < 0.8 * a))
            return;
        size = (a / 512 + 1) * 512;
    }
    {
        std::lock_guard<std::mutex> locker(lock_);
        max_size_ = size;
    }
    emit max_size_changed();
}

void TextBuffer::setTextTermFormatting(QQuickTextDocument *doc, QString text)
{
    QTextDocument *d = doc ? doc->textDocument() : nullptr;
    if (!d)
        return;
    // The code appears twice: once as text, where the doubled backslash keeps ESC out, and once
    // applied to the sample, ended by kReset.
    const QString preview = tr("Ansi转义码: ") + QStringLiteral("\n\n\\x1B[") + text
        + QStringLiteral("|-CONTENT-|\n--------------\n\x1B[") + text + QStringLiteral("m|-CONTENT-|")
        + kReset + QLatin1Char(' ');
    AnsiFormatter::Palette palette;
    {
        std::lock_guard<std::mutex> locker(lock_);
        palette = palette_;
    }
    d->clear();
    AnsiFormatter::insert_ansi_text(d, preview, default_format_, false, palette);
}
