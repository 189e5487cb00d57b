/*
 * Streams the hub's rows into CSV files through a producer/consumer handoff. The hub's row tap
 * calls on_row on the decoding thread, which appends values, widths, times and header markers to
 * the pending batch under lock_. writer_loop, on its own thread, swaps that batch out every 50 ms
 * or once 8192 widths wait, then formats it and drains the sink. The intake gate wait_for_room
 * holds the link back while too many values queue, and room_ frees it whenever the writer takes a
 * batch, stops or fails. open must succeed before rows arrive; finish detaches from the hub, lets
 * the writer write its last batch and joins it.
 */
#include "csvrowwriter.h"

#include <QDateTime>
#include <algorithm>
#include <chrono>

#include <QFileInfo>
#include <cstdio>

#include "csvformat.h"
#include "datahub.h"

CsvRowWriter::CsvRowWriter(DataHub *hub)
    : hub_(hub)
{
}

CsvRowWriter::~CsvRowWriter()
{
    // The thread is joined here before the members it uses are destroyed; finish returns at once
    // when the sink is not open.
    finish();
}

namespace {
// run.csv -> run.2.csv, run -> run.2
QString numbered(const QString &path, int n)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // The base drops the suffix and its dot, so for data.tar.gz with n = 2 the result is
    // data.tar.2.gz.
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return base + QLatin1Char('.') + QString::number(n) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}
}

bool CsvRowWriter::open(const QString &path, QString *error, const std::function<bool()> &stopped)
{
    // On failure nothing else is set up: no thread runs and the hub keeps no tap.
    if (!sink_.open(path, error, stopped))
        return false;
    path_ = path;
    pipe_ = sink_.pipe_like();
    files_ = QStringList{path};
    start_ms_ = QDateTime::currentMSecsSinceEpoch();
    // Keeps the mode chosen by set_time_column but counts relative times from this opening.
    time_format_ = RowTimeFormat(time_format_.mode(), start_ms_);
    // The writer thread starts before the tap and gate are installed, so the first row handed over
    // already has a thread to take it.
    writer_ = std::thread([this]() { writer_loop(); });
    hub_->set_row_tap([this](const float *values, int count) { on_row(values, count); });
    hub_->set_intake_gate([this]() { wait_for_room(); });
    return true;
}

void CsvRowWriter::on_row(const float *values, int count)
{
    // Runs with the hub's data lock held, so the channel attributes read
    // here belong to the row. Never waits: the intake gate does, unlocked.
    std::lock_guard<std::mutex> locker(lock_);
    // Rows past the limit are dropped uncounted, so with a limit of 1000 rows() stops at exactly
    // 1000.
    if (limit_ > 0 && rows_.load(std::memory_order_relaxed) >= limit_)
        return;
    // A file that failed takes nothing more; the recorder stops on it.
    if (writer_done_)
        return;
    if (count != width_) {
        Header h;
        // Another width: a file of its own, so that every file has one
        // header (a pipe cannot be split).
        if (width_ >= 0 && !pipe_)
            h.next_file = numbered(path_, ++file_count_);
        // width_ starts at -1, so the first row always gets a header with no next file;
        // file_count_ starts at 1, so the first change of width goes on in the .2 file.
        width_ = count;
        h.line = CsvFormat::header(hub_->names().mid(0, count), time_format_.mode() != RowTimeFormat::None);
        h.precision.resize(size_t(count));
        for (int j = 0; j < count; ++j) {
            const int d = hub_->decimal(j);
            // A negative hub decimal falls back to the global precision, otherwise one less is
            // used: a decimal of 3 gives 2 digits.
            h.precision[size_t(j)] = d < 0 ? hub_->global_decimal() : d - 1;
        }
        pending_.headers.push_back(std::move(h));
        // Header k (zero-based) is marked as -(k + 1), so the first header of a batch is -1;
        // format_batch maps it back with -w - 1.
        pending_.widths.push_back(-int(pending_.headers.size()));
    }
    pending_.values.insert(pending_.values.end(), values, values + count);
    pending_.widths.push_back(count);
    // times gets exactly one entry per row only when a time column is on.
    if (time_format_.mode() != RowTimeFormat::None)
        pending_.times.push_back(QDateTime::currentMSecsSinceEpoch());
    rows_.fetch_add(1, std::memory_order_relaxed);
    // == wakes the writer once as the batch crosses the size its own wait checks for; smaller
    // batches go on the 50 ms timeout.
    if (pending_.widths.size() == 8192)
        wake_.notify_one();
}

