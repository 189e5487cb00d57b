/*
 * Keeps every channel's samples in rings of equal length that share one head index, with each
 * channel's display attributes stored beside its ring. Rows arrive on the decoding thread through
 * append_row with the data lock held. Changes to the channel count (set_num_lines) and to the
 * buffer length (relayout) reshape the rings under both the data lock and the attribute lock,
 * while the UI-thread setters and getters take only the attribute lock. Signals raised while the
 * data lock is held are recorded in deferred flags and sent by emit_deferred once the lock is
 * released. Rows wider than the current channels are held in wider_ until their width is settled,
 * and the row tap waits with them.
 */
#include "datahub.h"

#include "imageprovider.h"

#include <QDebug>
#include <QMutexLocker>
#include <algorithm>
#include <limits>
#include <mutex>

DataHub::DataHub(QObject *parent)
    : QObject(parent),
      received_(10240000, Qt::Uninitialized),
      read_scratch_(20480, Qt::Uninitialized),
      image_provider_(new ImageProvider(this))
{
    // The loader swaps engines under the same lock that decoding holds.
    engine_loader_.set_guard(&data_lock_);
    connect(this, SIGNAL(size_changed()), this, SLOT(on_size_changed()));
    paint_timer_.setParent(this);
    buffer_timer_.setParent(this);
    buffer_timer_.setSingleShot(true);
    connect(&paint_timer_, SIGNAL(timeout()), this, SLOT(timer_update()));
    connect(&buffer_timer_, SIGNAL(timeout()), this, SLOT(buffer_timeout()));
    connect(this, SIGNAL(start_buffer_timer()), this, SLOT(on_start_buffer_timer()));
    connect(this, SIGNAL(stop_buffer_timer()), this, SLOT(on_stop_buffer_timer()));
    // Probing loads plug-ins, so it runs where engines are selected.
    connect(this, &DataHub::undecoded_sample, this, &DataHub::probe_engines, Qt::QueuedConnection);
    idle_timer_.setParent(this);
    idle_timer_.setSingleShot(true);
    connect(&idle_timer_, SIGNAL(timeout()), this, SLOT(idle_timeout()));
    connect(this, SIGNAL(start_idle_timer()), this, SLOT(on_start_idle_timer()));
    // Every reload result becomes a terminal note: success names the path, a refusal adds the
    // engine's reason.
    connect(&engine_loader_, &DataEngineLoader::config_reloaded, this, [this](const QString &path, const QString &error) {
        put_link_note(error.isEmpty() ? tr("已重新读取引擎配置 %1").arg(path)
                                      : tr("引擎配置 %1 未被接受, 仍用之前的配置: %2").arg(path, error));
    });
    // A send that did not fit is said in the terminal's error text.
    connect(&out_buffer_, &OutBuffer::refused, this,
            [this](const QString &message) { PutErrorData(message.toUtf8()); });
}

DataHub::~DataHub()
{
    qDebug() << "~datahub";
    // A provider that was handed over belongs to its taker.
    if (!provider_taken_)
        delete image_provider_;
    // The worker is joined first, so a running save or load finishes while the channels still
    // exist.
    worker_thread_.join();
    // The data lock is taken before the attribute lock, the same order set_user_names uses.
    std::lock_guard<DataLock> locker(data_lock_);
    std::unique_lock<std::shared_mutex> attrs(attr_lock_);
    channels_.clear();
}

template <typename F>
void DataHub::modify_channel(int pos, F &&f)
{
    // A pos that is not a channel leaves f uncalled, so the setters below emit nothing.
    std::unique_lock<std::shared_mutex> attrs(attr_lock_);
    if (is_channel(pos))
        f(channels_[size_t(pos)]);
}

void DataHub::set_scale(int pos, double value)
{
    bool done = false;
    modify_channel(pos, [&](Channel &c) { c.scale = value; done = true; });
    if (done)
        emit scales_changed();
}

void DataHub::set_offset(int pos, double value)
{
    bool done = false;
    modify_channel(pos, [&](Channel &c) { c.offset = value; done = true; });
    if (done)
        emit offsets_changed();
}

void DataHub::set_xoffset(int pos, int value)
{
    bool done = false;
    modify_channel(pos, [&](Channel &c) { c.xoffset = value; done = true; });
    if (done)
        emit xoffsets_changed();
}

void DataHub::set_decimal(int pos, int value)
{
    bool done = false;
    modify_channel(pos, [&](Channel &c) { c.decimal = value; done = true; });
    if (done)
        emit decimals_changed();
}

