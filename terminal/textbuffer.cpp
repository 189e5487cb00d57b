/*
 * Keeps scrollback as two rings of chunks, a text view carrying escape sequences and a hex view,
 * filled from received blocks, sent data and error text. Received bytes are decoded, with a
 * character cut across blocks waiting in pending_, then run through the escape parser. The
 * parser's Sink callbacks on this object track the open line, a held carriage return and the
 * device's rendition, and write into the current text chunk. Own text goes in whole through put(),
 * after which after_own_text closes the line. Each chunk records the sequence it starts in; one
 * mutex guards the state, and the locking setters emit their signals after releasing it.
 */
#include "textbuffer.h"

#include <mutex>
#include <QTime>

namespace {

const QString kReset = QStringLiteral("\x1B[0m");
// Bytes of one character never stay pending beyond this; they are shown
// as hex instead.
const int kMaxPending = 8;

QString colour_of(const QString &k)
{
    return QStringLiteral("\x1B[0;") + k + QLatin1Char('m');
}

// A colour text as the user typed it, kept to what a parameter list holds.
QString parameters_only(const QString &v)
{
    QString out;
    for (QChar c : v)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(';') || c == QLatin1Char(':'))
            out.append(c);
    return out;
}

// The position after the sequence that starts at an escape character in
// s, or -1; the chunks hold only ESC [ parameters m.
int sequence_end(const QString &s, int at)
{
    const int n = s.size();
    // For ESC[1;31m at 0 it returns 7; a second character other than [ or a missing final m gives
    // -1.
    int q = at + 2;
    if (q > n || s.at(at + 1).unicode() != '[')
        return -1;
    while (q < n && s.at(q).unicode() != 'm')
        ++q;
    return q < n ? q + 1 : -1;
}

// Where the last character of s before end that is not part of a
// sequence lies, at floor or later; -1 when there is none.
int last_visible(const QString &s, int end, int floor)
{
    int p = end;
    while (p > floor) {
        const QChar *d = s.constData();
        // Walking back, a run of digits, semicolons and colons ended by m counts as a sequence
        // only when ESC [ precedes it at or after floor; otherwise the m is taken as text. In "ab"
        // followed by ESC[31m, with floor 0 and end 7, the sequence is skipped and 1, the b, is
        // returned.
        if (d[p - 1].unicode() == 'm') {
            int q = p - 2;
            while (q >= floor && ((d[q].unicode() >= '0' && d[q].unicode() <= '9') || d[q].unicode() == ';'
                                  || d[q].unicode() == ':'))
                --q;
            if (q - 1 >= floor && d[q].unicode() == '[' && d[q - 1].unicode() == 0x1B) {
                p = q - 1;
                continue;
            }
        }
        if (d[p - 1].isLowSurrogate() && p - 2 >= floor && d[p - 2].isHighSurrogate())
            return p - 2;
        return p - 1;
    }
    return -1;
}

// The last sequence in s, which sets the whole rendition from there on.
QString last_sequence(const QString &s)
{
    for (int p = s.size() - 1; p >= 0; --p) {
        if (s.at(p).unicode() != 0x1B)
            continue;
        const int e = sequence_end(s, p);
        if (e > 0)
            return s.mid(p, e - p);
    }
    return QString();
}

void append_hex(QString &out, const char *data, int length, bool upper)
{
    static const char kUpper[] = "0123456789ABCDEF";
    static const char kLower[] = "0123456789abcdef";
    const char *digits = upper ? kUpper : kLower;
    if (length <= 0)
        return;
    // n bytes become 3n-1 characters, two digits each with single spaces between, so the string is
    // grown once and filled in place; two bytes give five characters.
    const int start = out.size();
    out.resize(start + length * 3 - 1);
    QChar *p = out.data() + start;
    for (int i = 0; i < length; ++i) {
        const uchar b = uchar(data[i]);
        if (i)
            *p++ = QLatin1Char(' ');
        *p++ = QLatin1Char(digits[b >> 4]);
        *p++ = QLatin1Char(digits[b & 15]);
    }
}

