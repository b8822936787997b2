#pragma once
// The time bounds of the tests on a slower data folder or build: VENDARO_TIME_SCALE (a
// factor, 1 by default) multiplies them, so that the same runs with their folder behind
// the network-folder simulator (scripts/netsim-tests), or sanitized (scripts/harden),
// wait as long as they need. Only bounds for a run gone wrong scale (and the tries of a
// refused lock, tryagain.h); what the runs check stays as it is.
#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace testsupport {

inline double TimeScale()
{
    const char* text = std::getenv("VENDARO_TIME_SCALE");
    const double f = text ? std::atof(text) : 0;
    return f >= 1 ? f : 1;
}

template <class Rep, class Period> std::chrono::milliseconds Scaled(std::chrono::duration<Rep, Period> bound)
{
    return std::chrono::milliseconds(
        static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(bound).count() * TimeScale()));
}

// The same for the calls that take their bound as a number of milliseconds (Qt's waits,
// poll()).
inline int ScaledMs(int ms) { return static_cast<int>(ms * TimeScale()); }

}  // namespace testsupport
