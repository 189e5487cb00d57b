/*
 * Paces repainting and decoding for the hub. A running paint timer drives timer_update, which asks
 * for a repaint on each tick and about every half second reports and clears the heart beat. fps_up
 * and fps_down step the rate to the next value whose whole-millisecond interval differs. The
 * buffer timer holds decode_pass back until timeout_ms_ has passed since the last receive time.
 * The idle timer waits out the idle engine's quiet period before release_held_bytes.
 */
#include "datahub.h"

#include "rowtimeformat.h"

#include <QDebug>
#include <algorithm>
#include <mutex>

void DataHub::set_heart_beat(bool v)
{
    heart_beat_.store(v, std::memory_order_relaxed);
    emit heart_beat_changed();
}

void DataHub::set_fps(int f)
{
    if (f == fps_ || f < 1 || f > 1000)
        return;
    // The interval is whole milliseconds, so rates can share one: 60 and 62 both give 16 ms, and a
    // change between them leaves a running timer alone.
    if (paint_timer_.isActive() && paint_timer_.interval() != 1000 / f) {
        paint_timer_.stop();
        paint_timer_.start(1000 / f);
    }
    fps_ = f;
    emit fps_changed();
}

int DataHub::real_fps() const
{
    // The rate is rounded through the integer interval: fps_ 60 gives 16 ms, which reports 62.
    const int i = 1000 / fps_;
    qDebug() << "timer_interval:" << i;
    return 1000 / i;
}

void DataHub::set_global_decimal(int v)
{
    global_decimal_ = v;
    emit global_decimal_changed();
}

void DataHub::set_save_time_column(int v)
{
    if (v < RowTimeFormat::None || v > RowTimeFormat::Relative || v == save_time_column_)
        return;
    save_time_column_ = v;
    emit save_time_column_changed();
}

void DataHub::set_timeout_ms(int v)
{
    timeout_ms_ = v;
    emit timeout_ms_changed();
}

void DataHub::set_use_instance(bool v)
{
    use_instance_ = v;
    emit use_instance_changed();
}

void DataHub::fps_up()
{
    int i = 1000 / fps_;
    int f = fps_;
    // Shortens the interval until the rate changes. From 60 (16 ms), 15 ms gives 66, which is
    // capped to 62. At 62 the cap gives 62 again, so set_fps ignores it.
    while (f == fps_ && i > 1) {
        --i;
        f = 1000 / i;
    }
    set_fps(std::min(f, 62));
}

void DataHub::fps_down()
{
    int i = 1000 / fps_;
    int f = fps_;
    // Lengthens the interval until the rate changes: 60 (16 ms) becomes 17 ms, which is 58. The
    // loop always ends because f falls as i grows; at 10 the floor keeps 10.
    while (f == fps_) {
        ++i;
        f = 1000 / i;
    }
    set_fps(std::max(f, 10));
}

void DataHub::reset_decimals()
{
    {
        // Taken exclusively because every channel's decimal is written.
        std::unique_lock<std::shared_mutex> attrs(attr_lock_);
        for (Channel &c : channels_)
            c.decimal = -6;
    }
    global_decimal_ = 6;
    emit global_decimal_changed();
}

void DataHub::start_paint()
{
    heart_beat_.store(false, std::memory_order_relaxed);
    paint_timer_.start(1000 / fps_);
}

void DataHub::stop_paint()
{
    paint_timer_.stop();
    emit need_update();
}

void DataHub::update_all()
{
    if (!paint_timer_.isActive())
        emit need_update();
}

void DataHub::timer_update()
{
    ++heart_beat_ticks_;
    // fps_/2 ticks are about half a second. Below 2 fps this is zero, so every tick checks.
    if (heart_beat_ticks_ >= fps_ / 2) {
        heart_beat_ticks_ = 0;
        if (heart_beat_.exchange(false, std::memory_order_relaxed))
            emit heart_beat_changed();
    }
    emit effective_size_changed();
    emit need_update();
}

void DataHub::on_start_buffer_timer()
{
    if (buffer_timer_.isActive())
        return;
    const QDateTime first = last_receive_time();
    // Without a chunk time there is nothing to wait for.
    const qint64 elapsed = first.isValid() ? first.msecsTo(QDateTime::currentDateTime()) : qint64(timeout_ms_);
    if (elapsed < timeout_ms_) {
        buffer_timer_.start(int(timeout_ms_ - elapsed));
    } else {
        buffer_timer_armed_ = false;
        decode_pass(first);
    }
}

void DataHub::on_stop_buffer_timer()
{
    if (buffer_timer_.isActive())
        buffer_timer_.stop();
}

void DataHub::buffer_timeout()
{
    // Chunks that arrive from here on start the next burst.
    buffer_timer_armed_ = false;
    decode_pass(last_receive_time());
}

void DataHub::on_start_idle_timer()
{
    if (idle_timer_.isActive())
        return;
    int wait = 0;
    {
        std::lock_guard<DataLock> locker(data_lock_);
        if (EngineIdleInterface *idle = engine_loader_.idle_engine())
            wait = idle->idle_ms();
    }
    idle_timer_.start(std::max(0, wait));
}

void DataHub::idle_timeout()
{
    int wait = 0;
    {
        std::lock_guard<DataLock> locker(data_lock_);
        if (EngineIdleInterface *idle = engine_loader_.idle_engine())
            wait = idle->idle_ms();
    }
    // Bytes that came meanwhile put the quiet off.
    const qint64 quiet = steady_ms() - last_intake_ms_.load();
    // Intake during the wait restarts the wait for what remains. With wait 100 and the last byte
    // 40 ms ago, the timer restarts for 60.
    if (quiet < wait) {
        idle_timer_.start(int(wait - quiet));
        return;
    }
    idle_timer_armed_ = false;
    release_held_bytes();
}