// Appends t; with a stamp, one trailing and then one leading line feed are
// dropped and every other line feed becomes the stamp, so that each line
// starts with its own time header.
void append_lines(QString &out, const QString &t, const QString &stamp, bool keep_cr)
{
    const QChar *p = t.constData();
    int b = 0;
    int e = t.size();
    const bool split = !stamp.isEmpty();
    // With a stamp, a text of line feed, ab, line feed, cd, line feed becomes ab, stamp, cd: the
    // outer line feeds go and the inner one is replaced by the stamp, which carries its own line
    // break.
    if (split) {
        if (e > b && p[e - 1].unicode() == '\n')
            --e;
        if (e > b && p[b].unicode() == '\n')
            ++b;
    }
    int run = b;
    for (int i = b; i < e; ++i) {
        const ushort c = p[i].unicode();
        if (c == '\n' && split) {
            out.append(p + run, i - run);
            out.append(stamp);
            run = i + 1;
        } else if (c == '\r' && !keep_cr) {
            out.append(p + run, i - run);
            run = i + 1;
        }
    }
    out.append(p + run, e - run);
}

} // namespace

int TextBuffer::Ring::slot(int back) const
{
    const int n = int(chunks.size());
    // The double modulo keeps the slot in range when back exceeds index: with 4 chunks, index 1
    // and back 3 it gives 2.
    return ((index - back) % n + n) % n;
}

TextBuffer::TextBuffer(QObject *parent)
    : QObject(parent)
    , encoder_(QStringLiteral("UTF-8"))
    , decoder_(encoder_)
    , ansi_time_(QStringLiteral("1;43"))
    , ansi_rx_(QStringLiteral("0"))
    , ansi_tx_(QStringLiteral("0"))
    , ansi_err_(QStringLiteral("0"))
{
    palette_ = AnsiFormatter::table_palette();
    for (Ring *ring : {&text_, &hex_}) {
        ring->chunks.resize(size_t(list_size_));
        ring->states.resize(size_t(list_size_));
    }
    rebuild_colours();
}

void TextBuffer::rebuild_colours()
{
    // Every derived string is rebuilt from the colour codes: a header is line_break_, time_open_,
    // the time and stamp_tail_[kind], which ends in that kind's colour, and restore_ returns to
    // the received text's colour.
    line_break_ = kReset + QLatin1Char('\n');
    time_open_ = colour_of(ansi_time_) + QLatin1Char('[');
    time_close_ = QLatin1Char(']') + kReset + QLatin1Char(' ');
    stamp_head_ = line_break_ + time_open_;
    const QString *kinds[KindCount] = {&ansi_rx_, &ansi_tx_, &ansi_err_};
    for (int k = 0; k < KindCount; ++k) {
        colour_[k] = colour_of(*kinds[k]);
        stamp_tail_[k] = QLatin1Char(']') + kReset + QLatin1Char(' ') + colour_[k];
    }
    restore_ = kReset + colour_[Rx];
    device_.set_base(ansi_rx_);
}

void TextBuffer::advance(Ring &ring)
{
    // A chunk still at or below max_size_ keeps taking appends; only an oversized one is closed.
    if (ring.chunks[size_t(ring.index)].size() <= max_size_)
        return;
    // A text chunk begins in the colours the one before it ended in; the
    // hex view returns to the received text's colour after every piece.
    QString state;
    if (&ring == &text_) {
        // A chunk with no sequence of its own passes on the state it started with, so a state
        // survives any number of plain chunks.
        state = last_sequence(ring.chunks[size_t(ring.index)]);
        if (state.isEmpty())
            state = ring.states[size_t(ring.index)];
    }
    // The new slot holds the oldest chunk, which is cleared and so dropped.
    ring.index = (ring.index + 1) % list_size_;
    ring.chunks[size_t(ring.index)].clear();
    ring.states[size_t(ring.index)] = state;
    if (&ring == &text_)
        line_head_ = line_text_ = 0;
}

