#pragma once
// What a second desktop does when another desktop's lock refuses it: it tries again, as a
// cashier confirms a refused line again, and gives up only after a number of tries that
// the run's time scale (escalatiempo.h) stretches, never after a time on the clock. A
// loaded or slower machine holds every lock longer, and a desktop waiting for one is
// slowed as much: the tries stretch with it, where a clock bound would run out.
//
//   retryWithin(take)       a lock taken through the engine (ALock, RLock...), polled
//   confirmAgain(what, f)   a step of a screen or a write, f() answering whether it took
//   confirm(what, write)    a write of the data module, refused by its silent abort
//
// A refusal is said on the standard error ("refused: <what> ..."), where the test's log
// shows it, and not counted as a notice of the run: the write that follows it went
// through. What the write stored is checked by the test as strictly as ever.
#include <chrono>
#include <exception>
#include <iostream>
#include <string>
#include <thread>

#include "platform/core/exceptions.h"
#include "tests/support/escalatiempo.h"

namespace testsupport::probe {

// A lock polled this many times, a short pause apart (some 30 s on a quiet machine, more
// on a loaded one), is held by a desktop that never lets go.
constexpr long kLockTries = 100000;
inline long lockTries() { return static_cast<long>(kLockTries * TimeScale()); }

// A write refused this many times running (each after the data module's own wait for the
// lock) is refused by a desktop that never lets go.
constexpr int kConfirmTries = 10;
inline int confirmTries() { return static_cast<int>(kConfirmTries * TimeScale()); }

// The engine's notice of a write whose lock stayed refused: the write is confirmed again,
// so it is not one of the notices a run counts.
inline bool isRefusal(const std::string& notice) { return notice.rfind("Lock failed", 0) == 0; }

// Calls `take` until it answers true, pausing a moment between tries so the holder gets
// the processor; false when `tries` ran out first.
template <class Take> bool retryWithin(Take&& take, long tries = lockTries())
{
    for (long n = 1; !take(); ++n) {
        if (n >= tries) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Runs `attempt` until it answers true (the step was taken), as many tries as the run
// allows; false when every one was refused.
template <class Attempt> bool confirmAgain(const std::string& what, Attempt&& attempt)
{
    const int tries = confirmTries();
    for (int n = 1; n <= tries; ++n) {
        if (attempt()) return true;
        std::cerr << "refused: " << what << " (try " << n << " of " << tries << ")\n";
    }
    return false;
}

// Runs `write` (an Append, Post, Delete... of the data module, or a step of the program
// made of them) until no lock refuses it: a refusal is the silent abort that follows the
// engine's notice, or an error that says "Lock failed". When every try was refused the
// last refusal is thrown again; any other error at once. A refused write leaves the
// record in its state with its values, as the screen leaves it for the cashier.
template <class Write> void confirm(const std::string& what, Write&& write)
{
    std::exception_ptr refusal;
    const bool done = confirmAgain(what, [&write, &refusal] {
        try {
            write();
            return true;
        } catch (const platform::EAbort&) {
            refusal = std::current_exception();
        } catch (const std::exception& e) {
            if (!isRefusal(e.what())) throw;
            refusal = std::current_exception();
        }
        return false;
    });
    if (!done) std::rethrow_exception(refusal);
}

}  // namespace testsupport::probe
