#ifndef TEXTBUFFER_H
#define TEXTBUFFER_H

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QString>
#include <QVariantList>
#include <QTextCharFormat>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "ansiformatter.h"
#include "chardecoder.h"
#include "escapeparser.h"
#include "sgrstate.h"

class QTextDocument;

// Everything the terminal view shows: received, sent and error text, kept
// twice (decoded and as a hex dump) in two rings of bounded text chunks
// with ANSI colours and time stamps, and fed into the view's document.
//
// Received text is read as a terminal reads it: escape sequences are
// consumed (a sequence cut across reads is read whole), the device's colours
// carry over lines, reads and our own stamped lines, a lone carriage return
// starts the line afresh and backspace takes back a character. Stamped,
// each received block begins a new line, as the data engine's frames are
// units. The chunks
// hold only text and sequences that each set the whole rendition, so any
// chunk, or any tail of one, can be drawn on its own.
//
// Appends come from I/O threads; the rings are guarded by the buffer's own
// mutex, which is never held while the document is touched or a signal is
// emitted. The document is only touched on the UI thread.
class TextBuffer : public QObject, private EscapeParser::Sink
{
    Q_OBJECT
    Q_PROPERTY(bool updated READ updated)
    Q_PROPERTY(QString text READ text)
    Q_PROPERTY(bool if_show_hex READ if_show_hex WRITE set_if_show_hex NOTIFY if_show_hex_changed)
    Q_PROPERTY(bool if_show_echo READ if_show_echo WRITE set_if_show_echo)
    Q_PROPERTY(bool if_show_tx READ if_show_tx WRITE set_if_show_tx)
    Q_PROPERTY(bool if_show_time READ if_show_time WRITE set_if_show_time)
    Q_PROPERTY(bool if_cr_new_line READ if_cr_new_line WRITE set_if_cr_new_line)
    Q_PROPERTY(QVariantList ansi_palette READ ansi_palette WRITE set_ansi_palette NOTIFY ansi_palette_changed)
    Q_PROPERTY(QString encoder READ encoder WRITE set_encoder NOTIFY encoder_changed)
    Q_PROPERTY(int list_size READ list_size WRITE set_list_size NOTIFY list_size_changed)
    Q_PROPERTY(QQuickTextDocument *doc READ doc WRITE set_doc)
    Q_PROPERTY(QString ansi_time READ ansi_time WRITE set_ansi_time NOTIFY ansi_time_changed)
    Q_PROPERTY(QString ansi_tx READ ansi_tx WRITE set_ansi_tx NOTIFY ansi_tx_changed)
    Q_PROPERTY(QString ansi_rx READ ansi_rx WRITE set_ansi_rx NOTIFY ansi_rx_changed)
    Q_PROPERTY(QString ansi_err READ ansi_err WRITE set_ansi_err NOTIFY ansi_err_changed)
    Q_PROPERTY(int max_size READ max_size WRITE set_max_size NOTIFY max_size_changed)

public:
    explicit TextBuffer(QObject *parent = nullptr);

    // Writers (I/O threads). data is a view into the caller's buffer.
    void append_received(const char *data, int length, const QDateTime &time, bool as_text);
    void append_sent(const QByteArray &data, bool as_text);
    Q_INVOKABLE void AppendErrorText(QByteArray text);

    Q_INVOKABLE void clear();
    Q_INVOKABLE bool all_text();
    Q_INVOKABLE void aysnc_scrollbar_size(float value);
    Q_INVOKABLE void setTextTermFormatting(QQuickTextDocument *doc, QString text);
    Q_INVOKABLE bool checkEncoder(QString encoder);

    bool updated();
    // Refreshes the document with the newest text; the value is always empty.
    QString text();

    bool if_show_hex() const { return if_show_hex_.load(std::memory_order_relaxed); }
    void set_if_show_hex(bool v);
    bool if_show_echo() const { return if_show_echo_.load(std::memory_order_relaxed); }
    void set_if_show_echo(bool v) { if_show_echo_.store(v, std::memory_order_relaxed); }
    bool if_show_tx() const { return if_show_tx_.load(std::memory_order_relaxed); }
    void set_if_show_tx(bool v) { if_show_tx_.store(v, std::memory_order_relaxed); }
    bool if_show_time() const { return if_show_time_.load(std::memory_order_relaxed); }
    void set_if_show_time(bool v) { if_show_time_.store(v, std::memory_order_relaxed); }
    // A lone carriage return followed by text starts a new line instead of
    // replacing the line's text.
    bool if_cr_new_line() const { return if_cr_new_line_.load(std::memory_order_relaxed); }
    void set_if_cr_new_line(bool v) { if_cr_new_line_.store(v, std::memory_order_relaxed); }

    // The 16 colours of codes 30 to 37 and 90 to 97; an entry that is no
    // colour keeps the table's.
    QVariantList ansi_palette();
    void set_ansi_palette(const QVariantList &colours);

