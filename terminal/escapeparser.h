#ifndef ESCAPEPARSER_H
#define ESCAPEPARSER_H

#include <QString>
#include <QVector>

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
        // A C0 control other than tab and ESC.
        virtual void control(ushort c) = 0;
        // A select-graphic-rendition sequence, its codes in semicolon form
        // (colon sub-parameters turned into their semicolon equivalents,
        // an empty parameter list into 0). params is the raw parameter text.
        virtual void sgr(const QVector<int> &codes, const QString &params) = 0;
        // Erase in line (CSI K).
        virtual void erase_line() {}
    };

    void feed(const QChar *p, int n, Sink &sink);
    // True between sequences.
    bool idle() const { return state_ == Ground; }
    void reset();

    // The codes of an SGR parameter text, as sgr() hands them over.
    static void sgr_codes(const QString &params, QVector<int> &out);

private:
    enum State : unsigned char { Ground, Escape, EscapeIntermediate, Csi, Osc, OscEscape, String, StringEscape };

    // Returns false when c does not belong to the sequence and is to be
    // read again as text.
    bool step(ushort c, Sink &sink);
    void end_csi(ushort final, Sink &sink);
    void begin(State s);

    State state_ = Ground;
    QString params_;
    bool csi_plain_ = true;   // no private marker, no intermediates
    bool csi_overlong_ = false;
    int string_length_ = 0;
    QVector<int> codes_;
};

#endif
