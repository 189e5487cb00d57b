#ifndef ENGINENOTES_H
#define ENGINENOTES_H

#include <QString>
#include <chrono>

#include "engine_interface/dataengineinterface.h"

// Lines an engine has for the terminal, a line a second at most; counts
// refused frames for the host and says how many went unsaid between.
class EngineNotes
{
public:
    EngineNotes(DataEngineReportInterface *owner, const char *engine) : owner_(owner), engine_(engine) {}

    // At the start of each process() call: the report is per call.
    void begin()
    {
        owner_->bad_frames = 0;
        owner_->skipped_bytes = 0;
        owner_->notes.clear();
    }

    // Counts one refused frame; answers whether a note is due now, which
    // the caller then gives to note().
    bool count_bad()
    {
        ++owner_->bad_frames;
        ++unsaid_;
        return due();
    }

    bool due() const { return last_ < 0 || now_ms() - last_ >= 1000; }

    void note(const QString &text)
    {
        QString line = QStringLiteral("%1: %2").arg(QLatin1String(engine_), text);
        if (unsaid_ > 1)
            line += QStringLiteral(" (%1 bad frames since the last note)").arg(unsaid_);
        owner_->notes.append(line);
        unsaid_ = 0;
        last_ = now_ms();
    }

private:
    static qint64 now_ms()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    DataEngineReportInterface *owner_;
    const char *engine_;
    qint64 unsaid_ = 0;
    qint64 last_ = -1;
};

#endif
