/*
 * Keeps the waiting extras of wider rows in a deque in the order they are held. hold appends,
 * expire trims aged rows from the front, and take or drop_all empties the queue.
 */
#include "widerrows.h"

bool WiderRows::hold(qint64 serial, const float *values, int width, int first)
{
    Row row;
    row.serial = serial;
    row.width = width;
    row.first_extra = first;
    row.extras.assign(values + first, values + width);
    rows_.push_back(std::move(row));
    // Counts every row still waiting; a stale row counts toward proof until expire removes it.
    return int(rows_.size()) >= kRecurring;
}

qint64 WiderRows::expire(qint64 newest_serial)
{
    qint64 dropped = 0;
    // Only the front is checked, so rows must be held in rising serial order. With newest 100,
    // serial 36 (64 behind) goes and 37 stays.
    while (!rows_.empty() && newest_serial - rows_.front().serial >= kWindow) {
        dropped += qint64(rows_.front().extras.size());
        rows_.pop_front();
    }
    return dropped;
}

std::deque<WiderRows::Row> WiderRows::take()
{
    std::deque<Row> out;
    out.swap(rows_);
    return out;
}

qint64 WiderRows::drop_all()
{
    qint64 dropped = 0;
    for (const Row &r : rows_)
        dropped += qint64(r.extras.size());
    rows_.clear();
    return dropped;
}