void TextBuffer::advance_both()
{
    advance(text_);
    advance(hex_);
}

void TextBuffer::set_tap(Tap tap)
{
    std::lock_guard<std::mutex> locker(lock_);
    tap_ = std::move(tap);
}

void TextBuffer::put(Ring &ring, const QString &s)
{
    // The tap sees each piece whole, before it is split.
    if (tap_)
        tap_(&ring == &hex_, s, false);
    if (s.size() <= max_size_) {
        ring.chunks[size_t(ring.index)].append(s);
        return;
    }
    // A block longer than a chunk is spread over several, so that no chunk
    // (and no document load) grows much beyond max_size.
    const QChar *p = s.constData();
    int pos = 0;
    for (;;) {
        int take = qMin(s.size() - pos, max_size_);
        // A piece never ends between the halves of a surrogate pair; the extra unit goes into the
        // earlier piece.
        if (pos + take < s.size() && p[pos + take - 1].isHighSurrogate())
            ++take;
        ring.chunks[size_t(ring.index)].append(p + pos, take);
        pos += take;
        if (pos >= s.size())
            break;
        advance(ring);
    }
}

void TextBuffer::write_header(QString &out, Kind kind, int msecs_of_day)
{
    out.append(stamp_head_);
    out.append(stamp_time(msecs_of_day));
    out.append(stamp_tail_[kind]);
}

const QString &TextBuffer::stamp_time(int msecs_of_day)
{
    // The text is cached per millisecond value: 45296789 gives 12:34:56.789.
    if (msecs_of_day != stamp_msecs_) {
        stamp_msecs_ = msecs_of_day;
        const int ms = msecs_of_day % 1000;
        const int s = msecs_of_day / 1000 % 60;
        const int m = msecs_of_day / 60000 % 60;
        const int h = msecs_of_day / 3600000 % 24;
        const char t[12] = {char('0' + h / 10), char('0' + h % 10), ':',
                            char('0' + m / 10), char('0' + m % 10), ':',
                            char('0' + s / 10), char('0' + s % 10), '.',
                            char('0' + ms / 100), char('0' + ms / 10 % 10), char('0' + ms % 10)};
        stamp_time_ = QString::fromLatin1(t, 12);
    }
    return stamp_time_;
}

int TextBuffer::complete_pending(const char *data, int length, QString &completed)
{
    QByteArray probe = pending_;
    pending_.clear();
    updated_ = true;
    int used = 0;
    bool only_partial = false;
    // New bytes are added one at a time, at most four, until the decoder neither holds any back
    // nor flags them invalid; if the second new byte finishes the character, 2 is returned and the
    // rest of data is decoded normally.
    while (used < 4 && used < length) {
        probe.append(data[used++]);
        int held = 0;
        bool invalid = false;
        const QString t = decoder_.decode(probe.constData(), probe.size(), &held, &invalid);
        if (held == 0 && !invalid) {
            completed = t;
            return used;
        }
        only_partial = !invalid;
    }
    // The block ended before the character did: wait for the next one.
    if (used < 4 && only_partial && probe.size() < kMaxPending) {
        pending_ = probe;
        return used;
    }
    // probe.size() - used is the old pending length, so only those bytes are shown in hex, and 0
    // is returned so every new byte is decoded again from the start of data.
    QString fallback = QStringLiteral("[?:");
    append_hex(fallback, probe.constData(), probe.size() - used, false);
    fallback.append(QLatin1Char(']'));
    completed = fallback;
    return 0;
}

