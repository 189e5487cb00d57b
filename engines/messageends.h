#ifndef MESSAGEENDS_H
#define MESSAGEENDS_H

#include <deque>

#include "engine_interface/dataengineinterface.h"

// Where the host said whole messages (datagrams) end, as offsets into the
// unconsumed bytes; a text engine ends a line at the first of them.
class MessageEnds
{
public:
    void add(int offset) { ends_.push_back(offset); }
    void clear() { ends_.clear(); }

    // The first message end after `from` and within the `length` bytes
    // given, or -1.
    int next_after(int from, int length) const
    {
        for (int end : ends_)
            if (end > from)
                return end <= length ? end : -1;
        return -1;
    }

    // The host removes the bytes up to the last frame's end after each call.
    void consumed(const DataEngineInterface &engine)
    {
        if (engine.frames.isEmpty())
            return;
        const int n = engine.frames.back()->end + 1;
        while (!ends_.empty() && ends_.front() <= n)
            ends_.pop_front();
        for (int &end : ends_)
            end -= n;
    }

private:
    std::deque<int> ends_;
};

#endif
