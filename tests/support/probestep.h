#pragma once
// The probe's side of a run stepped through its pipes (see ProgramSession): it blocks on
// a release byte before its work, reports each step as a line on its standard output,
// and waits for a lock another desktop holds by trying again after a short sleep, up to
// a bound past which it reports the failure instead of spinning on for ever.
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

namespace testsupport::probe {

// Long enough for any peer's write on a loaded one-core machine; a lock still refused
// after it means a desktop that never lets go.
constexpr std::chrono::milliseconds kLockBound{30000};

// Blocks until the test sends one release byte; false when the input ended instead.
// Reads through std::cin, so lines read later by getline() are not disturbed.
inline bool awaitRelease() { return std::cin.get() != std::char_traits<char>::eof(); }

// One report line, flushed at once: a line the test has is a step this probe has taken.
inline void say(const std::string& line) { std::cout << line << std::endl; }

// Calls `take` until it answers true, sleeping a moment between tries so the holder
// gets the processor; false when `bound` passed first.
template <class Take> bool retryWithin(Take&& take, std::chrono::milliseconds bound = kLockBound)
{
    const auto giveUp = std::chrono::steady_clock::now() + bound;
    while (!take()) {
        if (std::chrono::steady_clock::now() >= giveUp) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

}  // namespace testsupport::probe
