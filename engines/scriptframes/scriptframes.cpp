/*
 * Cuts the byte stream into frames using the user's JavaScript framing and gives each frame's body
 * to the script's decode(), turning its answer into values, named channels, a bad-frame count or
 * plain text. configure() only checks and stores the script. process() builds a ScriptRunner
 * lazily through ready(), on the thread it runs on, and rebuilds it when that thread or the
 * script's generation changes. Each pass reports frames through records_ and notes through two
 * separately throttled EngineNotes, one for bad frames and one for script errors, while base_
 * tracks the stream offset of the pass's first byte.
 */
#include <QJSValueIterator>
#include <QObject>
#include <QThread>
#include <chrono>
#include <cstring>
#include <cmath>
#include <memory>

#include "../enginenotes.h"
#include "../enginerecords.h"
#include "scriptrunner.h"

namespace {

constexpr int kMaxFrame = 1 << 20; // longest frame waited for
// A pass spends at most this long in the script; the rest waits for the next.
constexpr qint64 kPassBudgetMs = 200;

qint64 now_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}

// Frames decoded by the user's JavaScript: the stream is cut into lines (or
// frames between delimiters the script names) and each is handed to the
// script's decode(frame), which answers numbers, named numbers, null for a
// bad frame or nothing for text.
class ScriptFrames : public QObject,
                     public DataEngineInterface,
                     public DataEngineNamesInterface,
                     public DataEngineConfigInterface,
                     public DataEngineReportInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DataEngineInterface_iid FILE "ScriptFrames.json")
    Q_INTERFACES(DataEngineInterface DataEngineNamesInterface DataEngineConfigInterface DataEngineReportInterface)
public:
    QString configure(const QString &text) override
    {
        // Tried here, on the caller's thread, so a bad script is refused at
        // once; decoding loads it again on its own thread.
        QString error;
        {
            ScriptRunner probe;
            if (!probe.load(text, &error))
                return error;
        }
        // Bumping generation_ makes ready() load the new script on the next pass; channel names
        // learnt from the old script are dropped, and names_revision tells the host.
        source_ = text;
        ++generation_;
        keys_.clear();
        channel_names.clear();
        ++names_revision;
        return QString();
    }

    void process(const char *data, int length) override
    {
        records_.begin();
        notes_.begin();
        // With no script, the whole input becomes one text frame, so the host consumes it and the
        // terminal still shows it.
        if (source_.isEmpty()) {
            if (notes_.due())
                notes_.note(QStringLiteral("no script given; the bytes are shown as they are"));
            if (length > 0)
                records_.add(0, length - 1, 0, false);
            return;
        }
        // A script that fails to load adds no frame, so nothing is consumed and the bytes wait for
        // a pass whose script loads.
        if (!ready())
            return;
        const QByteArray start = runner_->start();
        const QByteArray end = runner_->end();
        // Only the default framing strips a carriage return before the line feed, so CR LF lines
        // reach decode() without it.
        const bool lines = start.isEmpty() && end == "\n";
        const qint64 began = now_ms();
        int pos = 0;
        // The budget is checked between frames, so a pass can overrun it by one decode call,
        // itself bounded by ScriptRunner::kLimitMs; bytes not reached stay for the next call.
        while (pos < length && now_ms() - began < kPassBudgetMs) {
            int body = pos;
            if (!start.isEmpty()) {
                const int s = find(data, length, pos, start);
                if (s < 0) {
                    // Keep what may be the start of a start delimiter.
                    const int keep = std::min(length - pos, int(start.size()) - 1);
                    // With a two-byte start and bytes left, keep is 1: all but the last byte
                    // become a text frame, and the last byte waits in case it begins a start.
                    if (length - keep > pos)
                        records_.add(pos, length - keep - 1, 0, false);
                    break;
                }
                // Bytes between pos and the start delimiter are in no frame; the frame begins at
                // the delimiter and its body just after it.
                pos = s;
                body = s + start.size();
            }
            const int e = find(data, length, body, end);
            if (e < 0) {
                // Without an end within kMaxFrame bytes, the first kMaxFrame bytes become a text
                // frame, so a lost end cannot hold the stream.
                if (length - pos < kMaxFrame)
                    break; // the frame has not fully arrived
                records_.add(pos, pos + kMaxFrame - 1, 0, false);
                pos += kMaxFrame;
                continue;
            }
            int body_end = e;
            if (lines && body_end > body && data[body_end - 1] == '\r')
                --body_end;
            // The frame spans both delimiters while decode sees only the body; Latin-1 maps each
            // byte to one character, so byte values reach the script unchanged.
            Frame &f = records_.add(pos, e + end.size() - 1, 0, false);
            decode(QString::fromLatin1(data + body, body_end - body), f);
            pos = e + end.size();
        }
        // The host drops bytes through the last frame's end, so base_ stays the stream offset of
        // data[0] in the next call.
        if (!frames.isEmpty())
            base_ += frames.back()->end + 1;
    }

