#ifndef ANSIFORMATTER_H
#define ANSIFORMATTER_H

#include <QColor>
#include <QString>
#include <QTextCharFormat>
#include <array>

class QTextDocument;

// Turns text with ANSI escape sequences into formatted runs of a text
// document. Select-graphic-rendition sequences set the format; every other
// escape sequence and C0 control (but tab and line ends) is consumed.
class AnsiFormatter
{
public:
    using ParamIter = const int *;
    // The 16 colours of codes 30 to 37 (normal, 0 to 7) and their bright
    // forms (8 to 15).
    using Palette = std::array<QColor, 16>;

    static const Palette &table_palette();

    // Inserts the whole text as one edit block, at the start of the
    // document or at a fresh cursor's position (0 as well).
    static void insert_ansi_text(QTextDocument *document, const QString &text,
                                 const QTextCharFormat &default_format, bool at_start,
                                 const Palette &palette = table_palette());

    // Applies one code to the format; 38 and 48 read their colour
    // parameters from the iterator and advance it past them.
    static void apply_sgr_code(int code, ParamIter &it, ParamIter end, QTextCharFormat &format,
                               const QTextCharFormat &default_format, const Palette &palette = table_palette());
};

#endif
