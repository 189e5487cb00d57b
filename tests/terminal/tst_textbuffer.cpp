/*
 * Tests of TextBuffer writing into a TerminalDocument's text document. Each test builds a Rig that
 * pairs a view with a buffer and feeds it bytes through append_received, append_sent and
 * AppendErrorText. It then refreshes the document with text(), and sometimes pages older chunks in
 * with all_text(), before comparing the plain text and the character formats at chosen characters.
 * The tests cover time stamps, encoders with characters split across reads, the hex view, carriage
 * return and backspace, device colours that carry across reads, the chunk ring and its paging, and
 * how max_size is rounded and retuned by the scrollbar.
 */
#include <QtTest>
#include <QTextCodec>
#include <QTextCursor>
#include <cmath>
#include <limits>

#include "terminaldocument.h"
#include "textbuffer.h"

// The text buffer feeding a real terminal text area.
class Tst_TextBuffer : public QObject
{
    Q_OBJECT

    QDateTime t0_ = QDateTime(QDate(2024, 5, 6), QTime(13, 4, 5, 67));

    // The view is declared before the buffer, so the document it owns is built first and destroyed
    // after the buffer that writes into it.
    struct Rig {
        TerminalDocument view;
        TextBuffer buffer;
        explicit Rig(bool stamped = false)
        {
            // The stamp setting is made before the document is attached, as every test that uses
            // the Rig relies on it from the first byte on.
            buffer.set_if_show_time(stamped);
            buffer.set_doc(view.doc());
        }
        // as_text marks a piece as our own summary text: the hex view shows it as it is, and it is
        // never taken for the rest of a pending escape sequence.
        void rx(const QByteArray &b, bool as_text = false, const QDateTime &t = QDateTime::currentDateTime())
        {
            buffer.append_received(b.constData(), b.size(), t, as_text);
        }
        QString shown()
        {
            // The document is read only after text() has refreshed it; appending alone is not
            // checked here.
            buffer.text();
            return plain();
        }
        QString plain() const { return view.text_document()->toPlainText(); }
        // Refresh and page in every older chunk.
        QString everything()
        {
            buffer.text();
            // all_text() returns true each time it pages in one more older chunk, and false when
            // none is left or there is no document.
            while (buffer.all_text()) {
            }
            return plain();
        }
        QTextCharFormat format_of(const QString &needle) const
        {
            const int at = plain().indexOf(needle);
            if (at < 0)
                qFatal("'%s' not shown", qPrintable(needle));
            // QTextCursor::charFormat gives the format of the character before the cursor, so at +
            // 1 reads the format of the needle's first character.
            QTextCursor c(view.text_document());
            c.setPosition(at + 1);
            return c.charFormat();
        }
    };

    // For example, t0_ gives "[13:04:05.067] ".
    static QString stamp(const QDateTime &t) { return t.toString(QStringLiteral("[hh:mm:ss.zzz] ")); }

private slots:
    void stamped_lines()
    {
        Rig rig(true);
        rig.rx("a\nb\n", false, t0_);
        const QString s = stamp(t0_);
        // Each stamped line starts with its own line feed, so the text opens with an empty line.
        // The final "\n" adds no empty line at the end.
        QCOMPARE(rig.shown(), "\n" + s + "a\n" + s + "b");
        // 1001 ms later, so the stamp becomes "[13:04:06.068] " and the two stamps can be told
        // apart.
        const QDateTime t1 = t0_.addMSecs(1001);
        // CR LF counts as one line end. "z" comes without a line end and still gets a stamp of its
        // own.
        rig.rx("x\r\ny\r\n", false, t1);
        rig.rx("z", false, t1);
        QCOMPARE(rig.shown(), "\n" + s + "a\n" + s + "b\n" + stamp(t1) + "x\n" + stamp(t1) + "y\n" + stamp(t1) + "z");
        // The stamp is bold on a yellow ground; the text after it is plain.
        QCOMPARE(rig.format_of("[13:04").fontWeight(), 75);
        // The stamp keeps its own bold on a yellow ground, whatever colour the text after it has.
        QCOMPARE(rig.format_of("[13:04").background().color(), QColor(Qt::yellow));
        QCOMPARE(rig.format_of("a").fontWeight(), 50);
        QCOMPARE(rig.format_of("a").background().style(), Qt::NoBrush);
    }

