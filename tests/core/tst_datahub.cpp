/*
 * Exercises the hub's channel store through its public calls. Rows are appended with append_row
 * under lockDatas/unlockDatas, and the tests then check ring contents, head position, effective
 * size, channel attributes and the signals emitted. Two helpers share the work: rows() writes rows
 * whose values encode both row and column, and ring0() copies channel 0's raw ring in storage
 * order so a re-layout can be compared slot by slot. Each slot builds its own DataHub, so no state
 * carries from one test to the next, and set_size comes first wherever rows are expected to be
 * kept.
 */
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <vector>

#include "datahub.h"

// The channel store: ring layout, re-layout, channel count adaptation and
// the per-channel attributes.
class Tst_DataHub : public QObject
{
    Q_OBJECT

    static void rows(DataHub &hub, int count, int width, float start = 0.0f)
    {
        hub.lockDatas();
        std::vector<float> row(static_cast<size_t>(width));
        for (int r = 0; r < count; ++r) {
            for (int c = 0; c < width; ++c)
                row[size_t(c)] = start + float(r) + 100.0f * float(c);
            hub.append_row(row);
        }
        hub.unlockDatas();
    }
    static std::vector<float> ring0(const DataHub &hub)
    {
        const float *r = hub.ring(0);
        // Copies size() floats from index 0, which is physical storage order, not time order, so
        // callers compare against where the wrap left each sample.
        return std::vector<float>(r, r + hub.size());
    }

private slots:
    void firstRowCreatesChannelsWithDefaults()
    {
        DataHub hub;
        hub.set_size(1000);
        QSignalSpy lines(&hub, SIGNAL(num_lines_changed()));
        QSignalSpy eff(&hub, SIGNAL(effective_size_changed()));
        // One four-wide row on a 1000-slot hub creates four channels with a single
        // num_lines_changed, while effective_size_changed stays silent for this first row even
        // though the count goes from 0 to 1.
        rows(hub, 1, 4);
        QCOMPARE(hub.num_lines(), 4);
        QCOMPARE(lines.count(), 1);
        QCOMPARE(eff.count(), 0);
        QCOMPARE(hub.effective_size(), 1);
        // head is the next write index: after one row it is 1.
        QCOMPARE(hub.head(), 1.0);
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(hub.names().at(c), QString("CH%1").arg(c + 1));
            QCOMPARE(hub.color(c), QColor("#FFFFFF"));
            QCOMPARE(hub.scale(c), 1.0);
            QCOMPARE(hub.offset(c), 0.0);
            QCOMPARE(hub.xoffset(c), 0);
            QCOMPARE(hub.decimal(c), -7);
            QVERIFY(hub.if_draws(c));
        }
        // rt_values holds the latest row: with start 0 and row 0, channel c reads 100·c.
        QCOMPARE(hub.rt_values(), (QList<qreal>{0.0, 100.0, 200.0, 300.0}));
    }

    void rowsWithoutRingOrValuesAreDropped()
    {
        DataHub hub;
        // No set_size yet, so there is no ring and these three rows are dropped without creating
        // channels.
        rows(hub, 3, 2);
        QCOMPARE(hub.num_lines(), 0);
        QCOMPARE(hub.effective_size(), 0);
        hub.set_size(10);
        hub.lockDatas();
        // A null row of width zero is ignored and leaves head at 0.
        hub.append_row(nullptr, 0);
        hub.unlockDatas();
        QCOMPARE(hub.num_lines(), 0);
        QCOMPARE(hub.head(), 0.0);
        // Garbage rows wider than the channel limit are never taken.
        std::vector<float> wide(DataHub::kMaxChannels + 1, 1.0f);
        // Repeating the over-limit row does not get it adopted, while a row exactly kMaxChannels
        // wide is then accepted.
        for (int i = 0; i < 25; ++i) {
            hub.lockDatas();
            hub.append_row(wide);
            hub.unlockDatas();
        }
        QCOMPARE(hub.num_lines(), 0);
        rows(hub, 1, DataHub::kMaxChannels);
        QCOMPARE(hub.num_lines(), DataHub::kMaxChannels);
    }

    static float at(const DataHub &hub, int channel, int row)
    {
        // row 0 is the oldest stored row
        const int idx = (hub.head_index() - hub.effective_size() + row + hub.size()) % hub.size();
        return hub.ring(channel)[idx];
    }

    // A row narrower than the channels leaves gaps; a wider width that
    // recurs is taken in with the values of the rows that led to it; a stray
    // wide row keeps what fits and its extra values are counted.
    void widthChangesLoseNoRow()
    {
        DataHub hub;
        hub.set_size(1000);
        rows(hub, 5, 4);
        // Five 4-wide rows, then 19 3-wide rows starting at 10: the channel count stays 4 and all
        // 24 rows are stored.
        rows(hub, 19, 3, 10.0f);
        QCOMPARE(hub.num_lines(), 4);
        QCOMPARE(hub.effective_size(), 24);
        // The last row is r = 18 of the second batch, so channel 2 holds 10 + 18 + 200 = 228.
        QCOMPARE(at(hub, 2, 23), 228.0f);
        // Channel 3 gets NaN where the narrower row left a gap, and rt_values shows the same gap.
        QVERIFY(std::isnan(at(hub, 3, 23)));
        QVERIFY(std::isnan(hub.rt_values().at(3)));

        // A partial first line, then the device's real width.
        DataHub partial;
        partial.set_size(1000);
        rows(partial, 1, 2, 7.0f);
        // A 2-wide first row, then 25 4-wide rows: the hub ends with 4 channels, and the first row
        // keeps NaN in channel 3.
        rows(partial, 25, 4, 1.0f);
        QCOMPARE(partial.num_lines(), 4);
        QCOMPARE(partial.effective_size(), 26);
        QVERIFY(std::isnan(at(partial, 3, 0)));
        for (int r = 1; r <= 25; ++r)
            for (int c = 0; c < 4; ++c)
                QCOMPARE(at(partial, c, r), 1.0f + float(r - 1) + 100.0f * float(c));
        // Widening to a width that recurs counts nothing as too wide.
        QCOMPARE(partial.counters().value(IntakeCounters::ValuesTooWide), qint64(0));

        // A third value on every tenth line.
        DataHub tenth;
        tenth.set_size(1000);
        for (int r = 1; r <= 100; ++r)
            rows(tenth, 1, r % 10 == 0 ? 3 : 2, float(r));
        QCOMPARE(tenth.num_lines(), 3);
        QCOMPARE(tenth.effective_size(), 100);
        for (int r = 1; r <= 100; ++r) {
            QCOMPARE(at(tenth, 0, r - 1), float(r));
            if (r % 10 == 0)
                QCOMPARE(at(tenth, 2, r - 1), float(r) + 200.0f);
            else
                QVERIFY(std::isnan(at(tenth, 2, r - 1)));
        }
        QCOMPARE(tenth.counters().value(IntakeCounters::ValuesTooWide), qint64(0));

        // A stray wide frame: what fits is kept, seven values are dropped
        // and said once.
        DataHub stray;
        stray.set_size(1000);
        rows(stray, 4, 3);
        // One 10-wide row among 3-wide ones keeps its first three values, and the other seven are
        // counted in ValuesTooWide.
        rows(stray, 1, 10, 50.0f);
        rows(stray, 100, 3);
        QCOMPARE(stray.num_lines(), 3);
        QCOMPARE(stray.effective_size(), 105);
        // Row 4 is the stray one: start 50, r 0, column 2 gives 250.
        QCOMPARE(at(stray, 2, 4), 250.0f);
        QCOMPARE(stray.counters().value(IntakeCounters::ValuesTooWide), qint64(7));
    }

    // A recorder's tap sees every row once, in order, with the values the
    // rows finally hold.
    void tapWaitsForTheWidth()
    {
        DataHub hub;
        hub.set_size(10); // smaller than the window a wider row waits in
        std::vector<std::vector<float>> seen;
        // The tap copies each row it is handed, so seen records order, width and final values.
        hub.set_row_tap([&](const float *v, int n) { seen.emplace_back(v, v + n); });
        rows(hub, 1, 2, 7.0f);
        rows(hub, 30, 4, 1.0f);
        rows(hub, 1, 5, 99.0f); // stray, expires after the window
        rows(hub, 70, 4, 40.0f);
        // 1 + 30 + 1 + 70 = 102 rows, each seen exactly once.
        QCOMPARE(int(seen.size()), 102);
        // The 2-wide first row reaches the tap at its own width: 7 and 107.
        QCOMPARE(seen[0], (std::vector<float>{7, 107}));
        for (int r = 1; r <= 30; ++r)
            QCOMPARE(seen[size_t(r)], (std::vector<float>{float(r), float(r) + 100, float(r) + 200, float(r) + 300}));
        // The stray 5-wide row is cut to the four channels, and its fifth value is the single one
        // counted as too wide.
        QCOMPARE(seen[31], (std::vector<float>{99, 199, 299, 399}));
        // The last row has start 40 and r 69, so it reads 109, 209, 309, 409.
        QCOMPARE(seen[101], (std::vector<float>{109, 209, 309, 409}));
        QCOMPARE(hub.counters().value(IntakeCounters::ValuesTooWide), qint64(1));
    }

    // The user's names win over the stream's and stay for channels to come.
    void userNamesWin()
    {
        DataHub hub;
        hub.set_size(100);
        // An empty entry leaves that channel its default CHn name.
        hub.set_user_names({"", "pressure"});
        rows(hub, 1, 3);
        QCOMPARE(hub.names(), (QList<QString>{"CH1", "pressure", "CH3"}));
        QSignalSpy renamed(&hub, SIGNAL(name_changed(int, QString)));
        hub.set_name(2, "flow");
        QCOMPARE(hub.user_names(), (QStringList{"", "pressure", "flow"}));
        // Clearing a name stores an empty entry, and the channel falls back to CH2.
        hub.set_name(1, "");
        QCOMPARE(hub.user_names(), (QStringList{"", "", "flow"}));
        QCOMPARE(hub.names(), (QList<QString>{"CH1", "CH2", "flow"}));
        // Both set_name calls on real channels emitted name_changed; the out-of-range call below
        // changes nothing.
        QCOMPARE(renamed.count(), 2);
        hub.set_name(7, "nothing"); // not a channel
        QCOMPARE(hub.user_names(), (QStringList{"", "", "flow"}));
    }

    void growKeepsTimeOrder()
    {
        DataHub hub;
        hub.set_size(10);
        rows(hub, 14, 1, 1.0f); // samples 1..14, full ring, head 4
        QCOMPARE(hub.head(), 4.0);
        QSignalSpy size(&hub, SIGNAL(size_changed()));
        QSignalSpy eff(&hub, SIGNAL(effective_size_changed()));
        // Growing to 20 lays the 10 stored samples oldest first at the end, with zeros before
        // them, and head wraps to 0.
        hub.set_size(20);
        QCOMPARE(size.count(), 1);
        QCOMPARE(eff.count(), 1);
        QCOMPARE(hub.head(), 0.0);
        QCOMPARE(hub.effective_size(), 10);
        std::vector<float> want(10, 0.0f);
        for (int i = 5; i <= 14; ++i)
            want.push_back(float(i));
        QCOMPARE(ring0(hub), want);
        // index_ramp is rebuilt to the new size as 0..19.
        QCOMPARE(hub.index_ramp().size(), size_t(20));
        QCOMPARE(hub.index_ramp().back(), 19.0f);
    }

    void shrinkKeepsNewest_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<std::vector<float>>("want");
        // ring of 10 holding samples 0..n-1 at index = sample % 10
        QTest::newRow("head 7") << 17 << std::vector<float>{12, 13, 14, 15, 16};
        QTest::newRow("head 3") << 13 << std::vector<float>{8, 9, 10, 11, 12};
    }
    void shrinkKeepsNewest()
    {
        QFETCH(int, written);
        QFETCH(std::vector<float>, want);
        DataHub hub;
        hub.set_size(10);
        rows(hub, written, 1, 0.0f);
        // Shrinking to 5 keeps the newest five in time order from index 0, with head 0.
        hub.set_size(5);
        QCOMPARE(ring0(hub), want);
        QCOMPARE(hub.head(), 0.0);
        QCOMPARE(hub.effective_size(), 5);
        // The next sample overwrites the oldest.
        rows(hub, 1, 1, 99.0f);
        // After one more write, value(0, 0) is the oldest remaining sample, now want[1], and
        // value(0, 4) is the new 99.
        QCOMPARE(hub.value(0, 0), want[1]);
        QCOMPARE(hub.value(0, 4), 99.0f);
    }

    void sizeZeroDropsChannels()
    {
        DataHub hub;
        hub.set_size(10);
        rows(hub, 3, 2);
        // Size 0 drops channels and names too; after set_size(8), the next rows set a fresh
        // channel count.
        hub.set_size(0);
        QCOMPARE(hub.num_lines(), 0);
        QCOMPARE(hub.effective_size(), 0);
        QVERIFY(hub.names().isEmpty());
        hub.set_size(8);
        rows(hub, 2, 3);
        QCOMPARE(hub.num_lines(), 3);
        QCOMPARE(ring0(hub).size(), size_t(8));
    }

    void maxSizeLimitsSize()
    {
        DataHub hub;
        QCOMPARE(hub.max_size(), 50000);
        hub.set_size(1000);
        QSignalSpy maxs(&hub, SIGNAL(max_size_changed()));
        // A max below the current size clamps size to it; 0 and negative limits are refused
        // without a signal.
        hub.set_max_size(100);
        QCOMPARE(hub.size(), 100);
        QCOMPARE(maxs.count(), 1);
        hub.set_max_size(0);
        QCOMPARE(hub.max_size(), 100);
        QCOMPARE(maxs.count(), 1);
        hub.set_max_size(-5);
        QCOMPARE(hub.max_size(), 100);
        // Raising the limit leaves size alone.
        hub.set_max_size(500);
        QCOMPARE(hub.size(), 100);
    }

    void valueAppliesScaleOffsetAndXoffset()
    {
        DataHub hub;
        hub.set_size(10);
        rows(hub, 10, 1, 0.0f); // full ring, head 0, sample k at k
        QCOMPARE(hub.value(0, 0), 0.0f);
        QCOMPARE(hub.value(0, 9), 9.0f);
        hub.set_scale(0, 2.0);
        hub.set_offset(0, 1.0);
        // value is raw × scale + offset: 3 × 2 + 1 = 7.
        QCOMPARE(hub.value(0, 3), 7.0f);
        hub.set_scale(0, 1.0);
        hub.set_offset(0, 0.0);
        hub.set_xoffset(0, -3);
        QCOMPARE(hub.xoffset(0), -3);
        // The slot read is (row − xoffset) mod size: −3 gives slot 3, and 23, stored as 23 mod 10
        // = 3, gives −3 mod 10 = 7.
        QCOMPARE(hub.value(0, 0), 3.0f);
        hub.set_xoffset(0, 23);
        QCOMPARE(hub.xoffset(0), 3);
        QCOMPARE(hub.value(0, 0), 7.0f);
        // A missing channel, a negative index or a closed hub reads 0.
        QCOMPARE(hub.value(1, 0), 0.0f);
        QCOMPARE(hub.value(-1, 0), 0.0f);
        hub.close();
        QVERIFY(hub.closed());
        QCOMPARE(hub.value(0, 5), 0.0f);
    }

    void nonChannelIndexesAreIgnored()
    {
        DataHub hub;
        hub.set_size(10);
        hub.set_theme_color(QColor("#123456"));
        rows(hub, 1, 2);
        QSignalSpy any(&hub, SIGNAL(scales_changed()));
        QSignalSpy names(&hub, SIGNAL(name_changed(int, QString)));
        QSignalSpy colors(&hub, SIGNAL(color_changed(int, QColor)));
        QSignalSpy draws(&hub, SIGNAL(if_draws_changed()));
        // −1, one past the last channel and a far index all fall outside the two channels.
        for (int pos : {-1, 2, 1000}) {
            hub.set_scale(pos, 5);
            hub.set_offset(pos, 5);
            hub.set_xoffset(pos, 5);
            hub.set_decimal(pos, 5);
            hub.set_if_draws(pos, false);
            hub.set_color(pos, Qt::red);
            hub.set_name(pos, "x");
            QCOMPARE(hub.scale(pos), 1.0);
            QCOMPARE(hub.offset(pos), 0.0);
            QCOMPARE(hub.xoffset(pos), 0);
            QCOMPARE(hub.decimal(pos), 0);
            QCOMPARE(hub.if_draws(pos), false);
            // On such an index the getters return 1, 0, 0, 0, false and the theme color, and none
            // of the setters emits a signal.
            QCOMPARE(hub.color(pos), QColor("#123456"));
        }
        QCOMPARE(any.count() + names.count() + colors.count() + draws.count(), 0);
        QCOMPARE(hub.names(), (QList<QString>{"CH1", "CH2"}));
    }

    void settersStoreAndSignal()
    {
        DataHub hub;
        hub.set_size(10);
        rows(hub, 1, 2);
        QSignalSpy visible(&hub, SIGNAL(need_update_visible_count()));
        QSignalSpy draws(&hub, SIGNAL(if_draws_changed()));
        QSignalSpy names(&hub, SIGNAL(name_changed(int, QString)));
        QSignalSpy colors(&hub, SIGNAL(color_changed(int, QColor)));
        QSignalSpy decimals(&hub, SIGNAL(decimals_changed()));
        // Hiding a channel also asks for the visible count to be recomputed.
        hub.set_if_draws(1, false);
        QCOMPARE(visible.count(), 1);
        QCOMPARE(draws.count(), 1);
        QVERIFY(!hub.if_draws(1));
        hub.set_name(1, "volt");
        QCOMPARE(names.takeFirst(), (QList<QVariant>{1, QString("volt")}));
        hub.set_color(0, QColor("#00ff00"));
        QCOMPARE(colors.count(), 1);
        QCOMPARE(hub.color(0), QColor("#00ff00"));
        hub.set_decimal(0, 3);
        QCOMPARE(hub.decimal(0), 3);
        QCOMPARE(decimals.count(), 1);
        QSignalSpy global(&hub, SIGNAL(global_decimal_changed()));
        // reset_decimals rewrites every channel's decimal and emits global_decimal_changed, but
        // not decimals_changed again.
        hub.reset_decimals();
        QCOMPARE(hub.decimal(0), -6);
        QCOMPARE(hub.decimal(1), -6);
        QCOMPARE(global.count(), 1);
        QCOMPARE(decimals.count(), 1);
    }

    void clearRemovesEverything()
    {
        DataHub hub;
        hub.set_size(10);
        rows(hub, 4, 3);
        QSignalSpy eff(&hub, SIGNAL(effective_size_changed()));
        // clear releases the rings: ring(0) is null afterwards, and effective_size_changed fires
        // once.
        hub.clear();
        QCOMPARE(hub.num_lines(), 0);
        QCOMPARE(hub.effective_size(), 0);
        QCOMPARE(eff.count(), 1);
        QVERIFY(hub.rt_values().isEmpty());
        QCOMPARE(hub.ring(0), nullptr);
    }

    void initialValues()
    {
        DataHub hub;
        QCOMPARE(hub.size(), 0);
        QCOMPARE(hub.highlighted_line(), -5);
        QVERIFY(!hub.theme_color().isValid());
        QCOMPARE(hub.fps(), 30);
        QCOMPARE(hub.global_decimal(), 6);
        QCOMPARE(hub.timeout_ms(), 0);
        QVERIFY(!hub.heart_beat());
        QVERIFY(!hub.use_instance());
        // The text buffer, out buffer and engine loader exist from construction.
        QVERIFY(hub.text_buffer());
        QVERIFY(hub.out_buffer());
        QVERIFY(hub.data_engine_loader());
    }
};

QTEST_MAIN(Tst_DataHub)
#include "tst_datahub.moc"
