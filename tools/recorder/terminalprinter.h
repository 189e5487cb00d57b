#ifndef TERMINALPRINTER_H
#define TERMINALPRINTER_H

#include <QString>
#include <cstdio>

// Prints the terminal's text for qelo-record. On a terminal it goes out as
// it arrives, in its colours unless they are turned off, and a line that a
// carriage return or backspace took back is rewritten in place. Elsewhere
// it is plain text, each line once it is final, so that the file holds
// what the view shows.
class TerminalPrinter
{
public:
    TerminalPrinter(std::FILE *out, bool tty, bool colour);

    // A piece of the terminal's text; with line true, the current line as
    // it now stands (see TextBuffer::Tap).
    void piece(const QString &text, bool line);
    // Prints what is left of an unfinished line.
    void finish();

private:
    void put(const QString &text);

    std::FILE *out_;
    bool tty_;
    bool colour_;
    QString held_;
};

#endif