    void kinds_and_colours()
    {
        Rig rig;
        // "32" gives sent text Qt::darkGreen. "1;31" gives errors Qt::red, while plain 31 gives
        // Qt::darkRed, as default_format_is_the_documents shows.
        rig.buffer.set_ansi_tx(QStringLiteral("32"));
        rig.buffer.set_ansi_err(QStringLiteral("1;31"));
        rig.rx("ab");
        rig.rx("cd\n");
        rig.buffer.append_sent("S1", false);
        rig.rx("ef");
        rig.buffer.AppendErrorText(QByteArray("E\xE6\x96\x87\r\n"));
        rig.rx("gh");
        // Sent and error pieces always begin with a line feed, which gives "abcd\n\nS1". Received
        // text then goes on on the same line ("S1ef"), and the error's CR LF becomes one "\n".
        QCOMPARE(rig.shown(), QString::fromUtf8("abcd\n\nS1ef\nE\xE6\x96\x87\ngh"));
        QCOMPARE(rig.format_of("S1").foreground().color(), QColor(Qt::darkGreen));
        QCOMPARE(rig.format_of("ef").foreground().style(), Qt::NoBrush);
        QCOMPARE(rig.format_of("E").foreground().color(), QColor(Qt::red));
        QCOMPARE(rig.format_of("gh").fontWeight(), 50);

        // Stamped sent and error lines carry their own header per line.
        Rig stamped(true);
        // The second argument marks the piece as text. Each line of it gets its own stamp.
        stamped.buffer.append_sent("p\nq\n", true);
        stamped.buffer.AppendErrorText("oops");
        const QStringList lines = stamped.shown().split('\n');
        // The lines are the leading empty one, then p, q and oops.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[1].endsWith("] p"));
        QVERIFY(lines[2].endsWith("] q"));
        QVERIFY(lines[3].endsWith("] oops"));
        QVERIFY(QRegularExpression(R"(^\[\d\d:\d\d:\d\d\.\d\d\d\] p$)").match(lines[1]).hasMatch());
    }

    void split_characters_data()
    {
        QTest::addColumn<QString>("encoder");
        QTest::newRow("UTF-8") << "UTF-8";
        QTest::newRow("GBK") << "GBK";
        QTest::newRow("GB18030") << "GB18030";
        QTest::newRow("Shift_JIS") << "Shift_JIS";
    }

    // Every cut of an encoded text into two blocks, and one byte per block.
    void split_characters()
    {
        QFETCH(QString, encoder);
        QTextCodec *codec = QTextCodec::codecForName(encoder.toLatin1());
        QVERIFY(codec);
        QString text = QString::fromUtf8("x\xE4\xB8\xAD\xE6\x96\x87y");
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80z");
        // The emoji and "z" are added only where the codec can encode them, so every row encodes
        // its whole text.
        if (codec->canEncode(emoji))
            text += emoji;
        const QByteArray bytes = codec->fromUnicode(text);
        // Every cut from 1 to size - 1 is tried, including the cuts inside a multibyte character,
        // and each cut gets a fresh Rig.
        for (int cut = 1; cut < bytes.size(); ++cut) {
            Rig rig;
            rig.buffer.set_encoder(encoder);
            rig.rx(bytes.left(cut));
            rig.rx(bytes.mid(cut));
            QCOMPARE(rig.shown(), text);
        }
        Rig rig;
        rig.buffer.set_encoder(encoder);
        // Worst case: each byte arrives as a read of its own.
        for (char b : bytes)
            rig.rx(QByteArray(1, b));
        QCOMPARE(rig.shown(), text);
    }

    void split_character_with_stamps()
    {
        Rig rig(true);
        // "\xE4" opens a three-byte UTF-8 character that the next read completes. The completed
        // character joins the t0_ line, and the rest of that read starts a new line with the t1
        // stamp.
        rig.rx("ab\xE4", false, t0_);
        const QDateTime t1 = t0_.addMSecs(250);
        rig.rx("\xB8\xAD" "cd\nef", false, t1);
        QCOMPARE(rig.shown(), "\n" + stamp(t0_) + QString::fromUtf8("ab\xE4\xB8\xAD\n") + stamp(t1) + "cd\n" + stamp(t1) + "ef");
    }

