#include <QtTest>

#include "engine_interface/engineidleinterface.h"
#include "engineharness.h"

// Everything received is text, one frame per run of whole lines; a line
// without its end waits for it, or for the link to fall quiet.
class Tst_Passthrough : public QObject
{
    Q_OBJECT
    EngineHarness h_{"Passthrough.so"};

private slots:
    void wholeLinesAreFrames()
    {
        QVERIFY(h_.engine());
        const QByteArray bytes("line one\r\n\x00\xff two\rpartial", 24);
        for (const std::vector<int> &chunks : {std::vector<int>{0}, std::vector<int>{4}, std::vector<int>{1}}) {
            const auto out = h_.run(bytes, chunks);
            QByteArray joined;
            for (const Decoded &d : out) {
                QVERIFY(!d.wave);
                QVERIFY(d.values.empty());
                QCOMPARE(d.batch, 0);
                QVERIFY(d.gap.isEmpty());
                QVERIFY(d.bytes.endsWith('\n') || d.bytes.endsWith('\r'));
                joined += d.bytes;
            }
            QCOMPARE(joined + h_.rest, bytes);
            QCOMPARE(h_.rest, QByteArray("partial"));
        }
        h_.engine()->process("", 0);
        QVERIFY(h_.engine()->frames.isEmpty());
    }

    void aLongLineIsNotHeldForever()
    {
        const QByteArray line(5000, 'x');
        const auto out = h_.run(line, {1000});
        QCOMPARE(out.size(), size_t(1));
        QCOMPARE(out[0].bytes.size() + h_.rest.size(), line.size());
        QVERIFY(out[0].bytes.size() >= 4096);
    }

    // The hub calls idle() once the link is quiet: what waits is shown.
    void idleGivesWhatWaits()
    {
        auto *idle = qobject_cast<EngineIdleInterface *>(h_.root());
        QVERIFY(idle);
        QVERIFY(idle->idle_ms() > 0 && idle->idle_ms() <= 500);
        idle->idle("prompt> ", 8);
        QCOMPARE(h_.engine()->frames.size(), 1);
        QCOMPARE(h_.engine()->frames[0]->start, 0);
        QCOMPARE(h_.engine()->frames[0]->end, 7);
        idle->idle("", 0);
        QVERIFY(h_.engine()->frames.isEmpty());
    }
};

QTEST_MAIN(Tst_Passthrough)
#include "tst_passthrough.moc"