void TextBuffer::append_received(const char *data, int length, const QDateTime &time, bool as_text)
{
    if (!data || length <= 0 || !if_show_echo())
        return;
    const bool stamped = if_show_time();
    const int msecs = stamped ? time.time().msecsSinceStartOfDay() : 0;
    std::lock_guard<std::mutex> locker(lock_);
    QString completed;
    int consumed = 0;
    if (!pending_.isEmpty())
        consumed = complete_pending(data, length, completed);
    advance_both();
    stamped_ = stamped;
    msecs_ = msecs;
    QString header;
    if (stamped)
        write_header(header, Rx, msecs);
    // begin_line uses header_ to write the whole prebuilt header at once; it points at this local
    // string only while the parser's callbacks run and is cleared before returning.
    header_ = &header;
    if (!completed.isEmpty())
        parser_.feed(completed.constData(), completed.size(), *this);
    // Stamped, every block begins a line of its own (its one leading line
    // feed is that line's start), but for the rest of a line that a
    // carriage return ended: it rewrites that line.
    if (stamped && !cr_pending_) {
        line_open_ = false;
        // skip_lf_ lasts only until the next text or control character, so only a line feed right
        // at the start of the block is swallowed.
        skip_lf_ = true;
    }

    if (consumed < length) {
        updated_ = true;
        int held = 0;
        const QString t = decoder_.decode(data + consumed, length - consumed, &held);
        // The trailing bytes the decoder holds back as an unfinished character are kept for the
        // next block.
        pending_ = QByteArray(data + length - held, held);
        if (as_text) {
            // Our own text: read apart from the device's stream, which
            // may be inside a sequence.
            EscapeParser own;
            own.feed(t.constData(), t.size(), *this);
            QString out = header;
            append_lines(out, t, header, false);
            put(hex_, out);
        } else {
            parser_.feed(t.constData(), t.size(), *this);
        }
    }
    header_ = nullptr;
    flush_tap();
    if (!as_text) {
        updated_ = true;
        QString out = header;
        // The hex view shows the block's bytes as they arrived, including any held back for the
        // next block.
        append_hex(out, data, length, true);
        out.append(QLatin1Char(' '));
        put(hex_, out);
    }
}

void TextBuffer::flush_tap()
{
    if (tap_ && !tapped_.isEmpty())
        tap_(false, tapped_, false);
    tapped_.clear();
}

void TextBuffer::write(const QChar *p, int n)
{
    // Pieces of one append go to the chunk the append began in, as long as
    // they do not make it much longer than max_size; a single piece longer
    // than a chunk is spread over several.
    QString &chunk = line_chunk();
    if (n <= max_size_ && chunk.size() <= 2 * max_size_) {
        chunk.append(p, n);
        if (tap_)
            tapped_.append(p, n);
        return;
    }
    if (n <= 0)
        return;
    if (chunk.size() > 2 * max_size_)
        advance(text_);
    for (;;) {
        int take = n;
        if (take > max_size_) {
            take = max_size_;
            if (p[take - 1].isHighSurrogate())
                ++take;
        }
        line_chunk().append(p, take);
        if (tap_)
            tapped_.append(p, take);
        p += take;
        n -= take;
        if (n <= 0)
            return;
        advance(text_);
    }
}

void TextBuffer::write_device_state()
{
    if (!device_dirty_)
        return;
    device_dirty_ = false;
    // Several SGR sequences in a row only set the dirty flag; their combined state is written once
    // here, just before something is drawn.
    write(device_.sequence());
}

void TextBuffer::begin_line()
{
    line_open_ = true;
    if (!stamped_)
        return;
    // The prebuilt header ends in the received text's colour, which stands for the device's state
    // only while the device is at base; otherwise the break is written alone and restart_line adds
    // the stamp and the device's own sequence.
    if (header_ && device_.at_base()) {
        write(*header_);
        device_dirty_ = false;
        line_text_ = line_chunk().size();
        // line_head_ points just past the header's line break, where the stamp begins: with a
        // 40-character header, a 5-character break and a chunk of 100 after the write, it is 100 -
        // 35 = 65. qMax holds it at 0 when write has moved the header into a new chunk.
        line_head_ = qMax(0, line_text_ - (header_->size() - line_break_.size()));
        return;
    }
    write(line_break_);
    line_head_ = line_chunk().size();
    restart_line();
}