void DataHub::set_if_draws(int pos, bool value)
{
    bool done = false;
    modify_channel(pos, [&](Channel &c) { c.if_draws = value; done = true; });
    if (done) {
        emit need_update_visible_count();
        emit if_draws_changed();
    }
}

void DataHub::set_color(int pos, QColor value)
{
    bool done = false;
    modify_channel(pos, [&](Channel &c) { c.color = value; done = true; });
    if (done)
        emit color_changed(pos, value);
}

void DataHub::set_name(int pos, QString name)
{
    bool done = false;
    {
        std::unique_lock<std::shared_mutex> attrs(attr_lock_);
        if (is_channel(pos)) {
            // Grows the list just far enough to reach pos.
            if (user_names_.size() <= size_t(pos))
                user_names_.resize(size_t(pos) + 1);
            user_names_[size_t(pos)] = name;
            // Trailing empty names are trimmed: ["a","","b"] followed by set_name(2, "") leaves
            // ["a"].
            while (!user_names_.empty() && user_names_.back().isEmpty())
                user_names_.pop_back();
            // Re-derived, so an empty name falls back to the stream's name or the default.
            name = name_for(pos);
            channels_[size_t(pos)].name = name;
            done = true;
        }
    }
    if (done) {
        emit name_changed(pos, name);
        emit user_names_changed();
    }
}

QString DataHub::name_for(int pos) const
{
    // The user's name wins, then the stream's name, then the default.
    if (size_t(pos) < user_names_.size() && !user_names_[size_t(pos)].isEmpty())
        return user_names_[size_t(pos)];
    if (pos < stream_names_.size() && !stream_names_.at(pos).isEmpty())
        return stream_names_.at(pos);
    return default_name(pos);
}

QString DataHub::default_name(int pos)
{
    // pos 0 gives "CH1".
    return QStringLiteral("CH%1").arg(pos + 1);
}

QStringList DataHub::user_names() const
{
    std::shared_lock<std::shared_mutex> attrs(attr_lock_);
    QStringList out;
    for (const QString &n : user_names_)
        out.append(n);
    return out;
}

void DataHub::set_user_names(const QStringList &names)
{
    std::vector<std::pair<int, QString>> renamed;
    {
        // Stored whole, so names given for channels that do not exist yet apply once those
        // channels are made.
        std::lock_guard<DataLock> locker(data_lock_);
        std::unique_lock<std::shared_mutex> attrs(attr_lock_);
        user_names_.assign(names.begin(), names.end());
        for (size_t j = 0; j < channels_.size(); ++j) {
            const QString n = name_for(int(j));
            if (n != channels_[j].name) {
                channels_[j].name = n;
                renamed.emplace_back(int(j), n);
            }
        }
    }
    // Signals go out only after both locks are released.
    for (const auto &r : renamed)
        emit name_changed(r.first, r.second);
    emit user_names_changed();
}

void DataHub::clear_engine_hint()
{
    // Emits nothing when there is no hint to drop.
    if (engine_hint_.isEmpty())
        return;
    engine_hint_.clear();
    engine_hint_name_.clear();
    engine_hint_channels_ = 0;
    emit engine_hint_changed();
}

double DataHub::scale(int pos) const
{
    std::shared_lock<std::shared_mutex> attrs(attr_lock_);
    return is_channel(pos) ? channels_[size_t(pos)].scale : 1.0;
}

double DataHub::offset(int pos) const
{
    std::shared_lock<std::shared_mutex> attrs(attr_lock_);
    return is_channel(pos) ? channels_[size_t(pos)].offset : 0.0;
}

int DataHub::xoffset(int pos) const
{
    std::shared_lock<std::shared_mutex> attrs(attr_lock_);
    // Without a buffer, any shift is 0.
    if (!is_channel(pos) || size_ == 0)
        return 0;
    // C++ % keeps the sign of the dividend, which is the wanted remainder.
    return channels_[size_t(pos)].xoffset % size_;
}

int DataHub::decimal(int pos) const
{
    std::shared_lock<std::shared_mutex> attrs(attr_lock_);
    return is_channel(pos) ? channels_[size_t(pos)].decimal : 0;
}

bool DataHub::if_draws(int pos) const
{
    std::shared_lock<std::shared_mutex> attrs(attr_lock_);
    return is_channel(pos) ? channels_[size_t(pos)].if_draws : false;
}

QColor DataHub::color(int pos) const
{
    std::shared_lock<std::shared_mutex> attrs(attr_lock_);
    return is_channel(pos) ? channels_[size_t(pos)].color : theme_color_;
}

