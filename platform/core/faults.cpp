/*
 * Counts file operations by kind and decides, under one mutex, whether the current one goes ahead,
 * gets a chosen error or halts the process. count and arm start fresh figures and raise the flag
 * that sends Inject on to next; stopAt and armFull call arm and then change one field. disarm
 * lowers the flag but leaves the figures to be read.
 */
#include "platform/core/faults.h"

#include <unistd.h>

#include <array>
#include <mutex>

namespace platform::faults {

namespace {

struct State {
    std::mutex mutex;
    // Indexed by the value of Kind, so a new kind needs a larger array.
    std::array<long, 5> calls{};
    bool armed = false;
    Kind kind = Kind::Write;
    long at = 0;
    WinError error = winerr::kSuccess;
    bool lasting = false;
    int stopFd = -1;    // a stop, not a failure, when set
    bool full = false;  // only writes that grow a file fail
    long failed = 0;
    std::string failedPath;
};

State& state()
{
    static State s;
    return s;
}

std::size_t slot(Kind kind) { return static_cast<std::size_t>(kind); }

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Write: return "write";
    case Kind::Truncate: return "truncate";
    case Kind::Commit: return "commit";
    case Kind::Rename: return "rename";
    case Kind::Remove: return "remove";
    }
    return "?";
}

[[noreturn]] void stopHere(int fd, Kind kind, long n, const std::string& path)
{
    const std::string line = std::string("stop ") + kindName(kind) + " " + std::to_string(n) + " " + path + "\n";
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t w = ::write(fd, line.data() + done, line.size() - done);
        if (w <= 0) break;
        done += static_cast<std::size_t>(w);
    }
    // pause returns after a handled signal, hence the loop; the mutex taken in next stays held, so
    // other threads block at their next counted call.
    for (;;) ::pause();
}

}  // namespace

namespace detail {

std::atomic<bool> on{false};

WinError next(Kind kind, const std::string& path, bool grows)
{
    State& s = state();
    std::lock_guard<std::mutex> hold(s.mutex);
    // Counted before any decision, so calls of other kinds and calls made to fail are in the
    // figures too.
    const long n = ++s.calls[slot(kind)];
    if (!s.armed || kind != s.kind) return winerr::kSuccess;
    // After armFull(3), write 3 over existing bytes succeeds and write 4 fails if it grows the
    // file.
    if (s.full) {
        if (n < s.at || !grows) return winerr::kSuccess;
    } else if (n != s.at && !(s.lasting && n > s.at)) {
        return winerr::kSuccess;
    }
    if (s.stopFd >= 0) stopHere(s.stopFd, kind, n, path);
    if (s.failed++ == 0) s.failedPath = path;
    return s.error;
}

}  // namespace detail

void count()
{
    State& s = state();
    std::lock_guard<std::mutex> hold(s.mutex);
    s.calls = {};
    s.armed = false;
    s.failed = 0;
    s.failedPath.clear();
    detail::on.store(true);
}

void arm(Kind kind, long n, WinError error, bool lasting)
{
    State& s = state();
    std::lock_guard<std::mutex> hold(s.mutex);
    s.calls = {};
    s.armed = true;
    s.kind = kind;
    s.at = n;
    s.error = error;
    s.lasting = lasting;
    // Cleared so that an earlier stopAt or armFull has no effect on this run; both set their field
    // only after arm returns.
    s.stopFd = -1;
    s.full = false;
    s.failed = 0;
    s.failedPath.clear();
    detail::on.store(true);
}

void stopAt(Kind kind, long n, int reportFd)
{
    arm(kind, n);
    State& s = state();
    std::lock_guard<std::mutex> hold(s.mutex);
    s.stopFd = reportFd;
}

void armFull(long n, WinError error)
{
    arm(Kind::Write, n, error, true);
    State& s = state();
    std::lock_guard<std::mutex> hold(s.mutex);
    s.full = true;
}

void disarm()
{
    State& s = state();
    std::lock_guard<std::mutex> hold(s.mutex);
    // A call that passed the flag before it fell still reaches next, where this makes it succeed.
    s.armed = false;
    detail::on.store(false);
}

long calls(Kind kind)
{
    State& s = state();
    std::lock_guard<std::mutex> hold(s.mutex);
    return s.calls[slot(kind)];
}

long failed()
{
    State& s = state();
    std::lock_guard<std::mutex> hold(s.mutex);
    return s.failed;
}

std::string firstFailedPath()
{
    State& s = state();
    std::lock_guard<std::mutex> hold(s.mutex);
    return s.failedPath;
}

}  // namespace platform::faults
