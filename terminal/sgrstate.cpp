/*
 * Tracks the graphic rendition that a device's SGR codes build up and writes it back as one
 * self-contained sequence. set_base reads the document's colour codes into base_, starting from
 * the default rendition. apply folds each incoming code list into cur_, where a 0 returns to
 * base_. sequence renders cur_ through write and keeps the last few texts, so a recently seen
 * state costs no new string. Changing the base leaves cur_ as it was until reset() copies the base
 * over it.
 */
#include "sgrstate.h"

#include <utility>
#include <vector>

#include "escapeparser.h"

// Slot 0 starts out holding the default rendition's text, so memo_next_ starts at 1 and the first
// new state goes to slot 1.
SgrState::SgrState()
{
    memo_state_[0] = cur_;
    memo_text_[0] = write(cur_);
    memo_used_ = 1;
    memo_next_ = 1;
}

void SgrState::set_base(const QString &codes)
{
    const ushort *p = reinterpret_cast<const ushort *>(codes.constData());
    // The input is capped at kMaxParams characters because list holds kMaxCodes entries, the most
    // codes that many characters can make.
    const int length = qMin(codes.size(), int(EscapeParser::kMaxParams));
    std::vector<int> list(static_cast<size_t>(EscapeParser::kMaxCodes));
    const int count = EscapeParser::sgr_codes(p, p + length, list.data());
    base_ = Rendition();
    apply_to(base_, list.data(), count, Rendition());
}

void SgrState::apply(const int *codes, int count)
{
    apply_to(cur_, codes, count, base_);
}

const QString &SgrState::sequence()
{
    for (int k = 0; k < memo_used_; ++k)
        if (memo_state_[k] == cur_)
            return memo_text_[k];
    // Misses replace slots in rotation: after construction the first three misses fill slots 1, 2
    // and 3, bringing memo_used_ to 4, and the fourth overwrites slot 0, the default rendition's
    // text.
    const int k = memo_next_;
    memo_next_ = (memo_next_ + 1) % kMemo;
    memo_used_ = qMax(memo_used_, k + 1);
    memo_state_[k] = cur_;
    memo_text_[k] = write(cur_);
    return memo_text_[k];
}

void SgrState::apply_to(Rendition &r, const int *codes, int count, const Rendition &base)
{
    // Codes are read left to right and later ones win, so order matters: 1;31 gives palette 9,
    // because a weight above 50 brightens 30 to 37, while 31;1 gives palette 1 and then bold.
    for (int i = 0; i < count;) {
        const int code = codes[i++];
        switch (code) {
        case 0:
            r = base;
            continue;
        case 1:
        case 5:
            r.weight = 75;
            continue;
        case 2:
            r.weight = 25;
            continue;
        case 6:
            r.weight = 87;
            continue;
        case 21:
        case 22:
        case 25:
            r.weight = 0;
            continue;
        case 3:
            r.italic = true;
            continue;
        case 23:
            r.italic = false;
            continue;
        case 4:
            r.underline = true;
            continue;
        case 24:
            r.underline = false;
            continue;
        case 9:
            r.strike = true;
            continue;
        case 29:
            r.underline = false;
            r.strike = false;
            continue;
        // 7 and 27 both swap, so a second swap of either kind undoes the first.
        case 7:
        case 27:
            std::swap(r.fg, r.bg);
            continue;
        case 8:
            r.fg = r.bg;
            continue;
        case 10:
            r.font = 0;
            r.weight = base.weight;
            r.italic = base.italic;
            r.underline = base.underline;
            r.strike = base.strike;
            continue;
        case 28:
            r.fg = base.fg;
            r.bg = base.bg;
            continue;
        case 39:
            r.fg = base.fg;
            continue;
        case 49:
            r.bg = base.bg;
            continue;
        case 38:
        case 48: {
            // An extended colour code with nothing after it changes nothing; a selector other than
            // 2 or 5, a 5 with no index, or an RGB triple cut short leaves the colour Unset, which
            // write renders as 38;9 or 48;9.
            if (i == count)
                continue;
            const int selector = codes[i++];
            Colour c{Colour::Unset, 0};
            if (selector == 2) {
                int rgb[3];
                int got = 0;
                while (got < 3 && i < count)
                    rgb[got++] = qBound(0, codes[i++], 255);
                if (got == 3)
                    c = Colour{Colour::Rgb, (rgb[0] << 16) | (rgb[1] << 8) | rgb[2]};
            } else if (selector == 5 && i < count) {
                const int n = codes[i++];
                // The first eight indexed colours follow the 30 to 37 rule as a foreground,
                // brightened by bold, but always become 8 to 15 as a background, just as 40 to 47
                // do.
                if (n < 8 && code == 38)
                    c = Colour{Colour::Palette, r.weight > 50 ? n + 8 : n};
                else if (n < 8)
                    c = Colour{Colour::Palette, n + 8};
                else if (n < 16)
                    c = Colour{Colour::Palette, n};
                else
                    c = Colour{Colour::Cube, n};
            }
            (code == 38 ? r.fg : r.bg) = c;
            continue;
        }
        default:
            break;
        }
        if (code >= 11 && code <= 19)
            r.font = code;
        else if (code >= 30 && code <= 37)
            r.fg = Colour{Colour::Palette, r.weight > 50 ? code - 30 + 8 : code - 30};
        else if (code >= 40 && code <= 47)
            r.bg = Colour{Colour::Palette, code - 40 + 8};
        else if (code >= 90 && code <= 97)
            r.fg = Colour{Colour::Palette, code - 90 + 8};
        else if (code >= 100 && code <= 107)
            r.bg = Colour{Colour::Palette, code - 100 + 8};
    }
}

