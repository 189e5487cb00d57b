/*
 * Strings holding escape sequences are rendered into QTextDocuments through
 * AnsiFormatter::insert_ansi_text, and the character format at chosen characters is compared with
 * the expected weights, colours and styles. render() uses def_, a black monospace default set in
 * initTestCase. format_of locates a character by its first occurrence in the plain text. Each
 * *_data slot builds a table of rows, and the slot of the same name fetches its columns and runs
 * once per row.
 */
#include <QtTest>
#include <QFontDatabase>
#include <QTextCursor>
#include <QTextDocument>

#include "ansiformatter.h"

// SGR sequences against the character formats of the runs they produce.
class Tst_AnsiFormatter : public QObject
{
    Q_OBJECT

    QTextCharFormat def_;

    QTextDocument *render(const QString &text, QTextDocument *doc = nullptr)
    {
        // A created document gets the test object as parent and lives until the test ends; a
        // passed document is rendered into with the same default format.
        if (!doc)
            doc = new QTextDocument(this);
        AnsiFormatter::insert_ansi_text(doc, text, def_, true);
        return doc;
    }

    // Format of the first character of needle in the document.
    static QTextCharFormat format_of(QTextDocument *doc, const QString &needle)
    {
        // Only the first occurrence is found, so needles must be unique in the text; a missing
        // needle ends the whole run through qFatal.
        const int at = doc->toPlainText().indexOf(needle);
        if (at < 0)
            qFatal("'%s' not in '%s'", qPrintable(needle), qPrintable(doc->toPlainText()));
        QTextCursor c(doc);
        // A cursor reports the format of the character before its position, hence at + 1 to reach
        // the needle's first character.
        c.setPosition(at + 1);
        return c.charFormat();
    }

    static QColor fg(QTextDocument *doc, const QString &needle) { return format_of(doc, needle).foreground().color(); }
    static QColor bg(QTextDocument *doc, const QString &needle) { return format_of(doc, needle).background().color(); }

private slots:
    void initTestCase()
    {
        // Black is what colour_tables expects when a row gives no foreground, and what resets
        // return to.
        def_.setForeground(QColor(Qt::black));
        // font_codes expects code 10 to bring this family back.
        def_.setFontFamily(QStringLiteral("monospace"));
    }

    void bold_and_colour_order()
    {
        // The same two codes in both orders: bold first turns 31 into bright red, while bold after
        // the colour keeps darkRed, though both set weight 75.
        QTextDocument *doc = render(QStringLiteral("\x1B[1;31mA\x1B[0m\x1B[31;1mB"));
        QCOMPARE(doc->toPlainText(), QStringLiteral("AB"));
        QCOMPARE(format_of(doc, "A").fontWeight(), 75);
        QCOMPARE(fg(doc, "A"), QColor(Qt::red));
        QCOMPARE(format_of(doc, "B").fontWeight(), 75);
        QCOMPARE(fg(doc, "B"), QColor(Qt::darkRed));
    }

