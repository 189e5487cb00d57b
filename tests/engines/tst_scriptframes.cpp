/*
 * Tests the scripted decoder engine by loading small decode scripts and checking what it makes of
 * byte streams. use() calls h_.fresh() and then configure(), recording a test failure if the
 * script is refused. decode() hands the whole stream to process() in one call and sorts the
 * resulting frames into value rows and text frames, taking the bad-frame count and notes from the
 * report interface. Every test calls use() before it decodes anything.
 */
#include <QThread>
#include <QtTest>
#include <cmath>

#include "engineharness.h"

// The scripted decoder: rows from arrays and named objects, bad frames,
// script errors with their line, a script that never returns, answers that
// are not numbers, delimiters, and decoding on another thread than the one
// that configured it.
class Tst_ScriptFrames : public QObject
{
    Q_OBJECT
    EngineHarness h_{"ScriptFrames.so"};

    // The engine is cast to its other interfaces at the point of use; initTestCase fails the run
    // if either cast gives null.
    DataEngineConfigInterface *config() const { return dynamic_cast<DataEngineConfigInterface *>(h_.engine()); }
    DataEngineReportInterface *report() const { return dynamic_cast<DataEngineReportInterface *>(h_.engine()); }

    struct Outcome {
        std::vector<std::vector<float>> rows;
        QList<QByteArray> text; // frames without values
        qint64 bad = 0;
        QStringList notes;
    };
    // The buffer is a local copy that stays alive while the frames are read, because frame offsets
    // index into it. Start and end are inclusive, so for "1,2,3\r\nbad\n" the frame "bad\n" has
    // start 7 and end 10, and mid(7, 4) gives it back.
    Outcome decode(const QByteArray &stream)
    {
        Outcome o;
        QByteArray buffer = stream;
        h_.engine()->process(buffer.constData(), buffer.size());
        o.bad = report()->bad_frames;
        o.notes = report()->notes;
        for (const Frame *f : h_.engine()->frames) {
            if (f->values.empty())
                o.text.append(buffer.mid(f->start, f->end - f->start + 1));
            else
                o.rows.push_back(f->values);
        }
        return o;
    }

