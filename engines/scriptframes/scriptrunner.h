#ifndef SCRIPTRUNNER_H
#define SCRIPTRUNNER_H

#include <QJSEngine>
#include <QJSValue>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// A user's decoding script in its own JavaScript engine, used only on the
// thread that created it. A watchdog thread interrupts any call into the
// script that runs longer than kLimitMs.
class ScriptRunner
{
public:
    static constexpr int kLimitMs = 50;

    ScriptRunner();
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner &) = delete;
    ScriptRunner &operator=(const ScriptRunner &) = delete;

    // Runs the script; false with "line N: message" when it fails, runs
    // too long or defines no function decode(frame).
    bool load(const QString &source, QString *error);
    // The script's framing: end (by default a line end) and start bytes.
    QByteArray start() const { return start_; }
    QByteArray end() const { return end_; }

    // decode(frame); timed_out tells an interrupted call from the rest.
    QJSValue decode(const QString &frame, bool *timed_out);
    // "line 12: TypeError: ..." for an error value.
    static QString describe(const QJSValue &error);

private:
    QJSValue guarded(const std::function<QJSValue()> &call, bool *timed_out);
    void watch();

    QJSEngine engine_;
    QJSValue decode_;
    QByteArray start_;
    QByteArray end_ = QByteArrayLiteral("\n");

    std::mutex lock_;
    std::condition_variable wake_;
    bool stopping_ = false;
    qint64 armed_at_ = -1; // steady ms when the running call began
    bool fired_ = false;
    std::thread watchdog_;
};

#endif
