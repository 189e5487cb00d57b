/*
 * Runs a user's script in a QJSEngine, with each call into it bracketed by guarded(). guarded()
 * arms a timestamp that a watchdog thread polls every 5 ms, and the watchdog interrupts the engine
 * once the call has run kLimitMs. load() evaluates the script and reads its decode function and
 * optional framing; decode() then calls that function once per frame. lock_ guards the armed time,
 * fired_ and stopping_, which both threads share.
 */
#include "scriptrunner.h"

#include <chrono>

namespace {

qint64 now_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}

// The watchdog starts in the initialiser list; watchdog_ is declared last, so the mutex, condition
// variable and flags it uses already exist.
ScriptRunner::ScriptRunner()
    : watchdog_([this]() { watch(); })
{
}

ScriptRunner::~ScriptRunner()
{
    {
        std::lock_guard<std::mutex> l(lock_);
        stopping_ = true;
    }
    // The notify cuts the 5 ms wait short, and the join ends the thread before engine_ and the
    // mutex are destroyed.
    wake_.notify_all();
    watchdog_.join();
}

void ScriptRunner::watch()
{
    std::unique_lock<std::mutex> l(lock_);
    while (!stopping_) {
        wake_.wait_for(l, std::chrono::milliseconds(5));
        // Interrupting under the lock: the call that is armed now is the
        // one that ran too long, never the next.
        if (armed_at_ >= 0 && now_ms() - armed_at_ >= kLimitMs) {
            engine_.setInterrupted(true);
            fired_ = true;
            armed_at_ = -1;
        }
    }
}

QJSValue ScriptRunner::guarded(const std::function<QJSValue()> &call, bool *timed_out)
{
    {
        std::lock_guard<std::mutex> l(lock_);
        armed_at_ = now_ms();
    }
    // The call runs without the lock, so the watchdog can take it and interrupt the call while it
    // runs.
    QJSValue result = call();
    std::lock_guard<std::mutex> l(lock_);
    armed_at_ = -1;
    *timed_out = fired_;
    // Clearing the interrupt lets the next call run; fired_ reports the timeout to this call only.
    if (fired_) {
        engine_.setInterrupted(false);
        fired_ = false;
    }
    return result;
}

QString ScriptRunner::describe(const QJSValue &error)
{
    const int line = error.property(QStringLiteral("lineNumber")).toInt();
    return line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(error.toString()) : error.toString();
}

bool ScriptRunner::load(const QString &source, QString *error)
{
    bool timed_out = false;
    const QJSValue result = guarded([&]() { return engine_.evaluate(source, QStringLiteral("script")); }, &timed_out);
    if (timed_out) {
        *error = QStringLiteral("the script ran longer than %1 ms when loaded and was stopped").arg(kLimitMs);
        return false;
    }
    if (result.isError()) {
        *error = describe(result);
        return false;
    }
    decode_ = engine_.globalObject().property(QStringLiteral("decode"));
    if (!decode_.isCallable()) {
        *error = QStringLiteral("the script defines no function decode(frame)");
        return false;
    }
    const QJSValue framing = engine_.globalObject().property(QStringLiteral("framing"));
    if (framing.isObject()) {
        const QJSValue start = framing.property(QStringLiteral("start"));
        const QJSValue end = framing.property(QStringLiteral("end"));
        // Framing strings become Latin-1 bytes to match the stream; an absent start means no start
        // delimiter, and an absent end keeps the line feed.
        if (!start.isUndefined())
            start_ = start.toString().toLatin1();
        if (!end.isUndefined())
            end_ = end.toString().toLatin1();
        if (end_.isEmpty()) {
            *error = QStringLiteral("framing.end is empty: frames need an end");
            return false;
        }
    } else if (!framing.isUndefined()) {
        *error = QStringLiteral("framing must be an object such as {start: \"\\x02\", end: \"\\x03\"}");
        return false;
    }
    return true;
}

QJSValue ScriptRunner::decode(const QString &frame, bool *timed_out)
{
    return guarded([&]() { return decode_.call({QJSValue(frame)}); }, timed_out);
}