namespace {

void add(QString &s, int v)
{
    s.append(QLatin1Char(';'));
    s.append(QString::number(v));
}

void add_rgb(QString &s, int head, int rgb)
{
    add(s, head);
    add(s, 2);
    add(s, (rgb >> 16) & 255);
    add(s, (rgb >> 8) & 255);
    add(s, rgb & 255);
}

} // namespace

// After the reset the weight is the document's, so 30 to 37 give the normal
// colours; a normal colour or the document's foreground as background can
// only come from swapping, and is written so.
QString SgrState::write(const Rendition &r)
{
    QString s = QStringLiteral("\x1B[0");
    // Each lambda appends the code for a colour in its own role and returns false when that role
    // has no code for it: the document's background as a foreground, and, as a background, the
    // document's foreground or a palette entry below 8.
    auto fg = [&s](const Colour &c) {
        switch (c.kind) {
        case Colour::DocFg: add(s, 39); return true;
        case Colour::Palette: add(s, c.n < 8 ? 30 + c.n : 90 + c.n - 8); return true;
        case Colour::Cube: add(s, 38); add(s, 5); add(s, c.n); return true;
        case Colour::Rgb: add_rgb(s, 38, c.n); return true;
        case Colour::Unset: add(s, 38); add(s, 9); return true;
        case Colour::DocBg: return false;
        }
        return false;
    };
    auto bg = [&s](const Colour &c) {
        switch (c.kind) {
        case Colour::DocBg: add(s, 49); return true;
        case Colour::Palette:
            if (c.n < 8)
                return false;
            add(s, 100 + c.n - 8);
            return true;
        case Colour::Cube: add(s, 48); add(s, 5); add(s, c.n); return true;
        case Colour::Rgb: add_rgb(s, 48, c.n); return true;
        case Colour::Unset: add(s, 48); add(s, 9); return true;
        case Colour::DocFg: return false;
        }
        return false;
    };
    // Trace: after 31;7 the rendition is fg DocBg, bg palette 1; the background is written as 31,
    // the foreground needs no code, and 7 swaps them back, giving ESC[0;31;7m. With fg palette 2
    // instead, bg() cannot write it, so 32 follows the 7.
    const bool swapped_bg = r.bg.kind == Colour::DocFg || (r.bg.kind == Colour::Palette && r.bg.n < 8);
    if (swapped_bg) {
        if (!(r.bg.kind == Colour::DocFg))
            fg(r.bg);
        if (r.fg.kind == Colour::DocBg || bg(r.fg)) {
            add(s, 7);
        } else {
            add(s, 7);
            fg(r.fg);
        }
    } else {
        if (r.fg.kind == Colour::DocBg) {
            // Hidden against the document's ground.
            add(s, 8);
        }
        if (r.bg.kind != Colour::DocBg)
            bg(r.bg);
        if (r.fg.kind != Colour::DocFg && r.fg.kind != Colour::DocBg)
            fg(r.fg);
    }
    if (r.font)
        add(s, r.font);
    if (r.weight == 75)
        add(s, 1);
    else if (r.weight == 25)
        add(s, 2);
    else if (r.weight == 87)
        add(s, 6);
    if (r.italic)
        add(s, 3);
    if (r.underline)
        add(s, 4);
    if (r.strike)
        add(s, 9);
    s.append(QLatin1Char('m'));
    return s;
}