// Writes the line's time stamp (from line_head_ on) and the device's
// colours after it.
void TextBuffer::restart_line()
{
    if (stamped_) {
        write(time_open_);
        write(stamp_time(msecs_));
        write(time_close_);
    }
    device_dirty_ = false;
    write(device_.sequence());
    // line_head_ marks where the stamp begins and line_text_ where the line's own text begins; a
    // backspace never reaches before line_text_, and a carriage-return rewrite cuts back to
    // line_head_.
    line_text_ = line_chunk().size();
    if (line_head_ > line_text_)
        line_head_ = line_text_;
}

void TextBuffer::end_line()
{
    // With stamps the line break belongs to the next line's head, so ending a line writes nothing;
    // an empty line still gets its stamp through begin_line first.
    if (stamped_ && !line_open_)
        begin_line();
    cr_pending_ = false;
    line_open_ = false;
    if (stamped_)
        return;
    write_device_state();
    write(QStringLiteral("\n"));
    line_head_ = line_text_ = line_chunk().size();
}

void TextBuffer::line_taken_back()
{
    if (!tap_)
        return;
    flush_tap();
    // The tap gets the line from its stamp on, as it now stands, with the flag set, after a
    // backspace or a carriage-return rewrite has changed it.
    tap_(false, line_chunk().mid(line_head_), true);
}

void TextBuffer::after_own_text()
{
    line_open_ = false;
    cr_pending_ = false;
    // Own text is written whole with put(), so the device's next text starts a new line.
    line_head_ = line_text_ = line_chunk().size();
}

void TextBuffer::text(const QChar *p, int n)
{
    skip_lf_ = false;
    // A carriage return takes effect only at the next text: in CR LF, control('\n') comes first
    // and its end_line clears cr_pending_, so the line is ended once and not emptied.
    if (cr_pending_) {
        cr_pending_ = false;
        if (if_cr_new_line()) {
            end_line();
        } else {
            // The line starts afresh: a progress bar shows its last state,
            // stamped with the time of that state.
            line_chunk().truncate(line_head_);
            restart_line();
            line_taken_back();
        }
    }
    if (!line_open_)
        begin_line();
    write_device_state();
    write(p, n);
}

void TextBuffer::control(ushort c)
{
    const bool skip = skip_lf_;
    skip_lf_ = false;
    switch (c) {
    case '\n':
    case 0x0B:
    case 0x0C:
        if (!skip)
            end_line();
        return;
    case '\r':
        // A carriage return on a line not yet begun has nothing to rewrite and is dropped.
        cr_pending_ = line_open_;
        return;
    case '\b': {
        if (cr_pending_ || !line_open_)
            return;
        QString &chunk = line_chunk();
        // Sequences between the last character and the end are stepped over and left in place, so
        // only a visible character goes, a surrogate pair counting as one, and nothing before
        // line_text_ is touched.
        const int at = last_visible(chunk, chunk.size(), line_text_);
        if (at < 0)
            return;
        chunk.remove(at, chunk.at(at).isHighSurrogate() ? 2 : 1);
        line_taken_back();
        return;
    }
    default:
        // Other controls (bell and the like) draw nothing.
        return;
    }
}

void TextBuffer::sgr(const int *codes, int count)
{
    device_.apply(codes, count);
    device_dirty_ = true;
}

void TextBuffer::erase_line()
{
    // Erasing after a carriage return empties the line, as the text after
    // it would.
    if (!cr_pending_ || if_cr_new_line())
        return;
    cr_pending_ = false;
    line_chunk().truncate(line_head_);
    restart_line();
    line_taken_back();
}

