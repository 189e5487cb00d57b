#ifndef ESCAPEPARSER_H
#define ESCAPEPARSER_H

#include <QString>

// Reads a character stream as a terminal does: text, control characters,
// and escape sequences (CSI, OSC, strings, two-byte ESC sequences, and their
// 8-bit forms), every one of them consumed. Keeps its state between feeds,
// so a sequence cut across two reads is read whole.
class EscapeParser
{
public:
    class Sink
    {
    public:
        virtual ~Sink() = default;
        // Printable characters (tab included).
        virtual void text(const QChar *p, int n) = 0;
        // A line feed, vertical tab, form feed, carriage return or
        // backspace; other controls draw nothing and are left out.
        virtual void control(ushort c) = 0;
        // A select-graphic-rendition sequence, its codes in semicolon form
        // (colon sub-parameters turned into their semicolon equivalents,
        // an empty parameter list into 0).
        virtual void sgr(const int *codes, int count) = 0;
        // Erase in line (CSI K).
        virtual void erase_line() {}
    };

    void feed(const QChar *p, int n, Sink &sink);
    // True between sequences.
    bool idle() const { return state_ == Ground; }
    void reset();

    // Beyond this many parameter characters a CSI is consumed unread.
    static const int kMaxParams = 256;
    // The most codes that many parameter characters make.
    static const int kMaxCodes = 5 * (kMaxParams / 2 + 1);

    // The codes of an SGR parameter text, as sgr() hands them over; out
    // holds kMaxCodes. Returns their count.
    static int sgr_codes(const ushort *p, const ushort *end, int *out);

private:
    enum State : unsigned char { Ground, Escape, EscapeIntermediate, Csi, Osc, OscEscape, String, StringEscape };

    // Returns false when c does not belong to the sequence and is to be
    // read again as text.
    bool step(ushort c, Sink &sink);
    void end_csi(ushort final, Sink &sink);
    static void control(ushort c, Sink &sink);
    void begin(State s);

    State state_ = Ground;
    ushort params_[kMaxParams];
    int param_count_ = 0;
    bool csi_plain_ = true;   // no private marker, no intermediates
    bool csi_overlong_ = false;
    int string_length_ = 0;
    int codes_[kMaxCodes];
    QString scratch_;
};

#endif