QList<qreal> DataHub::rt_values()
{
    // rt values change with every row, so they are read under the data lock.
    std::lock_guard<DataLock> locker(data_lock_);
    QList<qreal> out;
    out.reserve(int(channels_.size()));
    for (const Channel &c : channels_)
        out.append(c.rt_value);
    return out;
}

QList<QString> DataHub::names() const
{
    std::shared_lock<std::shared_mutex> attrs(attr_lock_);
    QList<QString> out;
    out.reserve(int(channels_.size()));
    for (const Channel &c : channels_)
        out.append(c.name);
    return out;
}

QColor DataHub::theme_color() const
{
    std::shared_lock<std::shared_mutex> attrs(attr_lock_);
    return theme_color_;
}

void DataHub::set_theme_color(const QColor &c)
{
    {
        std::unique_lock<std::shared_mutex> attrs(attr_lock_);
        theme_color_ = c;
    }
    emit theme_color_changed();
}

void DataHub::set_highlighted_line(int v)
{
    // Neither locked nor range-checked; every call emits.
    highlighted_line_ = v;
    emit highlighted_line_changed();
}

void DataHub::clear()
{
    {
        std::lock_guard<DataLock> locker(data_lock_);
        // Dropping every channel also drops waiting wider rows and tap rows; the signals wait
        // until the lock is released.
        set_num_lines(0);
    }
    emit_deferred();
}

void DataHub::unlockDatas()
{
    // The lock is released before emitting, so that receivers can lock the hub again.
    data_lock_.unlock();
    emit_deferred();
}

void DataHub::emit_deferred()
{
    // exchange clears each flag, so several changes under one lock give one signal each.
    if (deferred_text_.exchange(false, std::memory_order_relaxed))
        emit text_message_updated();
    if (deferred_effective_.exchange(false, std::memory_order_relaxed))
        emit effective_size_changed();
    if (deferred_lines_.exchange(false, std::memory_order_relaxed))
        emit num_lines_changed();
}

const float *DataHub::ring(int channel) const
{
    // Takes no lock; the caller holds the data lock, which guards the ring's shape.
    if (channel < 0 || channel >= int(channels_.size()))
        return nullptr;
    return channels_[size_t(channel)].ring.data();
}

float DataHub::value(int channel, int i) const
{
    if (closed_ || channel < 0 || channel >= int(channels_.size()) || size_ <= 0)
        return 0.0f;
    const Channel &c = channels_[size_t(channel)];
    // A ring shorter than size_ has not been laid out again yet.
    if (int(c.ring.size()) < size_)
        return 0.0f;
    double scale, offset;
    int xoffset;
    {
        // The UI thread may be writing the attributes right now.
        std::shared_lock<std::shared_mutex> attrs(attr_lock_);
        scale = c.scale;
        offset = c.offset;
        xoffset = c.xoffset;
    }
    // i counts from the slot at head_, the next one to be written, shifted back by xoffset. With
    // size 5, head 0, xoffset 2 and i 0, the index is -2, which wraps to 3.
    long long idx = (static_cast<long long>(head_) - xoffset + i) % size_;
    if (idx < 0)
        idx += size_;
    return float(c.ring[size_t(idx)] * scale + offset);
}

void DataHub::set_size(int n)
{
    // An unchanged or negative size is ignored.
    if (n == size_ || n < 0)
        return;
    {
        std::lock_guard<DataLock> locker(data_lock_);
        size_ = n;
        relayout(n);
        // relayout leaves the oldest row first, so writing resumes at slot 0.
        head_ = 0;
        if (n == 0)
            set_num_lines(0);
        // Rows beyond a shrunken buffer are gone.
        effective_size_ = std::min(size_, effective_size_);
    }
    // The deferred signals go first, then the size signals.
    emit_deferred();
    emit size_changed();
    emit effective_size_changed();
}

void DataHub::set_max_size(int n)
{
    if (n <= 0)
        return;
    max_size_ = n;
    // A size above the new maximum is cut down to it.
    if (size_ > n)
        set_size(n);
    emit max_size_changed();
}

