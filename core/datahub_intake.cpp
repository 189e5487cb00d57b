/*
 * Takes bytes from the link, holds them in a receive buffer and runs the loaded decoding engine
 * over them. take_received counts and stamps each chunk and appends it under the data lock. It
 * then either decodes at once, when timeout_ms_ is zero, or arms a buffer timer once. decode_pass
 * keeps only frames that lie in order inside the buffer, appends their values as rows, passes
 * frame and gap bytes to the text buffer, and shifts the consumed bytes to the front. Signals are
 * emitted only after the data lock is released. When nothing decodes for kNoFrameMs, a note and a
 * sample of the bytes are emitted once, and probe_engines can test such a sample against the
 * listed engines.
 */
#include "datahub.h"

#include <QMutexLocker>

#include "engineprobe.h"
#include <chrono>
#include <cstring>

namespace {
// If the bytes held plus a new chunk would pass kReceiveLimit, all held bytes are counted as
// dropped and replaced by a fresh buffer of kReceiveReserve bytes.
constexpr int kReceiveReserve = 10240000;
constexpr int kReceiveLimit = 20480000;

// A decoder that turns this long a stream into no frame is named in the
// terminal: it answers "why does nothing plot?".
constexpr qint64 kNoFrameMs = 2000;

// Writes each byte as two lowercase hex digits, separated by single spaces: the bytes 0x0a and
// 0xff give "0a ff".
void append_hex(QByteArray &out, const char *bytes, int count)
{
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ' ';
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += digits[b >> 4];
        out += digits[b & 0x0f];
    }
}
}

// Milliseconds of the monotonic clock, so that setting the wall clock does not change intake times
// or the no-frame interval.
qint64 DataHub::steady_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void DataHub::PutReceivedData(const char *data, int length, QDateTime time)
{
    take_received(data, length, time, false);
}

void DataHub::PutReceivedMessage(const char *data, int length, QDateTime time)
{
    take_received(data, length, time, true);
}

// An empty or null chunk is ignored. The gate and raw tap run under gate_lock_ before any
// counting, so a tap sees every chunk that is counted.
void DataHub::take_received(const char *data, int length, const QDateTime &time, bool message)
{
    if (length <= 0 || !data)
        return;
    {
        std::lock_guard<std::mutex> gate(gate_lock_);
        if (intake_gate_)
            intake_gate_();
        if (raw_tap_)
            raw_tap_(data, length);
    }
    received_bytes_.fetch_add(length, std::memory_order_relaxed);
    last_intake_ms_.store(steady_ms(), std::memory_order_relaxed);
    counters_.add(IntakeCounters::ReceivedBytes, length);
    // Only a change is announced: at link speed an emit per chunk would
    // flood the UI thread with queued calls saying nothing new.
    if (!heart_beat_.exchange(true, std::memory_order_relaxed))
        emit heart_beat_changed();
    // Without an engine the bytes are counted and shown as a heartbeat but not kept for decoding.
    if (!engine_loader_.engine())
        return;
    {
        std::lock_guard<DataLock> locker(data_lock_);
        // Example: with 20,000,000 bytes held and a chunk of 600,000, the sum passes 20,480,000,
        // so the 20,000,000 are counted as dropped. Message ends are forgotten because their
        // offsets pointed into the old contents.
        if (qint64(received_used_) + length > kReceiveLimit) {
            counters_.add(IntakeCounters::DroppedBytes, received_used_);
            received_used_ = 0;
            received_ = QByteArray(kReceiveReserve, Qt::Uninitialized);
            if (DataEngineMessageInterface *m = engine_loader_.messages())
                m->forget_message_ends();
        }
        // received_ can be longer than received_used_. Only the first received_used_ bytes are
        // valid, and the array grows only when a chunk would not fit.
        if (received_.size() < received_used_ + length)
            received_.resize(received_used_ + length);
        std::memcpy(received_.data() + received_used_, data, size_t(length));
        received_used_ += length;
        // A message's end is recorded as the offset just past this chunk.
        if (message)
            if (DataEngineMessageInterface *m = engine_loader_.messages())
                m->message_ends_at(received_used_);
        // The rows decoded from here on arrived now. Taken from the clock
        // rather than converted from the link's local time, which costs
        // microseconds per chunk.
        row_time_ms_ = QDateTime::currentMSecsSinceEpoch();
    }
    // With a zero timeout each chunk is decoded on the calling thread. Otherwise only the chunk
    // that finds the flag false arms the timer, so a burst of chunks asks for one timer start.
    if (timeout_ms_ == 0) {
        set_last_receive_time(time);
        decode_pass(time);
    } else if (!buffer_timer_armed_.exchange(true)) {
        set_last_receive_time(time);
        emit start_buffer_timer();
    }
}