void CsvRowWriter::wait_for_room()
{
    // When the file falls behind the link, the link waits here, before its
    // next chunk is decoded; a TCP peer then slows down.
    std::unique_lock<std::mutex> locker(lock_);
    room_.wait(locker, [this]() {
        // Counts values, not rows; stop, interrupt or a finished writer end the wait, so the link
        // is not left blocked.
        return stop_ || interrupted_ || writer_done_.load() || pending_.values.size() < kMaxQueuedValues;
    });
}

void CsvRowWriter::interrupt()
{
    {
        std::lock_guard<std::mutex> locker(lock_);
        // Set under the lock so the waiter's predicate sees it; it is never cleared.
        interrupted_ = true;
    }
    room_.notify_all();
}

void CsvRowWriter::writer_loop()
{
    Batch batch;
    for (;;) {
        bool last = false;
        {
            std::unique_lock<std::mutex> locker(lock_);
            // The timeout makes rows reach the file within about 50 ms even when few arrive.
            wake_.wait_for(locker, std::chrono::milliseconds(50),
                           [this]() { return stop_ || pending_.widths.size() >= 8192; });
            // pending_ gets the cleared vectors of the last batch, so their capacity is reused.
            std::swap(batch, pending_);
            // Read under the same lock as the swap, so the last batch holds every row queued
            // before stop_ was set.
            last = stop_;
        }
        // pending_ is empty now, so a link waiting for room may go on.
        room_.notify_all();
        const bool formatted = format_batch(batch);
        batch.values.clear();
        batch.widths.clear();
        batch.times.clear();
        batch.headers.clear();
        // After a failure, writer_done_ makes on_row drop rows and wait_for_room return.
        if (!formatted || !sink_.drain()) {
            failed_ = true;
            break;
        }
        if (last)
            break;
    }
    writer_done_ = true;
    room_.notify_all();
}

bool CsvRowWriter::format_batch(const Batch &batch)
{
    const float *v = batch.values.data();
    size_t row = 0;
    for (int w : batch.widths) {
        if (w < 0) {
            const Header &h = batch.headers[size_t(-w - 1)];
            // The new file is opened before the header is appended, so each file starts with its
            // own header.
            if (!h.next_file.isEmpty() && !next_file(h.next_file, h.precision.size()))
                return false;
            sink_.out().append(h.line.constData(), size_t(h.line.size()));
            precision_ = h.precision;
        } else {
            char buf[CsvFormat::kValueRoom];
            if (time_format_.mode() != RowTimeFormat::None) {
                // A row without its own time falls back to the opening time.
                time_format_.append(row < batch.times.size() ? batch.times[row] : start_ms_, sink_.out());
                ++row;
                // The comma follows the time only when values come after it.
                if (w > 0)
                    sink_.out() += ',';
            }
            for (int j = 0; j < w; ++j) {
                if (j)
                    sink_.out() += ',';
                // Columns without a header precision get 6 digits.
                const int p = j < int(precision_.size()) ? precision_[size_t(j)] : 6;
                const char *end = CsvFormat::format_value(buf, v[j], p);
                sink_.out().append(buf, size_t(end - buf));
            }
            v += w;
        }
        sink_.out() += "\r\n";
        // Each header or row line is marked to the sink as a whole unit.
        sink_.end_unit();
        // Written out a megabyte at a time, not a whole batch at once.
        if (!sink_.drain_if_full())
            return false;
    }
    return true;
}

bool CsvRowWriter::next_file(const QString &path, size_t channels)
{
    // The old file is drained before closing, so it keeps every row of its width.
    if (!sink_.drain() || !sink_.close())
        return false;
    QString error;
    if (!sink_.open(path, &error))
        return false;
    {
        std::lock_guard<std::mutex> locker(lock_);
        // Under lock_ because files() may be read from another thread.
        files_.append(path);
    }
    // The escape clears the status line before the message is printed.
    std::fprintf(stderr, "\r\033[Kqelo-record: the rows have %zu channels now: going on in %s\n", channels,
                 qPrintable(path));
    return true;
}

bool CsvRowWriter::finish(int grace_ms, bool hard)
{
    // A second call, or one without open, only reports the earlier result.
    if (!sink_.is_open())
        return !failed_;
    // The tap goes first so no row is queued after stop_; the room notify frees a waiting link
    // before the gate is removed, and the writer is woken for its last batch.
    hub_->set_row_tap(nullptr);
    {
        std::lock_guard<std::mutex> locker(lock_);
        stop_ = true;
    }
    room_.notify_all();
    hub_->set_intake_gate(nullptr);
    wake_.notify_one();
    sink_.wait_then_give_up(writer_done_, grace_ms, hard);
    if (writer_.joinable())
        writer_.join();
    // A close that fails still marks the recording as failed.
    if (!sink_.close())
        failed_ = true;
    return !failed_;
}