    QString encoder();
    void set_encoder(const QString &name);
    int list_size();
    void set_list_size(int n);
    int max_size();
    void set_max_size(int n);

    QQuickTextDocument *doc() const { return doc_; }
    void set_doc(QQuickTextDocument *doc);

    QString ansi_time();
    void set_ansi_time(const QString &v);
    QString ansi_tx();
    void set_ansi_tx(const QString &v);
    QString ansi_rx();
    void set_ansi_rx(const QString &v);
    QString ansi_err();
    void set_ansi_err(const QString &v);

signals:
    void if_show_hex_changed();
    void encoder_changed();
    void list_size_changed();
    void ansi_time_changed();
    void ansi_tx_changed();
    void ansi_rx_changed();
    void ansi_err_changed();
    void max_size_changed();
    void ansi_palette_changed();

public:
    // Sees every piece of text as it is recorded, with its ANSI colours:
    // hex false for the text view, true for the hex view. With line true
    // the piece is the text view's current line, from its start, as it now
    // stands after a carriage return or backspace took text back. Called
    // with the buffer's lock held, on the appending thread; it must not
    // call back.
    using Tap = std::function<void(bool hex, const QString &piece, bool line)>;
    void set_tap(Tap tap);

private:
    enum Kind { Rx, Tx, Err, KindCount };

    struct Ring {
        std::vector<QString> chunks;
        // Per chunk, the sequence in force where it begins.
        std::vector<QString> states;
        int index = 0;
        int slot(int back) const;
        // The chunk back steps before the newest.
        const QString &at(int back) const { return chunks[size_t(slot(back))]; }
        const QString &state_at(int back) const { return states[size_t(slot(back))]; }
    };

    // Callers hold lock_.
    void advance(Ring &ring);
    void advance_both();
    void put(Ring &ring, const QString &s);
    void write_header(QString &out, Kind kind, int msecs_of_day);
    const QString &stamp_time(int msecs_of_day);
    int complete_pending(const char *data, int length, QString &completed);
    void rebuild_colours();

    // The received text's way into the text ring, as the parser reads it.
    void text(const QChar *p, int n) override;
    void control(ushort c) override;
    void sgr(const int *codes, int count) override;
    void erase_line() override;
    QString &line_chunk() { return text_.chunks[size_t(text_.index)]; }
    void write(const QChar *p, int n);
    void write(const QString &s) { write(s.constData(), s.size()); }
    void write_device_state();
    void begin_line();
    void end_line();
    void restart_line();
    void line_taken_back();
    void flush_tap();
    // After our own text the received text goes on in the device's colours.
    void after_own_text();
    const Ring &shown_ring() const { return if_show_hex() ? hex_ : text_; }

    QTextDocument *document() const;
    void set_colour(QString &field, const QString &v);

    std::mutex lock_;
    Ring text_;
    Ring hex_;
    Tap tap_;
    int list_size_ = 20;
    int loaded_ = 1;
    int max_size_ = 5120;
    bool updated_ = false;
    QString encoder_;
    CharDecoder decoder_;
    QByteArray pending_;

    EscapeParser parser_;
    SgrState device_;
    // The device's state is written before the next text, not at each
    // sequence: a run of sequences costs one.
    bool device_dirty_ = false;
    // The received line being written to the text ring: whether it has
    // begun, where it begins (its time stamp included) and where its text
    // begins, in the current text chunk; and whether a carriage return
    // waits for what follows it.
    bool line_open_ = false;
    int line_head_ = 0;
    int line_text_ = 0;
    bool cr_pending_ = false;
    bool skip_lf_ = false;
    // Of the append under way; its header is the hex view's, which begins
    // a text line too while the device's colours are the base ones.
    bool stamped_ = false;
    int msecs_ = 0;
    const QString *header_ = nullptr;
    QString tapped_;
    AnsiFormatter::Palette palette_;

    QString ansi_time_;
    QString ansi_rx_;
    QString ansi_tx_;
    QString ansi_err_;
    // Pieces built from the colours: the start of a time header up to "[",
    // its end per kind, the colour per kind, and the return to the rx colour
    // (in the hex view; the text view returns to the device's colours).
    QString stamp_head_;
    // The same for the text view's lines: the break, and the time's colour.
    QString line_break_;
    QString time_open_;
    QString time_close_;
    QString stamp_tail_[KindCount];
    QString colour_[KindCount];
    QString restore_;
    int stamp_msecs_ = -1;
    QString stamp_time_;

    std::atomic<bool> if_show_hex_{false};
    std::atomic<bool> if_show_echo_{true};
    std::atomic<bool> if_show_tx_{true};
    std::atomic<bool> if_show_time_{true};
    std::atomic<bool> if_cr_new_line_{false};

    QPointer<QQuickTextDocument> doc_;
    QTextCharFormat default_format_;
};

#endif
