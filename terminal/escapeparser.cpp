#include "escapeparser.h"

#include <climits>

namespace {

const ushort kEsc = 0x1B;
const ushort kCan = 0x18;
const ushort kSub = 0x1A;
const ushort kBel = 0x07;
const ushort kDel = 0x7F;

// Beyond these a sequence is no longer kept: a CSI's parameters stop being
// read, an unterminated string ends and what follows shows as text again.
const int kMaxParams = 256;
const int kMaxString = 4096;

bool printable(ushort c)
{
    return c >= 0x20 ? c != kDel && (c < 0x80 || c > 0x9F) : c == '\t';
}

int number(const QChar *b, const QChar *e)
{
    long long v = 0;
    for (const QChar *p = b; p != e; ++p) {
        const ushort c = p->unicode();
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
    params_.clear();
}

void EscapeParser::begin(State s)
{
    state_ = s;
    if (s == Csi) {
        params_.clear();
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
        if (state_ != Ground) {
            if (step(p[i].unicode(), sink))
                ++i;
            else
                state_ = Ground;
            continue;
        }
        const int run = i;
        while (i < n && printable(p[i].unicode()))
            ++i;
        if (i > run)
            sink.text(p + run, i - run);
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
        else if (c < 0x20)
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
            sink.control(c);
        else
            return false;
        return true;
    case EscapeIntermediate:
        if (c >= 0x30 && c <= 0x7E)
            state_ = Ground;
        else if (c == kEsc)
            begin(Escape);
        else if (c < 0x20)
            sink.control(c);
        else if (c >= 0x80)
            return false;
        return true;
    case Csi:
        if (c >= 0x40 && c <= 0x7E) {
            end_csi(c, sink);
            state_ = Ground;
        } else if (c >= 0x30 && c <= 0x3F) {
            if ((c >= '<' && c <= '?') && !params_.isEmpty())
                csi_plain_ = false;
            if (params_.size() < kMaxParams)
                params_.append(QChar(c));
            else
                csi_overlong_ = true;
        } else if (c >= 0x20 && c <= 0x2F) {
            csi_plain_ = false;
        } else if (c == kEsc) {
            begin(Escape);
        } else if (c < 0x20) {
            sink.control(c);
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

void EscapeParser::end_csi(ushort final, Sink &sink)
{
    const bool private_marker = !params_.isEmpty() && params_.at(0).unicode() >= '<';
    if (!csi_plain_ || private_marker || csi_overlong_)
        return;
    if (final == 'm') {
        sgr_codes(params_, codes_);
        sink.sgr(codes_, params_);
    } else if (final == 'K') {
        sink.erase_line();
    }
}

void EscapeParser::sgr_codes(const QString &params, QVector<int> &out)
{
    out.clear();
    const QChar *p = params.constData();
    const QChar *end = p + params.size();
    // Each ';' separated group; its ':' parts are sub-parameters (no
    // known form has more than six).
    const int kMaxParts = 8;
    const QChar *cuts[kMaxParts];
    for (const QChar *g = p;;) {
        const QChar *ge = g;
        while (ge != end && ge->unicode() != ';')
            ++ge;
        int parts = 0;
        cuts[parts++] = g;
        for (const QChar *q = g; q != ge; ++q)
            if (q->unicode() == ':' && parts < kMaxParts)
                cuts[parts++] = q + 1;
        auto part = [&](int k) {
            const QChar *b = cuts[k];
            const QChar *e = k + 1 < parts ? cuts[k + 1] - 1 : ge;
            // Only the digits up to a further ':' (beyond the kept parts).
            const QChar *stop = b;
            while (stop != e && stop->unicode() != ':')
                ++stop;
            return number(b, stop);
        };
        const int head = part(0);
        if (parts == 1) {
            out.append(head);
        } else if (head == 38 || head == 48) {
            const int selector = part(1);
            out.append(head);
            out.append(selector);
            if (selector == 5 && parts > 2) {
                out.append(part(2));
            } else if (selector == 2) {
                // 38:2:r:g:b, or 38:2:space:r:g:b with a colour-space id.
                const int first = parts >= 6 ? 3 : 2;
                for (int k = first; k < parts && k < first + 3; ++k)
                    out.append(part(k));
            }
        } else if (head == 4) {
            // Underline styles: 4:0 ends it, any other style is underline.
            out.append(part(1) == 0 ? 24 : 4);
        } else {
            out.append(head);
        }
        if (ge == end)
            break;
        g = ge + 1;
    }
}
