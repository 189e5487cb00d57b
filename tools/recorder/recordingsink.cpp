/*
 * Writes a recorder's output to a file, FIFO or device without ever blocking on it. open() creates
 * or truncates a regular file, or polls until a FIFO has a reader, and then sets the descriptor
 * non-blocking. Callers fill out() and mark unit ends, and drain() writes the buffer, on pipe-like
 * targets in cuts that end on unit boundaries. A write that would block is retried after a poll
 * until give_up() is set from another thread, usually by wait_then_give_up(), which watches the
 * last_progress_ms_ stamp that drain() refreshes. On Windows, blocking stdio writes with a flush
 * stand in for this.
 */
#include "recordingsink.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// A pipe takes a write of at most this many bytes whole or not at all.
constexpr size_t kAtomicWrite = 4096;
}

qint64 RecordingSink::steady_ms()
{
    // A steady clock, so that the progress stamps and grace waits are not thrown off by changes to
    // the wall clock.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

RecordingSink::~RecordingSink()
{
    close();
}

void RecordingSink::set_errno_error(const char *what)
{
    // The format takes the path as %1 and errno's text as %2, so this must run right after the
    // failing call, before anything else can change errno.
    error_ = QString::fromLatin1(what).arg(path_, QString::fromLocal8Bit(std::strerror(errno)));
}

bool RecordingSink::open(const QString &path, QString *error, const std::function<bool()> &stopped)
{
    // Resets the buffers and unit marks so that a reopened sink starts with nothing pending.
    path_ = path;
    out_.clear();
    out_done_ = 0;
    unit_ends_.clear();
    unit_next_ = 0;
    const QByteArray name = QFile::encodeName(path);
#ifndef Q_OS_WIN
    struct stat target;
    // The FIFO test comes before opening, because a plain write-only open of a FIFO would wait for
    // a reader.
    if (::stat(name.constData(), &target) == 0 && S_ISFIFO(target.st_mode)) {
        // Opening a FIFO for writing blocks until a reader comes, and a
        // signal does not end that wait: it is polled instead.
        bool said = false;
        for (;;) {
            fd_ = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            // A non-blocking write-only open of a FIFO fails with ENXIO while no reader has it
            // open; success or any other error ends the loop.
            if (fd_ >= 0 || errno != ENXIO)
                break;
            if (!said) {
                std::fprintf(stderr, "qelo-record: waiting for a reader of %s\n", name.constData());
                said = true;
            }
            // `stopped` is asked once per 50 ms round, so a stop request ends the wait within
            // about that time.
            if (stopped && stopped()) {
                error_ = QStringLiteral("%1: no reader opened it before the stop").arg(path_);
                *error = error_;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        pipe_like_ = true;
    } else {
        // Mode 0666 is reduced by the umask, and an existing file is truncated.
        fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    // Non-blocking, so that a stalled reader cannot hold the writer.
    if (fd_ >= 0) {
        struct stat st;
        // Anything but a regular file (a FIFO, character device or socket) counts as pipe-like and
        // gets unit-bounded writes.
        pipe_like_ = ::fstat(fd_, &st) == 0 && !S_ISREG(st.st_mode);
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
#else
    (void)stopped;
    file_ = std::fopen(name.constData(), "wb");
#endif
    if (!is_open()) {
        set_errno_error("cannot write %1: %2");
        *error = error_;
        return false;
    }
    // Starts the progress clock at open, so a grace wait measures from here rather than from zero.
    last_progress_ms_ = steady_ms();
    return true;
}

bool RecordingSink::is_open() const
{
#ifndef Q_OS_WIN
    return fd_ >= 0;
#else
    return file_ != nullptr;
#endif
}

bool RecordingSink::drain()
{
#ifndef Q_OS_WIN
    while (out_done_ < out_.size()) {
        size_t end = out_.size();
        if (pipe_like_) {
            // Skips the unit ends the written mark has already passed.
            while (unit_next_ < unit_ends_.size() && unit_ends_[unit_next_] <= out_done_)
                ++unit_next_;
            size_t k = unit_next_;
            // Takes as many whole units as end within 4096 bytes of the mark: with out_done_ 0 and
            // ends at 1000, 3000 and 5000, k stops at 2 and one 3000-byte write goes out.
            while (k < unit_ends_.size() && unit_ends_[k] - out_done_ <= kAtomicWrite)
                ++k;
            if (k > unit_next_)
                end = unit_ends_[k - 1];
            else if (unit_next_ < unit_ends_.size())
                end = unit_ends_[unit_next_];
        }
        const ssize_t n = ::write(fd_, out_.data() + out_done_, end - out_done_);
        if (n > 0) {
            out_done_ += size_t(n);
            last_progress_ms_ = steady_ms();
            continue;
        }
        // Interrupted before writing anything: try again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // give_up_ is only consulted when a write would block, so bytes the target still
            // accepts keep going out after give_up().
            if (give_up_) {
                error_ = QStringLiteral("%1 stopped taking data: it ends with the last whole %2 it took")
                             .arg(path_, QLatin1String(unit_));
                return false;
            }
            // Waits at most 100 ms for room, so a give_up() is noticed within about that time.
            struct pollfd p = {fd_, POLLOUT, 0};
            ::poll(&p, 1, 100);
            continue;
        }
        set_errno_error("writing %1 failed: %2");
        return false;
    }
#else
    if (out_done_ < out_.size()) {
        // One fwrite of the rest and a flush; this path blocks and never consults give_up_.
        if (std::fwrite(out_.data() + out_done_, 1, out_.size() - out_done_, file_) != out_.size() - out_done_
            || std::fflush(file_) != 0) {
            set_errno_error("writing %1 failed: %2");
            return false;
        }
    }
#endif
    // The buffers are emptied only after everything went out; on failure they keep what was not
    // written.
    out_.clear();
    out_done_ = 0;
    unit_ends_.clear();
    unit_next_ = 0;
    return true;
}

void RecordingSink::wait_then_give_up(const std::atomic<bool> &done, int grace_ms, bool hard)
{
    const qint64 start = steady_ms();
    // Lifts a stale stamp to now, so that a writer idle before this call gets a full grace_ms:
    // with a 2000 ms grace and a last write 5 s ago, it would otherwise give up at once.
    last_progress_ms_ = std::max(last_progress_ms_.load(), start);
    while (!done) {
        const qint64 now = steady_ms();
        // With `hard` the grace counts from the start of the wait; otherwise from the last
        // progress, so with grace_ms 3000 a writer that moves bytes every second is waited for
        // indefinitely.
        if ((hard && now - start >= grace_ms) || now - last_progress_ms_ >= grace_ms)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    give_up();
}

bool RecordingSink::close()
{
    // Closing a sink that is not open, or closing it twice, reports success.
    if (!is_open())
        return true;
#ifndef Q_OS_WIN
    const bool closed = ::close(fd_) == 0;
    // The descriptor is forgotten even when close failed, so it is never closed a second time.
    fd_ = -1;
#else
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
#endif
    if (!closed)
        set_errno_error("writing %1 failed: %2");
    return closed;
}