    void colour_tables_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        // An invalid colour means no expectation: for the foreground, colour_tables then wants
        // def_'s black, and for the background no brush at all.
        const QColor none;
        QTest::newRow("30 normal") << "30" << QColor(Qt::black) << none;
        QTest::newRow("37 normal") << "37" << QColor(Qt::lightGray) << none;
        QTest::newRow("33 after bold") << "1;33" << QColor(Qt::yellow) << none;
        // Backgrounds 40-47 take the bright table without bold: 41 gives red and 40 darkGray,
        // while foreground 31 alone is darkRed.
        QTest::newRow("41 always bright") << "41" << none << QColor(Qt::red);
        QTest::newRow("40") << "40" << none << QColor(Qt::darkGray);
        QTest::newRow("90") << "90" << QColor(Qt::darkGray) << none;
        QTest::newRow("96") << "96" << QColor(Qt::cyan) << none;
        QTest::newRow("107") << "107" << none << QColor(Qt::white);
        // Indexes 0-15 follow the basic colours, 0-7 like 30-37 and 8-15 like 90-97, and bold
        // still brightens the low eight.
        QTest::newRow("38;5;3 is 33") << "38;5;3" << QColor(Qt::darkYellow) << none;
        QTest::newRow("38;5;3 bold") << "1;38;5;3" << QColor(Qt::yellow) << none;
        QTest::newRow("38;5;9 is 91") << "38;5;9" << QColor(Qt::red) << none;
        QTest::newRow("48;5;4 is 44") << "48;5;4" << none << QColor(Qt::blue);
        QTest::newRow("48;5;15 is 107") << "48;5;15" << none << QColor(Qt::white);
        // Indexes 232-255 form a 24-step grey ramp: step k gives k/23, so 244 (step 12) gives
        // 12/23.
        QTest::newRow("grey 232") << "38;5;232" << QColor::fromRgbF(0, 0, 0) << none;
        QTest::newRow("grey 244") << "38;5;244" << QColor::fromRgbF(12 / 23.0, 12 / 23.0, 12 / 23.0) << none;
        QTest::newRow("grey 255") << "48;5;255" << none << QColor::fromRgbF(1, 1, 1);
        // Indexes 16-231 form a 6x6x6 cube with levels 0, 95, 135, 175, 215, 255 at 16 + 36r + 6g
        // + b; 110 = 16 + 72 + 18 + 4 gives (135, 175, 215).
        QTest::newRow("cube 16") << "38;5;16" << QColor(0, 0, 0) << none;
        QTest::newRow("cube 196 red") << "38;5;196" << QColor(255, 0, 0) << none;
        QTest::newRow("cube 46 green") << "38;5;46" << QColor(0, 255, 0) << none;
        QTest::newRow("cube 21 blue") << "38;5;21" << QColor(0, 0, 255) << none;
        QTest::newRow("cube 110") << "38;5;110" << QColor(135, 175, 215) << none;
        QTest::newRow("cube 231") << "48;5;231" << none << QColor(255, 255, 255);
        // The expectation matches (300 - 16) % 216 = 68 = 36*1 + 6*5 + 2, which means levels 1, 5
        // and 2, giving (95, 255, 135).
        QTest::newRow("above 255 stays in the cube") << "38;5;300" << QColor(95, 255, 135) << none;
        QTest::newRow("truecolour") << "38;2;10;20;30" << QColor(10, 20, 30) << none;
        QTest::newRow("truecolour bg") << "48;2;1;2;3" << none << QColor(1, 2, 3);
        // Truecolour parts above 255 are clamped, so 300 and 999 both become 255.
        QTest::newRow("truecolour clamped") << "38;2;300;0;999" << QColor(255, 0, 255) << none;
        // 31;42 alone would be darkRed on green; 7 swaps the two, and 27 swaps them back.
        QTest::newRow("swap 7") << "31;42;7" << QColor(Qt::green) << QColor(Qt::darkRed);
        QTest::newRow("swap twice 27") << "31;42;7;27" << QColor(Qt::darkRed) << QColor(Qt::green);
        // 8 gives the text its background colour, here the blue from 44.
        QTest::newRow("hidden 8") << "44;8" << QColor(Qt::blue) << QColor(Qt::blue);
        QTest::newRow("39 default fg") << "31;39" << QColor(Qt::black) << none;
        QTest::newRow("49 default bg") << "31;41;49" << QColor(Qt::darkRed) << none;
        // After 28, both colours are back to their defaults.
        QTest::newRow("28 defaults") << "31;41;28" << QColor(Qt::black) << none;
        // An empty part counts as 0, a reset, so only the codes after it apply.
        QTest::newRow("empty part resets") << "31;;32" << QColor(Qt::darkGreen) << none;
        QTest::newRow("leading empty part") << ";31" << QColor(Qt::darkRed) << none;
        QTest::newRow("unknown codes ignored") << "31;50;99;108;4000" << QColor(Qt::darkRed) << none;
        // A number too large to parse acts as a reset.
        QTest::newRow("overflowing number resets") << "31;99999999999999" << QColor(Qt::black) << none;
        // An unknown selector 1 after 38 drops only those two parts, and 32 still applies.
        QTest::newRow("38;1 bad selector, rest applied") << "38;1;32" << QColor(Qt::darkGreen) << none;
        // With the row wrapped, the text is ESC[31m then ESC[mX, and the bare ESC[m resets to
        // black.
        QTest::newRow("ESC[m resets") << "31m\x1B[" << QColor(Qt::black) << none;
        // After 38:2 an empty colour-space id and no id both give (10, 20, 30), while in
        // 48:2:0:1:2:3 the 0 is taken as that id.
        QTest::newRow("truecolour with colon") << "38:2::10:20:30" << QColor(10, 20, 30) << none;
        QTest::newRow("truecolour with colon, no space id") << "38:2:10:20:30" << QColor(10, 20, 30) << none;
        QTest::newRow("background truecolour with colon") << "48:2:0:1:2:3" << QColor(Qt::black) << QColor(1, 2, 3);
        QTest::newRow("256 with colon") << "38:5:196" << QColor(255, 0, 0) << none;
        QTest::newRow("256 with colon, then a code") << "48:5:21;31" << QColor(Qt::darkRed) << QColor(0, 0, 255);
        // Parts after a colon belong to the 38, so 1 is palette index 1 (darkRed) and not the bold
        // code.
        QTest::newRow("colon parts are no codes") << "38:5:1" << QColor(Qt::darkRed) << none;
        // With no background set, 8 makes the foreground transparent instead.
        QTest::newRow("conceal without a ground") << "8" << QColor(Qt::transparent) << none;
        QTest::newRow("28 shows it again") << "8;28" << QColor(Qt::black) << none;
    }

    void colour_tables()
    {
        QFETCH(QString, codes);
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        // Each row becomes ESC [ codes m X, and only X may remain as text.
        QTextDocument *doc = render(QStringLiteral("\x1B[") + codes + QStringLiteral("mX"));
        QCOMPARE(doc->toPlainText(), QStringLiteral("X"));
        const QTextCharFormat f = format_of(doc, "X");
        // An invalid expected foreground stands for def_'s black, and an invalid background for
        // NoBrush.
        QCOMPARE(f.foreground().color(), foreground.isValid() ? foreground : QColor(Qt::black));
        if (background.isValid())
            QCOMPARE(f.background().color(), background);
        else
            QCOMPARE(f.background().style(), Qt::NoBrush);
    }

    void extended_colour_missing_parts()
    {
        // No selector: nothing. Missing parts: an unset colour as a solid brush.
        QTextDocument *doc = render(QStringLiteral("\x1B[31;38mA\x1B[38;5mB\x1B[38;2;1;2mC\x1B[48;7mD"));
        QCOMPARE(doc->toPlainText(), QStringLiteral("ABCD"));
        QCOMPARE(fg(doc, "A"), QColor(Qt::darkRed));
        for (const char *s : {"B", "C"}) {
            QCOMPARE(format_of(doc, s).foreground().style(), Qt::SolidPattern);
            // The brush is set, but its QColor is invalid.
            QVERIFY(!fg(doc, s).isValid());
        }
        QCOMPARE(format_of(doc, "D").background().style(), Qt::SolidPattern);
        QVERIFY(!bg(doc, "D").isValid());
    }

    void font_codes()
    {
        // One sequence per letter, and settings carry over to the next letter unless reset. 2
        // gives a weight of 25 and 6 gives 87, while 22, 21 and 25 each bring the weight back to
        // 50. 0 clears underline and strike, and 10 restores the default font after 3;4;1.
        QTextDocument *doc = render(QStringLiteral("\x1B[2ma\x1B[6mb\x1B[1;22mc\x1B[1;21md\x1B[5;25me"
                                                   "\x1B[3mf\x1B[23mg\x1B[4mh\x1B[24mi\x1B[9mj\x1B[29mk"
                                                   "\x1B[4;9;0ml\x1B[3;4;1;10mm\x1B[20;26mn"));
        QCOMPARE(format_of(doc, "a").fontWeight(), 25);
        QCOMPARE(format_of(doc, "b").fontWeight(), 87);
        for (const char *s : {"c", "d", "e"})
            QCOMPARE(format_of(doc, s).fontWeight(), 50);
        QVERIFY(format_of(doc, "f").fontItalic());
        QVERIFY(!format_of(doc, "g").fontItalic());
        QVERIFY(format_of(doc, "h").fontUnderline());
        QVERIFY(!format_of(doc, "i").fontUnderline());
        QVERIFY(format_of(doc, "j").fontStrikeOut());
        QVERIFY(!format_of(doc, "k").fontStrikeOut());
        QVERIFY(!format_of(doc, "l").fontUnderline());
        QVERIFY(!format_of(doc, "l").fontStrikeOut());
        // 10 takes back the default font, colours stay.
        const QTextCharFormat m = format_of(doc, "m");
        QVERIFY(!m.fontItalic());
        QVERIFY(!m.fontUnderline());
        QCOMPARE(m.fontWeight(), 50);
        QCOMPARE(m.fontFamily(), QStringLiteral("monospace"));
        // 20 and 26 change nothing, so n's whole format equals m's.
        QCOMPARE(format_of(doc, "n"), m);
    }

    void font_style_codes()
    {
        // 11 asks for the family's first QFontDatabase style at def's 11 points.
        const QString family = QFont().family();
        QTextCharFormat def;
        def.setFontFamily(family);
        def.setFontPointSize(11);
        const QStringList styles = QFontDatabase().styles(family);
        QTextDocument doc;
        AnsiFormatter::insert_ansi_text(&doc, QStringLiteral("\x1B[11mA\x1B[0;19mB"), def, true);
        QCOMPARE(doc.toPlainText(), QStringLiteral("AB"));
        // A family without styles has nothing to compare A against.
        if (!styles.isEmpty()) {
            const QFont expected = QFontDatabase().font(family, styles.first(), 11);
            QCOMPARE(format_of(&doc, "A").font().weight(), expected.weight());
            QCOMPARE(format_of(&doc, "A").font().italic(), expected.italic());
        }
        // 19 asks for the ninth style, so it is checked only when fewer than nine styles exist,
        // where normal weight 50 is expected.
        if (styles.size() < 9)
            QCOMPARE(format_of(&doc, "B").fontWeight(), 50);
    }

    void every_sequence_is_consumed_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        // Every escape sequence, control string and control character must vanish, and only
        // printable text and tabs stay.
        QTest::newRow("erase display") << "a\x1B[2Jb" << "ab";
        QTest::newRow("cursor moves") << "a\x1B[H\x1B[1A\x1B[10C\x1B[sb\x1B[u" << "ab";
        QTest::newRow("private mode") << "\x1B[?25la\x1B[?25h" << "a";
        QTest::newRow("two-byte escapes") << "\x1B" "7a\x1B" "8\x1B(Bb\x1B=" << "ab";
        // Operating-system commands run up to BEL or ESC \, and their text is dropped.
        QTest::newRow("title ended by BEL") << "\x1B]0;user@host: ~\x07prompt" << "prompt";
        QTest::newRow("title ended by ST") << "\x1B]2;t\x1B\\x" << "x";
        QTest::newRow("device control string") << "\x1BPq#0;2;0;0;0\x1B\\z" << "z";
        // The single character 0x9B starts a control sequence just as ESC [ does.
        QTest::newRow("8-bit CSI") << QString("a") + QChar(0x9B) + "31mb" << "ab";
        QTest::newRow("lone escape") << "a\x1B" << "a";
        // An escape followed by a byte that starts no known sequence takes that byte with it: x
        // goes and y stays.
        QTest::newRow("escape then text") << "\x1Bxy" << "y";
        QTest::newRow("truncated at end") << "a\x1B[31" << "a";
        // The space is an intermediate byte, so the sequence runs on to the final byte b and
        // nothing is shown.
        QTest::newRow("intermediate byte") << "\x1B[31;1 b" << "";
        QTest::newRow("no parameters") << "\x1B[mX" << "X";
        // A non-ASCII digit is no parameter; it ends the sequence and stays as text along with mX.
        QTest::newRow("unicode digit ends it") << QString::fromUtf8("\x1B[\xd9\xa3mX") << QString::fromUtf8("\xd9\xa3mX");
        // A second ESC drops the first sequence and starts a new one.
        QTest::newRow("double escape") << "\x1B\x1B[31mX" << "X";
        // CAN (0x18) cancels the sequence and is itself not shown.
        QTest::newRow("cancelled") << "\x1B[31\x18X" << "X";
        QTest::newRow("empty parameters reset") << "\x1B[;mX" << "X";
        // BEL, BS, SOH and DEL are dropped; tab is kept.
        QTest::newRow("controls draw nothing") << "a\x07\x08\x01\x7F\tb" << "a\tb";
    }

    void every_sequence_is_consumed()
    {
        QFETCH(QString, input);
        QFETCH(QString, shown);
        QCOMPARE(render(input)->toPlainText(), shown);
    }

    void underline_styles()
    {
        // After a colon, 4 takes a style: 4:3 still underlines, while 4:0 turns underline off.
        QTextDocument *doc = render(QStringLiteral("\x1B[4:3ma\x1B[4:0mb\x1B[4mc\x1B[24md"));
        QVERIFY(format_of(doc, "a").fontUnderline());
        QVERIFY(!format_of(doc, "b").fontUnderline());
        QVERIFY(format_of(doc, "c").fontUnderline());
        QVERIFY(!format_of(doc, "d").fontUnderline());
    }

    void theme_palette()
    {
        // Three entries are replaced: 1 serves 31 and 38;5;1, 9 serves bold 31, and 12 serves
        // background 104.
        AnsiFormatter::Palette palette = AnsiFormatter::table_palette();
        palette[1] = QColor(0xf0, 0x50, 0x50);
        palette[9] = QColor(0xff, 0x80, 0x80);
        palette[12] = QColor(0x60, 0x90, 0xff);
        QTextDocument doc;
        AnsiFormatter::insert_ansi_text(&doc, QStringLiteral("\x1B[31ma\x1B[1;31mb\x1B[0;38;5;1mc\x1B[104md"), def_, true,
                                        palette);
        QCOMPARE(fg(&doc, "a"), palette[1]);
        QCOMPARE(fg(&doc, "b"), palette[9]);
        QCOMPARE(fg(&doc, "c"), palette[1]);
        QCOMPARE(bg(&doc, "d"), palette[12]);
    }

    void plain_text_in_cursor_format()
    {
        QTextDocument doc;
        // A new cursor sits at position 0, so the rendered text lands before old.
        QTextCursor c(&doc);
        QTextCharFormat blue;
        blue.setForeground(QColor(Qt::blue));
        c.insertText(QStringLiteral("old"), blue);
        // At the start the cursor carries the format of the first character.
        render(QStringLiteral("new\x1B[32mgreen\x1B[0mplain"), &doc);
        QCOMPARE(doc.toPlainText(), QStringLiteral("newgreenplainold"));
        QCOMPARE(fg(&doc, "new"), QColor(Qt::blue));
        QCOMPARE(fg(&doc, "green"), QColor(Qt::darkGreen));
        // After ESC[0m the text takes def_'s black, not the blue it started with.
        QCOMPARE(fg(&doc, "plain"), QColor(Qt::black));
        QCOMPARE(fg(&doc, "old"), QColor(Qt::blue));
    }

    void one_undo_step_and_line_feeds()
    {
        QTextDocument doc;
        // Four blocks hold a, b, c and d, so \r breaks a line just as \n does.
        render(QStringLiteral("a\n\x1B[31mb\rc\nd"), &doc);
        QCOMPARE(doc.blockCount(), 4);
        // The 31 set before b still holds for d across both line breaks.
        QCOMPARE(fg(&doc, "d"), QColor(Qt::darkRed));
        // A single undo removes everything, so the insertion is one edit block.
        doc.undo();
        QCOMPARE(doc.toPlainText(), QString());
    }
};

QTEST_MAIN(Tst_AnsiFormatter)
#include "tst_ansiformatter.moc"