    void unfinished_character_fallback()
    {
        Rig rig;
        // A lead byte that the next read does not continue is shown as "[?:e4]" and "[?:e4 b8]".
        // "\xFF" cannot start a character, so it becomes U+FFFD instead.
        rig.rx("1\xE4");
        rig.rx("ABCD");
        rig.rx("2\xE4\xB8");
        rig.rx("EF");
        rig.rx("3\xFF" "4");
        QCOMPARE(rig.shown(), QString::fromUtf8("1[?:e4]ABCD2[?:e4 b8]EF3\xEF\xBF\xBD" "4"));

        Rig gbk;
        gbk.buffer.set_encoder(QStringLiteral("GBK"));
        // In GBK, lead byte D6 followed by a space is shown the same way, as "[?:d6]".
        gbk.rx("a\xD6");
        gbk.rx(" xyz");
        QCOMPARE(gbk.shown(), QStringLiteral("a[?:d6] xyz"));
    }

    void hex_view()
    {
        Rig rig;
        // In the hex view, raw bytes become two-digit pairs, each followed by a space. As-text
        // pieces stay text, and sent and error pieces still begin with a line feed.
        rig.buffer.set_if_show_hex(true);
        rig.rx("AB\n\x1B");
        rig.rx("[Batch size=2]", true);
        rig.buffer.append_sent("12", false);
        rig.buffer.append_sent("done\r\n", true);
        rig.buffer.AppendErrorText("E");
        QCOMPARE(rig.shown(), QStringLiteral("41 42 0A 1B [Batch size=2]\n31 32 \ndone\n\nE"));
        // Turning hex off and refreshing renders the same stored bytes again as text, so the raw
        // bytes are kept and not only their hex form.
        rig.buffer.set_if_show_hex(false);
        // The escape that waits for the rest of its sequence is not shown,
        // and our own summary is not taken for that rest.
        QCOMPARE(rig.shown(), QStringLiteral("AB\n[Batch size=2]\n12\ndone\n\nE"));

        Rig stamped(true);
        stamped.buffer.set_if_show_hex(true);
        stamped.rx("\x01\xFE", false, t0_);
        // Stamped hex output follows its stamp on a new line: 0x01 and 0xFE become "01 FE ".
        QCOMPARE(stamped.shown(), "\n" + stamp(t0_) + "01 FE ");
    }

    void echo_and_tx_off()
    {
        Rig rig;
        // With both flags off, plain received, as-text received and sent pieces are all dropped,
        // and updated() stays false.
        rig.buffer.set_if_show_echo(false);
        rig.buffer.set_if_show_tx(false);
        rig.rx("lost");
        rig.rx("also lost", true);
        rig.buffer.append_sent("gone", false);
        QVERIFY(!rig.buffer.updated());
        QCOMPARE(rig.shown(), QString());
        rig.buffer.set_if_show_hex(true);
        // Turning hex on afterwards still shows nothing, so the dropped pieces were never stored.
        QCOMPARE(rig.shown(), QString());
        rig.buffer.AppendErrorText("kept");
        QVERIFY(rig.buffer.updated());
        // Errors are still shown, with their leading line feed.
        QCOMPARE(rig.shown(), QStringLiteral("\nkept"));
    }

    void updated_flag_and_clear()
    {
        Rig rig;
        QVERIFY(!rig.buffer.updated());
        // The text is "a" plus a lead byte still waiting for the rest of its character. updated()
        // turns true now and false again after text().
        rig.rx("a\xE4");
        QVERIFY(rig.buffer.updated());
        QCOMPARE(rig.shown(), QStringLiteral("a"));
        QVERIFY(!rig.buffer.updated());
        rig.buffer.clear();
        QVERIFY(rig.buffer.updated());
        // After clear(), one all_text() reports a change and resets updated().
        QVERIFY(rig.buffer.all_text());
        QVERIFY(!rig.buffer.updated());
        // Pending bytes survive a clear.
        rig.rx("\xB8\xAD");
        QCOMPARE(rig.shown(), QString::fromUtf8("\xE4\xB8\xAD"));
    }