void DataHub::append_row(const float *values, int n)
{
    // Without a buffer the row is discarded, and every channel is dropped.
    if (size_ == 0) {
        set_num_lines(0);
        return;
    }
    // A row wider than any device sends is garbage; taking it would
    // allocate a ring per value.
    if (n <= 0 || n > kMaxChannels) {
        if (n > kMaxChannels)
            counters_.add(IntakeCounters::RowsTooWide, 1);
        return;
    }
    // The number of rows stored before this one; it names this row in wider_ and in the tap queue.
    const qint64 serial = stored_rows_.load(std::memory_order_relaxed);
    // The wider values that wider_ gives up on as of this serial are counted as dropped.
    if (!wider_.empty())
        drop_extra_values(wider_.expire(serial));
    const int lines = int(channels_.size());
    bool held = false;
    // The first row sets the channel count.
    if (lines == 0) {
        set_num_lines(n);
    } else if (n > lines) {
        // A channel the engine named is real at once; otherwise the wider
        // width has to prove itself, its extra values waiting meanwhile.
        if (n <= named_count_)
            set_num_lines(n);
        else
            held = true;
    }
    const int count = int(channels_.size());
    // Only columns present both in the row and in the channels are stored.
    const int shared = std::min(n, count);
    const size_t h = size_t(head_);
    for (int j = 0; j < shared; ++j) {
        Channel &c = channels_[size_t(j)];
        c.ring[h] = values[j];
        c.rt_value = values[j];
    }
    // Channels the row leaves out have no value there: a gap.
    for (int j = shared; j < count; ++j) {
        Channel &c = channels_[size_t(j)];
        c.ring[h] = kGap;
        c.rt_value = double(kGap);
    }
    // The arrival time shares the slot index with the samples.
    row_times_[h] = row_time_ms_;
    head_ = (head_ + 1) % size_;
    if (effective_size_ < size_)
        ++effective_size_;
    // Bumped after storing, so take_in_wider_rows sees this row with age 1.
    stored_rows_.store(serial + 1, std::memory_order_relaxed);
    counters_.add(IntakeCounters::Rows, 1);
    // When wider_.hold answers true, the wider width is taken in and the held extra values are
    // written back.
    if (held && wider_.hold(serial, values, n, count))
        take_in_wider_rows(n);
    // Runs after any widening, so the tap sees the final channel count.
    if (row_tap_)
        tap_row(serial, values, n);
}

void DataHub::take_in_wider_rows(int width)
{
    set_num_lines(width);
    const qint64 stored = stored_rows_.load(std::memory_order_relaxed);
    for (const WiderRows::Row &r : wider_.take()) {
        const qint64 age = stored - r.serial; // 1 for the newest row
        // Extras past the new width are dropped: 3 extras starting at channel 4 with width 6 give
        // fit 2, and 1 is dropped.
        const int fit = std::max(0, std::min(int(r.extras.size()), width - r.first_extra));
        drop_extra_values(qint64(r.extras.size()) - fit);
        if (age > qint64(effective_size_))
            continue; // overwritten in the ring since
        // With size 8, head 1 and age 3: (1 - 3 + 8) % 8 = 6.
        const size_t at = size_t((qint64(head_) - age + size_) % size_);
        for (int k = 0; k < fit; ++k)
            channels_[size_t(r.first_extra + k)].ring[at] = r.extras[size_t(k)];
        // Only the newest row also sets the live values.
        if (age == 1)
            for (int k = 0; k < fit; ++k)
                channels_[size_t(r.first_extra + k)].rt_value = r.extras[size_t(k)];
    }
}

void DataHub::tap_row(qint64 serial, const float *values, int n)
{
    // While a wider row waits, the rows from it on reach the tap only when
    // its width is decided, so that a recording keeps its extra values.
    if (wider_.empty() && tap_waiting_.empty()) {
        const int count = int(channels_.size());
        // The slot that append_row just wrote.
        const size_t h = size_t((head_ - 1 + size_) % size_);
        row_scratch_.resize(size_t(count));
        for (int j = 0; j < count; ++j)
            row_scratch_[size_t(j)] = channels_[size_t(j)].ring[h];
        row_tap_(row_scratch_.data(), count);
        return;
    }
    // Kept at its raw width until the waiting rows before it are decided.
    tap_waiting_.push_back({serial, std::vector<float>(values, values + n)});
    flush_tap();
}

void DataHub::settle_rows()
{
    {
        std::lock_guard<DataLock> locker(data_lock_);
        drop_extra_values(wider_.drop_all());
        flush_tap();
    }
    emit_deferred();
}

void DataHub::flush_tap()
{
    // Rows older than the oldest undecided wider row are final.
    const qint64 undecided = wider_.empty() ? std::numeric_limits<qint64>::max() : wider_.oldest_serial();
    const int count = int(channels_.size());
    while (!tap_waiting_.empty() && tap_waiting_.front().serial < undecided) {
        std::vector<float> &row = tap_waiting_.front().values;
        // Padded with gaps up to the channel count, or cut down to it.
        row.resize(size_t(count), kGap);
        if (row_tap_)
            row_tap_(row.data(), count);
        tap_waiting_.pop_front();
    }
}

