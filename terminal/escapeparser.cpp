/*
 * Splits text into printable runs, line-related controls and the SGR and erase-line CSI sequences,
 * passing each to a Sink; every other escape sequence, control string and C0 or C1 control is
 * consumed. State lives in the parser between feed calls, so a sequence split across two chunks is
 * finished in the next. Ground text and CSI parameters are scanned in loops inside feed, and every
 * other character of a sequence goes through step; parameter characters stay raw until end_csi
 * turns them into codes with sgr_codes.
 */
#include "escapeparser.h"

#include <climits>

namespace {

const ushort kEsc = 0x1B;
const ushort kCan = 0x18;
const ushort kSub = 0x1A;
const ushort kBel = 0x07;
const ushort kDel = 0x7F;

// An unterminated string ends after this many characters, and what follows
// shows as text again.
const int kMaxString = 4096;

bool shown(ushort c)
{
    // The unsigned subtraction wraps below 0x20, so one compare accepts 0x20 to 0x7E, while DEL
    // gives 0x5F and fails; tab and characters from 0xA0 up are shown too.
    return c - 0x20u < 0x5Fu || c >= 0xA0 || c == '\t';
}

// Controls a sink hears of; the others draw nothing.
bool significant(ushort c)
{
    return c == '\n' || c == '\r' || c == '\b' || c == 0x0B || c == 0x0C;
}

// What the text around it goes on through: controls that draw nothing and
// C1 codes that begin nothing.
bool dropped(ushort c)
{
    // Tab also counts as dropped here, but feed tests shown first, so it stays in the text.
    if (c < 0x20)
        return c != kEsc && !significant(c);
    if (c == kDel)
        return true;
    // C1 codes are dropped except DCS, SOS, CSI, OSC, PM and APC, which begin sequences; a lone ST
    // is dropped.
    return c >= 0x80 && c <= 0x9F && c != 0x90 && c != 0x98 && c != 0x9B && c != 0x9D && c != 0x9E && c != 0x9F;
}

// Digits only: "38" gives 38, while empty text, any other character or a value above INT_MAX gives
// 0.
int number(const ushort *b, const ushort *e)
{
    long long v = 0;
    for (const ushort *p = b; p != e; ++p) {
        const ushort c = *p;
        if (c < '0' || c > '9')
            return 0;
        v = v * 10 + (c - '0');
        if (v > INT_MAX)
            return 0;
    }
    return int(v);
}

} // namespace

void EscapeParser::reset()
{
    state_ = Ground;
    param_count_ = 0;
}

void EscapeParser::begin(State s)
{
    state_ = s;
    if (s == Csi) {
        param_count_ = 0;
        csi_plain_ = true;
        csi_overlong_ = false;
    } else if (s == Osc || s == String) {
        string_length_ = 0;
    }
}

void EscapeParser::feed(const QChar *p, int n, Sink &sink)
{
    int i = 0;
    while (i < n) {
        if (state_ == Csi) {
            // Parameters in a tight loop: colours come by the dozen a line.
            while (i < n) {
                const ushort c = p[i].unicode();
                if (c < 0x30 || c > 0x3F)
                    break;
                // A character from '<' to '?' after the first marks the sequence non-plain; in the
                // first position it is a private marker, which end_csi checks.
                if (c >= '<' && param_count_ > 0)
                    csi_plain_ = false;
                if (param_count_ < kMaxParams)
                    params_[param_count_++] = c;
                else
                    csi_overlong_ = true;
                ++i;
            }
            if (i >= n)
                break;
        }
        if (state_ != Ground) {
            // A character step refuses ends the sequence and is read again as ground text, since i
            // does not advance.
            if (step(p[i].unicode(), sink))
                ++i;
            else
                state_ = Ground;
            continue;
        }
        const int run = i;
        while (i < n && shown(p[i].unicode()))
            ++i;
        // On a dropped control the run is copied into scratch_, skipping every dropped character
        // until an ESC, C1 introducer or significant control: "ab", 0x01, "cd", LF goes out as
        // text "abcd" and then LF.
        if (i < n && dropped(p[i].unicode())) {
            // Text with controls in it that draw nothing goes out as one run.
            scratch_.resize(n - run);
            QChar *out = scratch_.data();
            for (int k = run; k < i; ++k)
                *out++ = p[k];
            for (; i < n; ++i) {
                const ushort c = p[i].unicode();
                if (shown(c))
                    *out++ = p[i];
                else if (!dropped(c))
                    break;
            }
            sink.text(scratch_.constData(), int(out - scratch_.constData()));
        } else if (i > run) {
            sink.text(p + run, i - run);
        }
        if (i >= n)
            break;
        const ushort c = p[i++].unicode();
        if (c == kEsc)
            begin(Escape);
        else if (c == 0x9B)
            begin(Csi);
        else if (c == 0x9D)
            begin(Osc);
        else if (c == 0x90 || c == 0x98 || c == 0x9E || c == 0x9F)
            begin(String);
        else if (significant(c))
            sink.control(c);
    }
}