    void ring_advance_and_paging()
    {
        Rig rig;
        // 0 is rounded up to 512, the smallest stored size. See max_size_rounding_data.
        rig.buffer.set_max_size(0);
        QCOMPARE(rig.buffer.max_size(), 512);
        rig.buffer.set_list_size(5);
        // Each line is "Bnn:" plus 600 x and a line feed: 604 characters without the line feed,
        // more than max_size, across twelve reads.
        for (int i = 0; i < 12; ++i)
            rig.rx(QStringLiteral("B%1:").arg(i, 2, 10, QLatin1Char('0')).toLatin1() + QByteArray(600, 'x') + '\n');
        // A refresh shows at most max_size characters of the two newest chunks.
        const QString fresh = rig.shown();
        // A refresh shows at most max_size characters, so neither newest line is whole yet.
        QVERIFY(fresh.size() <= 512);
        QVERIFY(fresh.endsWith(QString(600 - 512 + 5, 'x') + '\n') || fresh.endsWith("x\n"));
        // With five chunks kept, three more pages follow the refresh and the fourth call finds
        // none.
        QVERIFY(rig.buffer.all_text());
        QVERIFY(rig.buffer.all_text());
        QVERIFY(rig.buffer.all_text());
        QVERIFY(!rig.buffer.all_text());
        QStringList heads;
        for (const QString &line : rig.plain().split('\n', Qt::SkipEmptyParts))
            heads << line.left(4);
        // Only the five newest lines survive, B07 to B11, and paged in they are whole at 604
        // characters each.
        QCOMPARE(heads, QStringList({"B07:", "B08:", "B09:", "B10:", "B11:"}));
        for (const QString &line : rig.plain().split('\n', Qt::SkipEmptyParts))
            QCOMPARE(line.size(), 604);
    }

    void list_size_rebuilds()
    {
        Rig rig;
        rig.buffer.set_max_size(0);
        // Each block is 525 bytes against a max_size of 512. heads() pages everything in through
        // everything().
        QSignalSpy spy(&rig.buffer, &TextBuffer::list_size_changed);
        auto block = [&](int i) { rig.rx(QStringLiteral("C%1:").arg(i).toLatin1() + QByteArray(520, '.') + '\n'); };
        for (int i = 0; i < 25; ++i)
            block(i);
        auto heads = [&] {
            QStringList h;
            for (const QString &line : rig.everything().split('\n', Qt::SkipEmptyParts))
                h << line.section(':', 0, 0);
            return h;
        };
        // By default twenty of the 25 blocks are kept.
        QCOMPARE(heads().size(), 20);
        rig.buffer.set_list_size(5);
        // Shrinking to five drops the oldest, keeping C20 to C24.
        QCOMPARE(heads(), QStringList({"C20", "C21", "C22", "C23", "C24"}));
        rig.buffer.set_list_size(8);
        // Growing back to eight does not bring the dropped blocks back.
        QCOMPARE(heads(), QStringList({"C20", "C21", "C22", "C23", "C24"}));
        for (int i = 25; i < 28; ++i)
            block(i);
        QCOMPARE(heads(), QStringList({"C20", "C21", "C22", "C23", "C24", "C25", "C26", "C27"}));
        block(28);
        // Once the ring holds eight again, a ninth block pushes out the oldest, C20.
        QCOMPARE(heads().first(), QStringLiteral("C21"));
        rig.buffer.set_list_size(1);
        // A list size below 2 is raised to 2.
        QCOMPARE(rig.buffer.list_size(), 2);
        rig.buffer.set_max_size(5000);
        // After the max_size change only the two newest blocks, C27 and C28, remain, and nothing
        // older is left to page in.
        QCOMPARE(heads(), QStringList({"C27", "C28"}));
        QVERIFY(!rig.buffer.all_text());
        // Three signals, one from each of the three set_list_size calls; the max_size change emits
        // none here.
        QCOMPARE(spy.count(), 3);
    }

    void trimming_never_shows_half_a_sequence()
    {
        // Padding shifts where the 700-byte cut and the 512-character trim fall against the
        // 10-byte "\x1B[0;31mXYZ". The text shown must hold no part of an escape sequence.
        for (int pad = 0; pad < 12; ++pad) {
            Rig rig;
            rig.buffer.set_max_size(0);
            QByteArray b;
            while (b.size() < 1500)
                b += "\x1B[0;31mXYZ";
            b += QByteArray(pad, 'X');
            rig.rx(b.left(700));
            rig.rx(b.mid(700));
            const QString s = rig.shown();
            QVERIFY2(QRegularExpression("^[XYZ]+$").match(s).hasMatch(), qPrintable(s.left(20)));
            QVERIFY(s.size() <= 512);
        }
        for (int pad = 0; pad < 2; ++pad) {
            Rig rig;
            rig.buffer.set_max_size(0);
            // Each emoji is four UTF-8 bytes and a surrogate pair. With 0 or 1 leading bytes, the
            // trim must start on a high surrogate and never on half a pair.
            rig.rx(QByteArray(pad, 'a') + QByteArray("\xF0\x9F\x98\x80").repeated(400));
            const QString s = rig.shown();
            QVERIFY(s.size() <= 512);
            QVERIFY(s.at(0).isHighSurrogate());
        }
    }