private:
    // First occurrence of what at or after from, or -1: memchr jumps to each copy of its first
    // byte and memcmp checks the rest. what must not be empty; load() refuses an empty end, and
    // process() searches for a start only when there is one.
    static int find(const char *data, int length, int from, const QByteArray &what)
    {
        const int n = what.size();
        for (int i = from; i + n <= length; ++i) {
            const auto *hit = static_cast<const char *>(std::memchr(data + i, what.at(0), size_t(length - i)));
            if (!hit)
                return -1;
            i = int(hit - data);
            if (i + n <= length && std::memcmp(data + i, what.constData(), size_t(n)) == 0)
                return i;
        }
        return -1;
    }

    // A runner on this thread with the current script; the decoding thread
    // changes with each link the user opens.
    bool ready()
    {
        if (runner_ && runner_thread_ == QThread::currentThread() && runner_generation_ == generation_)
            return true;
        // The old runner goes before the new one loads, so a script that no longer loads leaves
        // none, and every pass retries.
        runner_.reset();
        auto runner = std::make_unique<ScriptRunner>();
        QString error;
        if (!runner->load(source_, &error)) {
            if (notes_.due())
                notes_.note(error);
            return false;
        }
        runner_ = std::move(runner);
        runner_thread_ = QThread::currentThread();
        runner_generation_ = generation_;
        return true;
    }

    // Script errors have their own EngineNotes, so their once-a-second limit runs on a clock apart
    // from bad-frame notes.
    void error(const QString &text)
    {
        if (errors_.due())
            errors_.note(text);
    }

    void decode(const QString &frame, Frame &f)
    {
        bool timed_out = false;
        const QJSValue r = runner_->decode(frame, &timed_out);
        // A stopped call leaves the frame as text.
        if (timed_out) {
            error(QStringLiteral("decode ran longer than %1 ms on one frame and was stopped").arg(ScriptRunner::kLimitMs));
            return;
        }
        if (r.isError()) {
            error(ScriptRunner::describe(r));
            return;
        }
        // undefined means text: the values stay empty and f.wave stays false.
        if (r.isUndefined())
            return;
        if (r.isNull()) {
            // The whole frame, delimiters included, counts as skipped bytes.
            skipped_bytes += f.end - f.start + 1;
            if (notes_.count_bad())
                notes_.note(QStringLiteral("bad frame at byte %1 of the stream").arg(base_ + f.start));
            return;
        }
        if (r.isNumber()) {
            f.values.assign(1, float(r.toNumber()));
        } else if (r.isArray()) {
            const int n = r.property(QStringLiteral("length")).toInt();
            f.values.resize(size_t(std::max(n, 0)));
            for (int i = 0; i < n; ++i) {
                const QJSValue v = r.property(quint32(i));
                if (!v.isNumber()) {
                    // Clearing the values already set makes the frame text rather than a partial
                    // row.
                    f.values.clear();
                    error(QStringLiteral("decode returned [%1] = %2, not a number").arg(i).arg(v.toString()));
                    return;
                }
                f.values[size_t(i)] = float(v.toNumber());
            }
        } else if (r.isObject() && !r.isCallable()) {
            if (!named(r, f))
                return;
        } else {
            error(QStringLiteral("decode returned %1, neither numbers nor an object of numbers").arg(r.toString()));
            return;
        }
        // An empty array or object also gives a text frame.
        f.wave = !f.values.empty();
    }

    // Named values keep the channel their name got when first seen.
    bool named(const QJSValue &r, Frame &f)
    {
        // Each known channel starts as NaN, a gap, so names the script omits this time are not
        // plotted. f.values and keys_ keep one length, so a new name's k is its index in both.
        // With keys [a, b] and {b: 2, c: 3}, the row is [NaN, 2, 3] and c becomes the third
        // channel.
        f.values.assign(keys_.size(), std::nanf(""));
        QJSValueIterator it(r);
        while (it.hasNext()) {
            it.next();
            const QJSValue v = it.value();
            if (!v.isNumber()) {
                f.values.clear();
                error(QStringLiteral("decode returned %1: %2, not a number").arg(it.name(), v.toString()));
                return false;
            }
            int k = keys_.indexOf(it.name());
            if (k < 0) {
                k = keys_.size();
                keys_.append(it.name());
                channel_names = keys_;
                ++names_revision;
                f.values.push_back(0);
            }
            f.values[size_t(k)] = float(v.toNumber());
        }
        return true;
    }

    QString source_;
    // Counts accepted scripts; runner_generation_ starts at -1, so the first pass always loads.
    int generation_ = 0;
    std::unique_ptr<ScriptRunner> runner_;
    QThread *runner_thread_ = nullptr;
    int runner_generation_ = -1;
    QStringList keys_;
    EngineRecords records_{this};
    EngineNotes notes_{this, "ScriptFrames"};
    EngineNotes errors_{this, "ScriptFrames"};
    // Stream offset of data[0]; used only to place bad frames in notes.
    qint64 base_ = 0;
};

#include "scriptframes.moc"