    // QVERIFY2 returns only from this helper, so the calling test still runs, with the failure
    // already recorded.
    void use(const QString &script)
    {
        h_.fresh();
        const QString error = config()->configure(script);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

private slots:
    void initTestCase() { QVERIFY(config() && report()); }

    void arraysObjectsAndBadFrames()
    {
        use("function decode(line) {\n"
            "    if (line === 'bad') return null;\n"
            "    if (line.charAt(0) === '{') return JSON.parse(line);\n"
            "    if (line === 'one') return 7;\n"
            "    if (line.indexOf(',') < 0) return undefined;\n"
            "    return line.split(',').map(Number);\n"
            "}\n");
        // Traced through the script: "1,2,3" gives {1,2,3}; "bad" gives null and is counted as a
        // bad text frame; "hello" gives undefined and is text but not counted; the two objects
        // give {2,1} and {NaN,5}; "one" gives {7}; "4,5" gives the fifth row. "partial" has no
        // line end, so it is never decoded.
        const Outcome o = decode("1,2,3\r\nbad\nhello\n{\"b\":2,\"a\":1}\n{\"a\":5}\none\n4,5\npartial");
        QCOMPARE(o.rows.size(), size_t(5));
        QCOMPARE(o.rows[0], (std::vector<float>{1, 2, 3}));
        QCOMPARE(o.rows[1], (std::vector<float>{2, 1}));
        QCOMPARE(o.rows[2].size(), size_t(2));
        QVERIFY(std::isnan(o.rows[2][0])); // "b" omitted: a gap
        QCOMPARE(o.rows[2][1], 5.0f);
        QCOMPARE(o.rows[3], (std::vector<float>{7}));
        QCOMPARE(o.bad, qint64(1));
        QCOMPARE(o.text, (QList<QByteArray>{"bad\n", "hello\n"}));
        // Channel names follow the order in which the keys first appear, "b" before "a", not
        // alphabetical order.
        QCOMPARE(h_.channel_names(), QStringList({"b", "a"}));
        // Four is the length of "bad\n", the only frame counted as bad.
        QCOMPARE(report()->skipped_bytes, qint64(4));
    }

    // An exception names its line; the frame is text; the next frames decode.
    void scriptErrorsNameTheLine()
    {
        use("function decode(line) {\n"
            "    if (line === 'x')\n"
            "        return undefinedThing.value;\n"
            "    return [Number(line)];\n"
            "}\n");
        const Outcome o = decode("1\nx\n2\nx\n3\n");
        QCOMPARE(o.rows, (std::vector<std::vector<float>>{{1}, {2}, {3}}));
        QCOMPARE(o.text, (QList<QByteArray>{"x\n", "x\n"}));
        // Once a second at most.
        QCOMPARE(o.notes.size(), 1);
        QVERIFY2(o.notes.first().contains("line 3: ReferenceError"), qPrintable(o.notes.first()));
    }

    void loopingScriptIsInterrupted()
    {
        // The loop never ends on its own, so "2" can only decode if the engine interrupts the call
        // for "loop".
        use("function decode(line) { if (line === 'loop') for (;;) {} return [Number(line)]; }");
        const Outcome o = decode("1\nloop\n2\n");
        QCOMPARE(o.rows, (std::vector<std::vector<float>>{{1}, {2}}));
        QCOMPARE(o.text, (QList<QByteArray>{"loop\n"}));
        QVERIFY2(o.notes.join("").contains("longer than 50 ms"), qPrintable(o.notes.join("|")));
    }

    // Each answer is returned for every line except "n". The [3] returned for "n" shows that
    // decoding goes on after a rejected answer.
    void answersThatAreNotNumbers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("a text") << "'12'" << "decode returned 12, neither numbers nor an object";
        QTest::newRow("array with a text") << "[1, 'two']" << "decode returned [1] = two, not a number";
        QTest::newRow("object with a text") << "({a: 1, b: 'x'})" << "decode returned b: x, not a number";
        QTest::newRow("a boolean") << "true" << "decode returned true";
    }
    void answersThatAreNotNumbers()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        // %1 is spliced into the script as it stands, so the answer is JavaScript source, not a
        // string value.
        use(QStringLiteral("function decode(line) { return line === 'n' ? [3] : %1; }").arg(answer));
        const Outcome o = decode("q\nn\n");
        QCOMPARE(o.rows, (std::vector<std::vector<float>>{{3}}));
        QCOMPARE(o.text, (QList<QByteArray>{"q\n"}));
        QVERIFY2(o.notes.join("").contains(message), qPrintable(o.notes.join("|")));
    }

    void badScriptsAreRefused_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("message");
        QTest::newRow("syntax") << "var a = 1;\nfunction decode(line) { return [ }" << "line 2: SyntaxError";
        QTest::newRow("no decode") << "function parse(line) { return [1]; }" << "no function decode(frame)";
        QTest::newRow("loops when loaded") << "for (;;) {}" << "longer than 50 ms when loaded";
        QTest::newRow("empty end") << "var framing = {end: ''}; function decode(f) { return [1]; }" << "framing.end is empty";
    }
    void badScriptsAreRefused()
    {
        QFETCH(QString, script);
        QFETCH(QString, message);
        // A good script is loaded first. A refused configure must leave it in force, which the
        // decode of "4\n" afterwards checks.
        use("function decode(line) { return [Number(line)]; }");
        const QString error = config()->configure(script);
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(decode("4\n").rows, (std::vector<std::vector<float>>{{4}}));
    }

    // Frames between delimiters the script names; bytes around them are
    // gaps, and the frame's bytes reach the script one character each.
    void delimitersAndBinaryBytes()
    {
        // The doubled backslash leaves \x02 for the JavaScript parser, so start and end are the
        // single bytes 0x02 and 0x03.
        use("var framing = {start: '\\x02', end: '\\x03'};\n"
            "function decode(f) {\n"
            "    var out = [];\n"
            "    for (var i = 0; i < f.length; i++) out.push(f.charCodeAt(i));\n"
            "    return out;\n"
            "}\n");
        // The sixteen bytes split into the gap "zz", the frame ff 00 80, the gap "junk" and the
        // frame 01. The final 02 05 has no end byte, so it yields no row; the char codes equal the
        // byte values.
        const Outcome o = decode(QByteArray("zz\x02\xff\x00\x80\x03junk\x02\x01\x03\x02\x05", 16));
        QCOMPARE(o.rows, (std::vector<std::vector<float>>{{255, 0, 128}, {1}}));
    }

    // Configured on this thread, decoding on two others in turn, as links
    // come and go.
    void decodesOnOtherThreads()
    {
        use("function decode(line) { return [line.length]; }");
        for (int round = 0; round < 2; ++round) {
            Outcome o;
            // o is written on the new thread and read only after wait() returns. A new thread each
            // round checks that the configured script survives a change of thread.
            QThread *t = QThread::create([&]() { o = decode("abc\nde\n"); });
            t->start();
            QVERIFY(t->wait(10000));
            delete t;
            QCOMPARE(o.rows, (std::vector<std::vector<float>>{{3}, {2}}));
        }
    }
};

QTEST_MAIN(Tst_ScriptFrames)
#include "tst_scriptframes.moc"