void DataHub::PutSentData(QByteArray data)
{
    counters_.add(IntakeCounters::SentBytes, data.size());
    text_buffer_.append_sent(data, false);
    emit text_message_updated();
}

// Runs the engine's idle pass over the held bytes with the last receive time. This does nothing
// when the engine has no idle interface.
void DataHub::release_held_bytes()
{
    decode_pass(last_receive_time(), true);
}

void DataHub::PutErrorData(QByteArray data)
{
    // What the device sent before the error comes before it.
    release_held_bytes();
    counters_.add(IntakeCounters::LinkErrors, 1);
    text_buffer_.AppendErrorText(data);
    emit text_message_updated();
    emit link_error(data);
}

void DataHub::put_link_note(const QString &text)
{
    text_buffer_.AppendErrorText(text.toUtf8());
    emit text_message_updated();
}

// The no-frame state is cleared too, so the no-frame note can be written again after a reset.
void DataHub::reset_counters()
{
    std::lock_guard<DataLock> locker(data_lock_);
    counters_.reset();
    no_frame_since_ms_ = -1;
    no_frame_said_ = false;
    values_too_wide_said_ = false;
    undecoded_.clear();
}

void DataHub::set_last_receive_time(const QDateTime &time)
{
    std::lock_guard<std::mutex> locker(time_lock_);
    last_receive_time_ = time;
}

QDateTime DataHub::last_receive_time() const
{
    std::lock_guard<std::mutex> locker(time_lock_);
    return last_receive_time_;
}

