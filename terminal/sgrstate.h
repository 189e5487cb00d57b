#ifndef SGRSTATE_H
#define SGRSTATE_H

#include <QString>

// The graphic rendition a device has set, kept the way the terminal view
// draws it, so that it can be written again whole as one sequence that
// begins with a reset: after our own coloured time stamps and echoes, and
// at the start of every chunk. A reset returns to the base, the colour of
// received text.
class SgrState
{
public:
    SgrState();

    // The base is what the codes make of the document's own format.
    void set_base(const QString &codes);
    void reset() { cur_ = base_; }
    bool at_base() const { return cur_ == base_; }
    void apply(const int *codes, int count);

    // ESC [ 0 ; ... m drawing the current state.
    const QString &sequence();

private:
    struct Colour {
        // DocFg and DocBg are the document's own foreground and background;
        // Palette is one of the 16 theme colours (n), Cube one of the
        // 256-colour selector's beyond them (n), Unset a colour that was
        // asked for but not given.
        enum Kind : unsigned char { DocFg, DocBg, Palette, Cube, Rgb, Unset };
        Kind kind = DocFg;
        int n = 0;
        bool operator==(const Colour &o) const { return kind == o.kind && n == o.n; }
    };
    struct Rendition {
        Colour fg;
        Colour bg{Colour::DocBg, 0};
        int weight = 0; // 0: the document's
        int font = 0;   // 0: the document's, else 11 to 19
        bool italic = false;
        bool underline = false;
        bool strike = false;
        bool operator==(const Rendition &o) const
        {
            return fg == o.fg && bg == o.bg && weight == o.weight && font == o.font && italic == o.italic
                && underline == o.underline && strike == o.strike;
        }
    };

    static void apply_to(Rendition &r, const int *codes, int count, const Rendition &base);
    static QString write(const Rendition &r);

    Rendition base_;
    Rendition cur_;
    // The last states written: a device switches between a few of them
    // over and over.
    static const int kMemo = 4;
    Rendition memo_state_[kMemo];
    QString memo_text_[kMemo];
    int memo_used_ = 0;
    int memo_next_ = 0;
};

#endif