    void paging_needs_a_document()
    {
        // Without a document, no paging happens, text() returns an empty string and updated()
        // stays false after it.
        TextBuffer buffer;
        buffer.AppendErrorText("x");
        QVERIFY(!buffer.all_text());
        QCOMPARE(buffer.text(), QString());
        QVERIFY(!buffer.updated());

        // The text area goes away with its view; the buffer must notice.
        auto view = std::make_unique<TerminalDocument>();
        buffer.set_doc(view->doc());
        QVERIFY(buffer.all_text());
        // Destroying the view destroys the document. all_text() must then report false, and text()
        // must not touch the old document.
        view.reset();
        QVERIFY(!buffer.all_text());
        buffer.text();
    }

    void default_format_is_the_documents()
    {
        TerminalDocument view;
        QTextCharFormat green;
        green.setForeground(QColor(Qt::green));
        green.setFontItalic(true);
        // The document's block format, green and italic, is the base for every fragment.
        QTextCursor(view.text_document()).setBlockCharFormat(green);
        TextBuffer buffer;
        buffer.set_if_show_time(false);
        buffer.set_doc(view.doc());
        buffer.append_received("\x1B[31mred\x1B[0mplain", 15, t0_, false);
        buffer.text();
        QTextCursor c(view.text_document());
        c.setPosition(1);
        // Position 1 reads "r": the device colour 31 is laid over the base, so italic stays.
        QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::darkRed));
        QVERIFY(c.charFormat().fontItalic());
        c.setPosition(6);
        // Position 6 reads a character after the "\x1B[0m" reset, which returns to the document's
        // green italic and not to an empty format.
        QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::green));
        QVERIFY(c.charFormat().fontItalic());
    }

    void scrollbar_retunes_max_size()
    {
        Rig rig;
        QSignalSpy spy(&rig.buffer, &TextBuffer::max_size_changed);
        // Two calls with 1.0 raise max_size to 10752 and then 22016. A huge value is capped at
        // 200000512. Each of these emits max_size_changed.
        rig.buffer.aysnc_scrollbar_size(1.0f);
        QCOMPARE(rig.buffer.max_size(), 10752);
        rig.buffer.aysnc_scrollbar_size(1.0f);
        QCOMPARE(rig.buffer.max_size(), 22016);
        rig.buffer.aysnc_scrollbar_size(1e9f);
        QCOMPARE(rig.buffer.max_size(), 200000512);
        QCOMPARE(spy.count(), 3);

        rig.view.text_document()->setPlainText(QString(9999, 'x'));
        // characterCount counts the closing paragraph separator too, so 9999 characters give
        // 10000.
        QCOMPARE(rig.view.text_document()->characterCount(), 10000);
        rig.buffer.aysnc_scrollbar_size(0.5f);
        rig.buffer.aysnc_scrollbar_size(0.45f);
        rig.buffer.aysnc_scrollbar_size(std::numeric_limits<float>::quiet_NaN());
        // 0.5, 0.45, NaN and a negative value leave max_size unchanged, and no signal is emitted
        // for them.
        rig.buffer.aysnc_scrollbar_size(-0.5f);
        QCOMPARE(spy.count(), 3);
        rig.buffer.aysnc_scrollbar_size(0.1f);
        QCOMPARE(rig.buffer.max_size(), 2048);

        TextBuffer alone;
        // A buffer without a document still takes a size from the scrollbar call.
        alone.aysnc_scrollbar_size(0.5f);
        QCOMPARE(alone.max_size(), 5120);
    }

    void max_size_rounding_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("stored");
        // Stored values are multiples of 512 strictly above the value: 511 gives 512, 512 gives
        // 1024, 5119 gives 5120. Negative values give 512, and large values stop at 200000512.
        QTest::newRow("0") << 0 << 512;
        QTest::newRow("511") << 511 << 512;
        QTest::newRow("512") << 512 << 1024;
        QTest::newRow("5119") << 5119 << 5120;
        QTest::newRow("negative") << -5000 << 512;
        QTest::newRow("huge") << std::numeric_limits<int>::max() << 200000512;
    }

    void max_size_rounding()
    {
        QFETCH(int, value);
        QFETCH(int, stored);
        TextBuffer buffer;
        QSignalSpy spy(&buffer, &TextBuffer::max_size_changed);
        buffer.set_max_size(value);
        QCOMPARE(buffer.max_size(), stored);
        // max_size_changed is emitted once for every set, even when the value was rounded.
        QCOMPARE(spy.count(), 1);
    }

    void encoders()
    {
        TextBuffer buffer;
        QVERIFY(buffer.checkEncoder(QStringLiteral("UTF-8")));
        QVERIFY(buffer.checkEncoder(QStringLiteral("GBK")));
        QVERIFY(!buffer.checkEncoder(QStringLiteral("No-Such-Codec")));
        QVERIFY(!buffer.checkEncoder(QString()));

        Rig rig;
        QSignalSpy spy(&rig.buffer, &TextBuffer::encoder_changed);
        // An unknown name is still stored and signalled. Decoding then goes on as UTF-8, which
        // also completes a character split across reads.
        rig.buffer.set_encoder(QStringLiteral("No-Such-Codec"));
        QCOMPARE(rig.buffer.encoder(), QStringLiteral("No-Such-Codec"));
        QCOMPARE(spy.count(), 1);
        rig.rx("\xE4\xB8\xAD\xE4");
        rig.rx("\xB8\xAD");
        QCOMPARE(rig.shown(), QString::fromUtf8("\xE4\xB8\xAD\xE4\xB8\xAD"));

        // Sent bytes use the encoder; status lines are UTF-8 whatever it is.
        Rig gbk;
        gbk.buffer.set_encoder(QStringLiteral("GBK"));
        // Sent bytes are decoded with the GBK encoder, while an as-text sent piece is read as
        // UTF-8 whatever the encoder is.
        gbk.buffer.append_sent("\xD6\xD0", false);
        gbk.buffer.append_sent(QString::fromUtf8("[\xE5\xB7\xB2\xE5\x8F\x91\xE9\x80\x81]").toUtf8(), true);
        QCOMPARE(gbk.shown(), QString::fromUtf8("\n\xE4\xB8\xAD\n[\xE5\xB7\xB2\xE5\x8F\x91\xE9\x80\x81]"));
    }

    void ten_megabytes_without_line_feed()
    {
        Rig rig(true);
        // 10 MiB of 'a' with no line feed, stamped, in one read.
        const QByteArray big(10 * 1024 * 1024, 'a');
        rig.rx(big, false, t0_);
        const int max = rig.buffer.max_size();
        QVERIFY(rig.shown().size() <= max);
        const QString all = rig.everything();
        // The paged-in whole stays within 20 × (2 × max + 64), so the flood is trimmed rather than
        // kept. It still ends with the newest bytes.
        QVERIFY(all.size() <= 20 * (2 * max + 64));
        QVERIFY(all.endsWith(QString(100, 'a')));
        rig.buffer.set_if_show_hex(true);
        QVERIFY(rig.everything().size() <= 20 * (2 * max + 64));
        // In the hex view, the same bytes end in "61 61 ", within the same bound.
        QVERIFY(rig.plain().endsWith("61 61 "));

        // The same flood in the blocks a link delivers.
        Rig blocks(true);
        for (int i = 0; i < big.size(); i += 4096)
            blocks.buffer.append_received(big.constData() + i, 4096, t0_, false);
        QVERIFY(blocks.everything().size() <= 20 * (max + 4096 + 64));
    }

    void bad_bytes_shown()
    {
        Rig rig;
        // "\x1B[31m" arrives in three reads and still colours R. The "\x1B[999" that follows is
        // never closed.
        rig.rx("\x1B");
        rig.rx("[31");
        rig.rx("mR\x1B[999");
        rig.rx(QByteArray("\0\x1B[2J\xC0\xAF", 7));
        const QString s = rig.shown();
        // Sequences are consumed whole, whatever reads they came in; a NUL
        // inside one draws nothing; bytes that are no UTF-8 show as such.
        QCOMPARE(s, QString::fromUtf8("R\xEF\xBF\xBD\xEF\xBF\xBD"));
        // 31 without bold gives Qt::darkRed.
        QCOMPARE(rig.format_of("R").foreground().color(), QColor(Qt::darkRed));
    }

    void carriage_return_and_backspace_data()
    {
        // shown is the result with set_if_cr_new_line off, kept_as_lines the result with it on,
        // where a carriage return keeps the old line as a line of its own.
        QTest::addColumn<QByteArrayList>("reads");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("kept_as_lines");
        QTest::newRow("progress") << QByteArrayList{"Progress 10%\rProgress 50%", "\rProgress 100%\n"}
                                  << "Progress 100%\n" << "Progress 10%\nProgress 50%\nProgress 100%\n";
        // "xy" replaces the whole line, not only its first two characters.
        QTest::newRow("shorter text replaces all") << QByteArrayList{"abcdef\rxy\n"} << "xy\n" << "abcdef\nxy\n";
        QTest::newRow("CR LF is one line end") << QByteArrayList{"a\r", "\nb\r\n"} << "a\nb\n" << "a\nb\n";
        // "\x1B[K" after the carriage return erases the rest of the line, so only the line feed is
        // left.
        QTest::newRow("erase after CR empties the line") << QByteArrayList{"spin |\r\x1B[K\n"} << "\n" << "spin |\n";
        QTest::newRow("CR at a line's start") << QByteArrayList{"a\n\rb"} << "a\nb" << "a\nb";
        // Backspace removes the character before it: "abc" becomes "ab", "d" gives "abd", two more
        // backspaces leave "a", and then "e" gives "ae".
        QTest::newRow("backspace") << QByteArrayList{"abc\b", "d\b\be"} << "ae" << "ae";
        QTest::newRow("backspace over colours") << QByteArrayList{"a\x1B[31mb\bc"} << "ac" << "ac";
        // Backspace never goes past the start of the line: "a" on the line above stays.
        QTest::newRow("backspace stops at the line") << QByteArrayList{"a\nb\b\b\bc"} << "a\nc" << "a\nc";
        // One backspace removes a whole surrogate pair.
        QTest::newRow("backspace a surrogate pair") << QByteArrayList{"x\xF0\x9F\x98\x80\by"} << "xy" << "xy";
        // BEL, NUL, a "\x1B[5n" query and 0x0E draw nothing.
        QTest::newRow("bell and other controls") << QByteArrayList{QByteArray("a\x07" "b\0c\x1B[5n\x0e", 10)} << "abc" << "abc";
    }

    void carriage_return_and_backspace()
    {
        QFETCH(QByteArrayList, reads);
        QFETCH(QString, shown);
        QFETCH(QString, kept_as_lines);
        // The same reads run with both settings, each in a fresh Rig.
        for (bool keep : {false, true}) {
            Rig rig;
            rig.buffer.set_if_cr_new_line(keep);
            for (const QByteArray &r : reads)
                rig.rx(r);
            QCOMPARE(rig.shown(), keep ? kept_as_lines : shown);
        }
        // Stamped, as one block.
        Rig stamped(true);
        // With the reads joined into one stamped block and the stamps removed, the text must equal
        // "\n" plus shown. A trailing line feed adds no empty line there.
        stamped.rx(reads.join(), false, t0_);
        QString unstamped = "\n" + shown;
        if (unstamped.endsWith(QLatin1Char('\n')))
            unstamped.chop(1);
        QCOMPARE(stamped.shown().remove(QRegularExpression(R"(\[\d\d:\d\d:\d\d\.\d\d\d\] )")), unstamped);
    }

    // Stamped, a block begins a new line, but for the rest of a line that
    // a carriage return ended, which rewrites it with its own time.
    void carriage_return_across_blocks()
    {
        Rig rig(true);
        const QDateTime t1 = t0_.addSecs(1);
        // The "10%" line ends in a carriage return. "50%" at t1 rewrites it with the t1 stamp,
        // "\n" then ends that line, and "b" starts a new line.
        rig.rx("a\n10%\r", false, t0_);
        rig.rx("50%\r", false, t1);
        rig.rx("\n", false, t1);
        rig.rx("b", false, t1);
        QCOMPARE(rig.shown(), "\n" + stamp(t0_) + "a\n" + stamp(t1) + "50%\n" + stamp(t1) + "b");
    }

    // The device's colours hold over lines, reads, our own stamps, echoes
    // and errors, and chunk starts, until it resets them.
    void device_colours_carry_over()
    {
        Rig rig(true);
        // "32" is the colour of received text until the device sets its own. "\x1B[1;33m" is split
        // across two reads.
        rig.buffer.set_ansi_rx(QStringLiteral("32"));
        rig.rx("\x1B[1;3", false, t0_);
        rig.rx("3mA\nB", false, t0_);
        // A sent echo and an error come in the middle of the device's yellow.
        rig.buffer.append_sent("S\n", true);
        rig.buffer.AppendErrorText("E");
        rig.rx("C\n\x1B[mD\n", false, t0_);
        // With max_size 512, the twenty 101-byte lines fill several chunks, so the blue "\x1B[34m"
        // has to carry over chunk starts.
        rig.buffer.set_max_size(0);
        for (int i = 0; i < 20; ++i)
            rig.rx("\x1B[34m" + QByteArray(100, 'x') + "\n", false, t0_);
        rig.rx("Z", false, t0_);
        const QString s = rig.everything();
        QVERIFY(!s.contains(QChar(0x1B)));
        for (const char *yellow : {"A", "B", "C"}) {
            // Bold with 33 gives bright Qt::yellow. It holds on B after a line feed and on C after
            // the echo and the error.
            QCOMPARE(rig.format_of(yellow).foreground().color(), QColor(Qt::yellow));
            QCOMPARE(rig.format_of(yellow).fontWeight(), 75);
        }
        QCOMPARE(rig.format_of("[13:04").background().color(), QColor(Qt::yellow));
        QCOMPARE(rig.format_of("[13:04").foreground().style(), Qt::NoBrush);
        // The echo and the error do not take the device colour. No error colour is set here, so E
        // has no brush.
        QCOMPARE(rig.format_of("S").fontWeight(), 50);
        QCOMPARE(rig.format_of("E").foreground().style(), Qt::NoBrush);
        // A reset returns to the received text's colour.
        QCOMPARE(rig.format_of("D").foreground().color(), QColor(Qt::darkGreen));
        QCOMPARE(rig.format_of("Z").foreground().color(), QColor(Qt::darkBlue));
        // Refreshed, the newest chunks alone still know the colour.
        rig.shown();
        QCOMPARE(rig.format_of("Z").foreground().color(), QColor(Qt::darkBlue));
        QCOMPARE(rig.format_of("x").foreground().color(), QColor(Qt::darkBlue));
    }

    void line_tap()
    {
        TextBuffer buffer;
        buffer.set_if_show_time(false);
        QStringList pieces;
        // The tap gets each piece with its hex flag and a line flag. The escape sequences are
        // removed before comparing.
        buffer.set_tap([&](bool hex, const QString &piece, bool line) {
            if (!hex)
                pieces << (line ? QStringLiteral("line:") : QString()) + QString(piece).remove(QRegularExpression("\x1B\\[[0-9;]*m"));
        });
        buffer.append_received("10%\r20%", 8, t0_, false);
        buffer.append_received("\b!\n", 3, t0_, false);
        buffer.set_tap(nullptr);
        // Traced: "10%" is passed. The carriage return then gives a line call with an empty text,
        // "20%" follows, the backspace gives the line call "20", and "!\n" comes last.
        QCOMPARE(pieces, QStringList({"10%", "line:", "20%", "line:20", "!\n"}));
    }

    void colour_preview()
    {
        Rig rig;
        TerminalDocument preview;
        // The preview document shows a sample labelled with the escape text "\x1B[1;31". The
        // sample's first |-CONTENT-| is plain and its last one carries the format.
        rig.buffer.setTextTermFormatting(preview.doc(), QStringLiteral("1;31"));
        const QString s = preview.text_document()->toPlainText();
        QCOMPARE(s, QString::fromUtf8("Ansi\xE8\xBD\xAC\xE4\xB9\x89\xE7\xA0\x81: \n\n\\x1B[1;31|-CONTENT-|\n--------------\n|-CONTENT-| "));
        QTextCursor c(preview.text_document());
        c.setPosition(s.indexOf("|-CONTENT-|") + 1);
        QCOMPARE(c.charFormat().foreground().style(), Qt::NoBrush);
        c.setPosition(s.lastIndexOf("|-CONTENT-|") + 1);
        QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::red));
        QCOMPARE(c.charFormat().fontWeight(), 75);
        // The call is made with no preview document to write into.
        rig.buffer.setTextTermFormatting(nullptr, QStringLiteral("1"));
    }
};

QTEST_MAIN(Tst_TextBuffer)
#include "tst_textbuffer.moc"