void TextBuffer::append_sent(const QByteArray &data, bool as_text)
{
    if (!if_show_tx())
        return;
    const bool stamped = if_show_time();
    const int msecs = stamped ? QTime::currentTime().msecsSinceStartOfDay() : 0;
    std::lock_guard<std::mutex> locker(lock_);
    advance_both();
    // Status lines are UTF-8 whatever the link's encoding.
    const QString t = as_text ? QString::fromUtf8(data) : decoder_.decode_all(data.constData(), data.size());
    QString lead;
    if (stamped)
        write_header(lead, Tx, msecs);
    else
        lead = colour_[Tx] + QLatin1Char('\r');
    // The stamp is the header itself, so every further line of sent text gets its own header.
    const QString &stamp = stamped ? lead : QString();

    QString out = lead;
    if (as_text) {
        // The hex view keeps the sent carriage returns; the text view drops them.
        append_lines(out, t, stamp, true);
    } else {
        append_hex(out, data.constData(), data.size(), true);
        out.append(QLatin1Char(' '));
    }
    out.append(restore_);
    put(hex_, out);

    out = lead;
    append_lines(out, t, stamp, false);
    // The hex ring returns to the received text's colour, while the text ring goes back to the
    // device's current colours, so the device's lines carry on unchanged.
    out.append(device_.sequence());
    put(text_, out);
    after_own_text();
    updated_ = true;
}

void TextBuffer::AppendErrorText(QByteArray text)
{
    const bool stamped = if_show_time();
    const int msecs = stamped ? QTime::currentTime().msecsSinceStartOfDay() : 0;
    const QString t = QString::fromUtf8(text);
    std::lock_guard<std::mutex> locker(lock_);
    advance_both();
    QString out;
    if (stamped)
        write_header(out, Err, msecs);
    else
        out = colour_[Err] + QLatin1Char('\r');
    const QString stamp = stamped ? out : QString();
    append_lines(out, t, stamp, false);
    // One string serves both rings: it is cut back at own before the device's state takes the
    // place of restore_.
    const int own = out.size();
    out.append(restore_);
    put(hex_, out);
    out.truncate(own);
    out.append(device_.sequence());
    put(text_, out);
    after_own_text();
    updated_ = true;
}

void TextBuffer::clear()
{
    std::lock_guard<std::mutex> locker(lock_);
    updated_ = true;
    for (Ring *ring : {&text_, &hex_}) {
        for (QString &chunk : ring->chunks)
            chunk.clear();
        for (QString &state : ring->states)
            state.clear();
        ring->index = 0;
    }
    line_open_ = false;
    cr_pending_ = false;
    line_head_ = line_text_ = 0;
    // Marked dirty so that the first text after clearing states the device's colours in the empty
    // buffer.
    device_dirty_ = true;
}

bool TextBuffer::checkEncoder(QString encoder)
{
    return CharDecoder::exists(encoder);
}

bool TextBuffer::updated()
{
    std::lock_guard<std::mutex> locker(lock_);
    return updated_;
}

void TextBuffer::set_if_show_hex(bool v)
{
    if_show_hex_.store(v, std::memory_order_relaxed);
    emit if_show_hex_changed();
}

QString TextBuffer::encoder()
{
    std::lock_guard<std::mutex> locker(lock_);
    return encoder_;
}

void TextBuffer::set_encoder(const QString &name)
{
    {
        std::lock_guard<std::mutex> locker(lock_);
        encoder_ = name;
        decoder_ = CharDecoder(name);
    }
    // The signal is emitted after the lock is released; std::mutex is not recursive, so a slot
    // that called a getter on this thread would otherwise block forever.
    emit encoder_changed();
}

int TextBuffer::list_size()
{
    std::lock_guard<std::mutex> locker(lock_);
    return list_size_;
}