// With idle set, the engine's idle pass runs instead of process, and it runs only if the engine
// offers one. The whole decode and the buffer shift happen under the data lock.
void DataHub::decode_pass(const QDateTime &receive_time, bool idle)
{
    int images_before = 0;
    int images_after = 0;
    bool image_ticked = false;
    bool no_frame_told = false;
    bool notes_told = false;
    std::vector<std::pair<int, QString>> renamed;
    QByteArray sample;
    bool held_back = false;
    {
        std::lock_guard<DataLock> locker(data_lock_);
        DataEngineInterface *engine = engine_loader_.engine();
        EngineIdleInterface *idler = engine_loader_.idle_engine();
        if (!engine || (idle && !idler))
            return;
        images_before = engine->images.size();
        const int used = received_used_;
        if (idle)
            idler->idle(received_.constData(), used);
        else
            engine->process(received_.constData(), used);
        const int lines_before = int(channels_.size());
        const bool names_new = take_stream_names(engine);
        notes_told = take_report();
        // A frame outside the buffer, out of order or overlapping would make
        // the host read or consume bytes it does not have: such frames are
        // left out, rows included, and consumption ends at the last sound one.
        sound_frames_.clear();
        // prev is the end of the last kept frame. A frame is kept only if it lies inside the used
        // bytes and starts after prev. Example with used 20: frames [0,9], [5,12] and [10,15] keep
        // the first and third.
        int prev = -1;
        for (const Frame *f : engine->frames) {
            if (!f || f->end >= used || f->start < 0 || f->start > f->end || f->start <= prev)
                continue;
            sound_frames_.push_back(f);
            prev = f->end;
        }
        // Frames that carry values or a picture count as decoded; a frame of
        // text only (what an engine passes to the terminal) does not.
        bool decoded = false;
        for (const Frame *f : sound_frames_) {
            // A frame counts as data if it has values or a positive batch. Its length end - start
            // + 1 goes to the decoded or undecoded count.
            const bool data = !f->values.empty() || f->batch > 0;
            counters_.add(data ? IntakeCounters::DecodedBytes : IntakeCounters::UndecodedBytes, f->end - f->start + 1);
            if (data) {
                counters_.add(IntakeCounters::Frames, 1);
                decoded = true;
            }
            if (!f->values.empty())
                append_row(f->values);
        }
        if (names_new || int(channels_.size()) != lines_before)
            renamed = rename_channels();
        if (decoded) {
            no_frame_since_ms_ = -1;
            no_frame_said_ = false;
            undecoded_.clear();
        } else if (used > 0 && !no_frame_said_) {
            const qint64 now = steady_ms();
            if (no_frame_since_ms_ < 0) {
                no_frame_since_ms_ = now;
                no_frame_from_bytes_ = counters_.value(IntakeCounters::ReceivedBytes) - used;
            } else if (now - no_frame_since_ms_ >= kNoFrameMs) {
                no_frame_said_ = true;
                const qint64 bytes = counters_.value(IntakeCounters::ReceivedBytes) - no_frame_from_bytes_;
                text_buffer_.AppendErrorText(QStringLiteral("no frame decoded from %1 bytes with engine %2")
                                                 .arg(bytes)
                                                 .arg(engine_loader_.engine_name())
                                                 .toUtf8());
                no_frame_told = true;
                // The sample is the kept undecoded history followed by the bytes held now.
                sample = undecoded_;
                sample.append(received_.constData(), used);
                undecoded_.clear();
            }
        }
        // With no frames at all nothing is shown or consumed, and the bytes stay held for the next
        // pass.
        if (engine->frames.isEmpty()) {
            images_after = engine->images.size();
        } else {
            const char *buf = received_.constData();
            bool batch_seen = false;
            QDateTime now; // taken when the first gap needs it
            prev = -1;
            for (const Frame *f : sound_frames_) {
                const int s = f->start;
                const int e = f->end;
                // Bytes between two kept frames are shown with the current time, which is read
                // once and only when the first gap needs it.
                if (s > prev + 1) {
                    counters_.add(IntakeCounters::UndecodedBytes, s - prev - 1);
                    if (!now.isValid())
                        now = QDateTime::currentDateTime();
                    text_buffer_.append_received(buf + prev + 1, s - prev - 1, now, false);
                }
                const int b = f->batch;
                if (b <= 0) {
                    if (!(is_hide_wave_text_ && f->wave))
                        text_buffer_.append_received(buf + s, e - s + 1, receive_time, false);
                } else {
                    batch_seen = true;
                    // The batch is capped at the frame length. The last batch bytes are the
                    // payload, and any bytes before them are shown as text. The summary lists all
                    // payload bytes in hex when there are fewer than 16, otherwise the first 8 and
                    // last 8.
                    const int batch = std::min(b, e - s + 1);
                    if (!is_hide_image_text_) {
                        QByteArray summary = "[Batch size=" + QByteArray::number(b);
                        const char *first = buf + e - batch + 1;
                        if (batch < 16) {
                            summary += " data:";
                            append_hex(summary, first, batch);
                        } else {
                            summary += " begin:";
                            append_hex(summary, first, 8);
                            summary += " end:";
                            append_hex(summary, buf + e - 7, 8);
                        }
                        summary += ']';
                        if (e - batch >= s)
                            text_buffer_.append_received(buf + s, e - batch - s + 1, receive_time, false);
                        text_buffer_.append_received(summary.constData(), summary.size(), receive_time, true);
                    }
                }
                prev = e;
            }
            if (batch_seen) {
                ++image_tick_;
                image_ticked = true;
            }
            // While the no-frame note is still pending, the consumed bytes are kept so that they
            // can go into its sample.
            if (!decoded && !no_frame_said_ && prev >= 0)
                keep_undecoded(buf, prev + 1);
            if (prev >= 0) {
                // Everything up to prev is consumed. Example: with used 100 and prev 59, the last
                // 40 bytes move to the front and received_used_ becomes 40.
                const int rest = used - prev - 1;
                if (rest > 0)
                    std::memmove(received_.data(), received_.constData() + prev + 1, size_t(rest));
                received_used_ = rest;
            }
            images_after = engine->images.size();
        }
        // Bytes left after a process pass, with an idle pass available, arm the idle timer. The
        // exchange arms it at most once until the flag is false again.
        held_back = idler && !idle && received_used_ > 0;
    }
    if (held_back && !idle_timer_armed_.exchange(true))
        emit start_idle_timer();
    emit_deferred();
    for (const auto &r : renamed)
        emit name_changed(r.first, r.second);
    if (notes_told && !no_frame_told)
        emit text_message_updated();
    if (no_frame_told) {
        emit text_message_updated();
        emit undecoded_sample(sample);
    }
    // Only new images are counted, but any change in the count is announced.
    if (images_after > images_before)
        counters_.add(IntakeCounters::Images, images_after - images_before);
    if (images_after != images_before)
        emit image_count_changed();
    // Pictures may have changed under the same record: views reload them.
    if (image_ticked)
        emit image_tick_changed();
}