void DataHub::drop_extra_values(qint64 count)
{
    if (count <= 0)
        return;
    counters_.add(IntakeCounters::ValuesTooWide, count);
    // Only the first drop writes a note to the terminal.
    if (values_too_wide_said_)
        return;
    values_too_wide_said_ = true;
    text_buffer_.AppendErrorText(
        QStringLiteral("rows wider than the %1 channels came too seldom to add channels: their extra values "
                       "were dropped (counted as values_too_wide)")
            .arg(channels_.size())
            .toUtf8());
    deferred_text_.store(true, std::memory_order_relaxed);
}

void DataHub::set_intake_gate(IntakeGate gate)
{
    // A lock of its own, because the gate runs without the data lock.
    std::lock_guard<std::mutex> locker(gate_lock_);
    intake_gate_ = std::move(gate);
}

void DataHub::set_raw_tap(RawTap tap)
{
    std::lock_guard<std::mutex> locker(gate_lock_);
    raw_tap_ = std::move(tap);
}

void DataHub::set_row_tap(RowTap tap)
{
    std::lock_guard<DataLock> locker(data_lock_);
    // Rows waiting for the old tap reach it before it is replaced.
    flush_tap();
    row_tap_ = std::move(tap);
}

void DataHub::set_num_lines(int count)
{
    if (count < 0)
        count = 0;
    {
        std::unique_lock<std::shared_mutex> attrs(attr_lock_);
        if (int(channels_.size()) > count)
            channels_.resize(size_t(count));
        // A channel added beside stored rows has no value in them: gaps.
        const float fill = channels_.empty() || effective_size_ == 0 ? 0.0f : kGap;
        while (int(channels_.size()) < count) {
            channels_.emplace_back();
            channels_.back().ring.assign(size_t(size_), fill);
            const int pos = int(channels_.size()) - 1;
            channels_.back().name = name_for(pos);
        }
        // row_times_ is sized together with the first channels.
        if (count > 0 && row_times_.size() != size_t(size_))
            row_times_.assign(size_t(size_), 0);
        num_lines_.store(count, std::memory_order_release);
    }
    // Records the ring length that relayout starts from.
    if (allocated_ == 0 && count > 0)
        allocated_ = size_;
    // The data lock is held here: receivers on this thread that read the
    // hub back would deadlock, so the signals go out once it is released.
    if (count == 0) {
        // With no channels, held rows and waiting tap rows have nowhere to go.
        wider_.drop_all();
        tap_waiting_.clear();
    }
    if (count == 0 && effective_size_ != 0) {
        effective_size_ = 0;
        deferred_effective_.store(true, std::memory_order_relaxed);
    }
    deferred_lines_.store(true, std::memory_order_relaxed);
}

namespace {
// A ring of a entries whose oldest is at h, laid out again in m entries with
// the oldest first, keeping the newest when it shrinks.
template <typename T>
void relayout_ring(std::vector<T> &ring, int a, int h, int m)
{
    std::vector<T> fresh(size_t(m), T(0));
    // Unless the old ring has a entries and h lies in range, the result is all zeros.
    if (int(ring.size()) == a && a > 0 && h >= 0 && h <= a) {
        const T *old = ring.data();
        // Growing: a=4, h=1, m=6 copies old[1..4) to fresh[2..5) and old[0] to fresh[5], so the
        // first two slots stay zero.
        if (m > a) {
            std::copy(old + h, old + a, fresh.begin() + (m - a));
            std::copy(old, old + h, fresh.begin() + (m - a) + (a - h));
        } else if (h >= m) {
            std::copy(old + (h - m), old + h, fresh.begin());
        } else {
            // Otherwise the newest entries wrap around: a=5, h=1, m=3 copies old[3..5) to
            // fresh[0..2) and old[0] to fresh[2].
            std::copy(old + (a - (m - h)), old + a, fresh.begin());
            std::copy(old, old + h, fresh.begin() + (m - h));
        }
    }
    ring.swap(fresh);
}
}

void DataHub::relayout(int m)
{
    // Rings that already have this length need no layout.
    if (m == allocated_)
        return;
    // Holds 0..m-1, one x position per slot.
    index_ramp_.resize(size_t(m));
    for (int i = 0; i < m; ++i)
        index_ramp_[size_t(i)] = float(i);

    for (Channel &c : channels_)
        relayout_ring(c.ring, allocated_, head_, m);
    // Arrival times follow the same layout as the samples.
    relayout_ring(row_times_, allocated_, head_, m);
    allocated_ = m;
}
