#include "platform/core/faults.h"

#include <array>
#include <mutex>

namespace platform::faults {

namespace {

struct State {
    std::mutex mutex;
    std::array<long, 3> calls{};
    bool armed = false;
    Kind kind = Kind::Write;
    long at = 0;
    WinError error = winerr::kSuccess;
    bool lasting = false;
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

}  // namespace

namespace detail {

std::atomic<bool> on{false};

WinError next(Kind kind, const std::string& path, bool grows)
{
    State& s = state();
    std::lock_guard<std::mutex> hold(s.mutex);
    const long n = ++s.calls[slot(kind)];
    if (!s.armed || kind != s.kind) return winerr::kSuccess;
    if (s.full) {
        if (n < s.at || !grows) return winerr::kSuccess;
    } else if (n != s.at && !(s.lasting && n > s.at)) {
        return winerr::kSuccess;
    }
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
    s.full = false;
    s.failed = 0;
    s.failedPath.clear();
    detail::on.store(true);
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