void TextBuffer::set_list_size(int n)
{
    {
        std::lock_guard<std::mutex> locker(lock_);
        const int size = qMax(n, 2);
        const int keep = qMin(size, list_size_);
        for (Ring *ring : {&text_, &hex_}) {
            // The newest that fit, oldest first.
            std::vector<QString> chunks(static_cast<size_t>(size));
            std::vector<QString> states(static_cast<size_t>(size));
            // Example: 4 chunks with index 1 shrunk to 3 move slots 3, 0 and 1 into 0, 1 and 2,
            // dropping slot 2, the oldest, and index becomes 2.
            for (int i = 0; i < keep; ++i) {
                const int back = keep - 1 - i;
                chunks[size_t(i)] = std::move(ring->chunks[size_t(ring->slot(back))]);
                states[size_t(i)] = std::move(ring->states[size_t(ring->slot(back))]);
            }
            ring->chunks = std::move(chunks);
            ring->states = std::move(states);
            ring->index = keep - 1;
        }
        list_size_ = size;
    }
    emit list_size_changed();
}

int TextBuffer::max_size()
{
    std::lock_guard<std::mutex> locker(lock_);
    return max_size_;
}

void TextBuffer::set_max_size(int n)
{
    {
        std::lock_guard<std::mutex> locker(lock_);
        // The value is clamped, then rounded up past the next multiple of 512: 1000 gives 1024,
        // 1024 gives 1536 and 0 gives 512.
        max_size_ = (qBound(0, n, 200000000) / 512 + 1) * 512;
    }
    emit max_size_changed();
}

QString TextBuffer::ansi_time()
{
    std::lock_guard<std::mutex> locker(lock_);
    return ansi_time_;
}

QString TextBuffer::ansi_tx()
{
    std::lock_guard<std::mutex> locker(lock_);
    return ansi_tx_;
}

QString TextBuffer::ansi_rx()
{
    std::lock_guard<std::mutex> locker(lock_);
    return ansi_rx_;
}

QString TextBuffer::ansi_err()
{
    std::lock_guard<std::mutex> locker(lock_);
    return ansi_err_;
}

void TextBuffer::set_colour(QString &field, const QString &v)
{
    std::lock_guard<std::mutex> locker(lock_);
    // Only digits, semicolons and colons are kept, so the value cannot close the sequence
    // colour_of wraps it in; every derived string is then rebuilt.
    field = parameters_only(v);
    rebuild_colours();
}

void TextBuffer::set_ansi_time(const QString &v)
{
    set_colour(ansi_time_, v);
    emit ansi_time_changed();
}

void TextBuffer::set_ansi_tx(const QString &v)
{
    set_colour(ansi_tx_, v);
    emit ansi_tx_changed();
}

void TextBuffer::set_ansi_rx(const QString &v)
{
    set_colour(ansi_rx_, v);
    {
        // The device's colours start again from the new one.
        std::lock_guard<std::mutex> locker(lock_);
        device_.reset();
        device_dirty_ = true;
    }
    emit ansi_rx_changed();
}

void TextBuffer::set_ansi_err(const QString &v)
{
    set_colour(ansi_err_, v);
    emit ansi_err_changed();
}

QVariantList TextBuffer::ansi_palette()
{
    std::lock_guard<std::mutex> locker(lock_);
    QVariantList out;
    for (const QColor &c : palette_)
        out.append(c);
    return out;
}

void TextBuffer::set_ansi_palette(const QVariantList &colours)
{
    {
        std::lock_guard<std::mutex> locker(lock_);
        const AnsiFormatter::Palette &table = AnsiFormatter::table_palette();
        for (size_t i = 0; i < palette_.size(); ++i) {
            // Missing or invalid entries take the table's colour at the same index.
            const QColor c = int(i) < colours.size() ? colours.at(int(i)).value<QColor>() : QColor();
            palette_[i] = c.isValid() ? c : table[i];
        }
        updated_ = true;
    }
    emit ansi_palette_changed();
}