// Adds the engine's bad-frame and skipped-byte counts and writes its notes to the terminal. It
// returns true only when there were notes, so that the caller emits one update.
bool DataHub::take_report()
{
    DataEngineReportInterface *report = engine_loader_.report();
    if (!report)
        return false;
    counters_.add(IntakeCounters::BadFrames, report->bad_frames);
    counters_.add(IntakeCounters::SkippedBytes, report->skipped_bytes);
    for (const QString &note : report->notes)
        text_buffer_.AppendErrorText(note.toUtf8());
    return !report->notes.isEmpty();
}

// A different engine resets the revision and clears the names held. Names are read again only when
// the engine's names_revision differs from the last one taken.
bool DataHub::take_stream_names(DataEngineInterface *engine)
{
    DataEngineNamesInterface *names = engine_loader_.names();
    if (engine != names_engine_) {
        // Another engine: its names, not the last one's.
        names_engine_ = engine;
        names_revision_ = -1;
        if (!stream_names_.isEmpty()) {
            std::unique_lock<std::shared_mutex> attrs(attr_lock_);
            stream_names_.clear();
        }
        named_count_ = 0;
    }
    if (!names || names->names_revision == names_revision_)
        return false;
    names_revision_ = names->names_revision;
    {
        std::unique_lock<std::shared_mutex> attrs(attr_lock_);
        stream_names_ = names->channel_names.mid(0, kMaxChannels);
    }
    named_count_ = stream_names_.size();
    // A named channel is real at once: a header or label may come before
    // the first row that fills it.
    if (named_count_ > int(channels_.size()) && !channels_.empty())
        set_num_lines(named_count_);
    return true;
}

// Returns only the channels whose name changed, so that name_changed can be emitted after the
// locks are released.
std::vector<std::pair<int, QString>> DataHub::rename_channels()
{
    std::vector<std::pair<int, QString>> renamed;
    std::unique_lock<std::shared_mutex> attrs(attr_lock_);
    for (size_t j = 0; j < channels_.size(); ++j) {
        const QString n = name_for(int(j));
        if (n != channels_[j].name) {
            channels_[j].name = n;
            renamed.emplace_back(int(j), n);
        }
    }
    return renamed;
}

// Keeps at most the last 64 KiB. Example: 60 KiB held plus 10 KiB more makes 70 KiB, and the
// oldest 6 KiB are removed.
void DataHub::keep_undecoded(const char *data, int length)
{
    constexpr int kKeep = 64 * 1024;
    if (length >= kKeep) {
        undecoded_ = QByteArray(data + length - kKeep, kKeep);
        return;
    }
    undecoded_.append(data, length);
    if (undecoded_.size() > kKeep)
        undecoded_.remove(0, undecoded_.size() - kKeep);
}

// If the probe names an engine, its name and channel count are stored as a hint and written as a
// note in the terminal. Otherwise nothing changes.
void DataHub::probe_engines(QByteArray sample)
{
    const EngineProbe::Result r =
        EngineProbe::best(engine_loader_.directory(), engine_loader_.file_list(), engine_loader_.name_list(),
                          engine_loader_.engine_name(), sample);
    if (r.engine.isEmpty())
        return;
    engine_hint_name_ = r.engine;
    engine_hint_channels_ = r.channels;
    engine_hint_ = tr("%1 可解码出 %2 个通道").arg(r.engine).arg(r.channels);
    text_buffer_.AppendErrorText(tr("引擎 %1 可从这些字节解码出 %2 个通道的数据行: 在连接页中选择它")
                                     .arg(r.engine)
                                     .arg(r.channels)
                                     .toUtf8());
    emit text_message_updated();
    emit engine_hint_changed();
}