bool EscapeParser::step(ushort c, Sink &sink)
{
    if (c == kCan || c == kSub) {
        state_ = Ground;
        return true;
    }
    switch (state_) {
    // Inside an escape, C0 controls are still carried out, and a character from 0x80 up is refused
    // and read again in ground.
    case Escape:
        if (c == '[')
            begin(Csi);
        else if (c == ']')
            begin(Osc);
        else if (c == 'P' || c == 'X' || c == '^' || c == '_')
            begin(String);
        else if (c >= 0x20 && c <= 0x2F)
            state_ = EscapeIntermediate;
        else if (c >= 0x30 && c <= 0x7E)
            state_ = Ground;
        else if (c == kEsc || c == kDel)
            ; // a new escape replaces this one; DEL is ignored
        else if (c < 0x20)
            control(c, sink);
        else
            return false;
        return true;
    case EscapeIntermediate:
        if (c >= 0x30 && c <= 0x7E)
            state_ = Ground;
        else if (c == kEsc)
            begin(Escape);
        else if (c < 0x20)
            control(c, sink);
        else if (c >= 0x80)
            return false;
        return true;
    case Csi:
        if (c >= 0x40 && c <= 0x7E) {
            end_csi(c, sink);
            state_ = Ground;
        } else if (c >= 0x30 && c <= 0x3F) {
            if ((c >= '<' && c <= '?') && param_count_ > 0)
                csi_plain_ = false;
            if (param_count_ < kMaxParams)
                params_[param_count_++] = c;
            else
                csi_overlong_ = true;
        } else if (c >= 0x20 && c <= 0x2F) {
            // Intermediate characters keep the sequence running but make end_csi ignore it.
            csi_plain_ = false;
        } else if (c == kEsc) {
            begin(Escape);
        } else if (c < 0x20) {
            control(c, sink);
        } else if (c != kDel) {
            return false;
        }
        return true;
    case Osc:
    case String:
        if (c == kEsc)
            state_ = state_ == Osc ? OscEscape : StringEscape;
        else if (c == kBel && state_ == Osc)
            state_ = Ground;
        else if (c == 0x9C)
            state_ = Ground;
        else if (++string_length_ > kMaxString)
            return false;
        return true;
    case OscEscape:
    case StringEscape:
        // ESC followed by a backslash is the string terminator; any other character after ESC
        // starts a new escape and is stepped again in it, so ESC [ inside a string begins a CSI.
        if (c == '\\') {
            state_ = Ground;
            return true;
        }
        // Any other escape ends the string and begins anew.
        begin(Escape);
        return step(c, sink);
    case Ground:
        break;
    }
    return false;
}

void EscapeParser::control(ushort c, Sink &sink)
{
    if (significant(c))
        sink.control(c);
}

void EscapeParser::end_csi(ushort final, Sink &sink)
{
    // A leading '<' to '?' marks a private sequence, dropped like a non-plain or overlong one.
    const bool private_marker = param_count_ > 0 && params_[0] >= '<';
    if (!csi_plain_ || private_marker || csi_overlong_)
        return;
    // With no parameters sgr_codes still yields the single code 0, so ESC [ m resets the format.
    if (final == 'm') {
        const int count = sgr_codes(params_, params_ + param_count_, codes_);
        sink.sgr(codes_, count);
    } else if (final == 'K') {
        sink.erase_line();
    }
}

int EscapeParser::sgr_codes(const ushort *p, const ushort *end, int *out)
{
    int count = 0;
    auto append = [&](int v) { out[count++] = v; };
    // Each ';' separated group; its ':' parts are sub-parameters (no
    // known form has more than six).
    const int kMaxParts = 8;
    const ushort *cuts[kMaxParts];
    for (const ushort *g = p;;) {
        const ushort *ge = g;
        while (ge != end && *ge != ';')
            ++ge;
        int parts = 0;
        cuts[parts++] = g;
        for (const ushort *q = g; q != ge; ++q)
            if (*q == ':' && parts < kMaxParts)
                cuts[parts++] = q + 1;
        auto part = [&](int k) {
            const ushort *b = cuts[k];
            const ushort *e = k + 1 < parts ? cuts[k + 1] - 1 : ge;
            // Only the digits up to a further ':' (beyond the kept parts).
            const ushort *stop = b;
            while (stop != e && *stop != ':')
                ++stop;
            return number(b, stop);
        };
        const int head = part(0);
        if (parts == 1) {
            append(head);
        } else if (head == 38 || head == 48) {
            const int selector = part(1);
            append(head);
            append(selector);
            if (selector == 5 && parts > 2) {
                append(part(2));
            } else if (selector == 2) {
                // 38:2:r:g:b, or 38:2:space:r:g:b with a colour-space id.
                const int first = parts >= 6 ? 3 : 2;
                for (int k = first; k < parts && k < first + 3; ++k)
                    append(part(k));
            }
        } else if (head == 4) {
            // Underline styles: 4:0 ends it, any other style is underline.
            append(part(1) == 0 ? 24 : 4);
        } else {
            // Other codes with sub-parameters keep only their head; the semicolon form 38;5;196
            // arrives as three one-part groups.
            append(head);
        }
        if (ge == end)
            break;
        g = ge + 1;
    }
    return count;
}
