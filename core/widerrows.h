#ifndef WIDERROWS_H
#define WIDERROWS_H

#include <QtGlobal>
#include <deque>
#include <vector>

// Rows with more values than the store has channels. Such a row is stored at
// once with the values that fit, and its extra values wait here: when the
// wider width proves real (kRecurring wider rows within kWindow rows) the
// store widens and the waiting values are written back into their rows; a
// stray wide frame's extras expire after kWindow rows and are counted as
// dropped.
class WiderRows
{
public:
    static constexpr int kRecurring = 3;
    static constexpr qint64 kWindow = 64;

    struct Row {
        qint64 serial = 0;   // the row's number among all stored rows
        int width = 0;       // values the row had
        int first_extra = 0; // the channel of extras[0]
        std::vector<float> extras;
    };

    // A wider row, stored under `serial`, whose values from `first` on did
    // not fit. Answers whether the wider width is now proven.
    bool hold(qint64 serial, const float *values, int width, int first);
    // Extra values given up because their rows were older than kWindow.
    qint64 expire(qint64 newest_serial);
    // Hands the waiting rows over and forgets them.
    std::deque<Row> take();
    // Counts and forgets everything waiting (the store was cleared).
    qint64 drop_all();
    bool empty() const { return rows_.empty(); }
    qint64 oldest_serial() const { return rows_.front().serial; }

private:
    std::deque<Row> rows_;
};

#endif
