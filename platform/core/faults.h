#pragma once
// Failures made on purpose, for the tests: the nth write, truncate or commit of a File, or
// the nth rename or removal of a file, in this process fails with a chosen code, so that a
// test can see what every operation leaves in its files when the disk refuses it at any
// one step. Nothing is written by a call made to fail (a failure part way through a write
// is not shown).
//
// A stop instead of a failure: at the nth call of its kind the process writes one line
// ("stop <kind> <n> <path>") to a descriptor and then waits for ever without making the
// call, so that a test holding the other end of a pipe kills it exactly there.
//
// Off until a test turns it on; off, it costs each of those calls one test of a flag.
// The counts are per process and shared by every File of it.
#include <atomic>
#include <string>

#include "platform/core/winerror.h"

namespace platform::faults {

enum class Kind { Write, Truncate, Commit, Rename, Remove };

// Counts the calls of every kind from zero from now on; none fails.
void count();
// Counts from zero from now on, and makes call n (from 1) of `kind` fail with `error`; a
// lasting failure also fails every later call of that kind, as a full disk would.
void arm(Kind kind, long n, WinError error = winerr::kWriteError, bool lasting = false);
// Counts from zero from now on, and stops the process before call n (from 1) of `kind`:
// the line goes to `reportFd`, then the process waits until it is killed.
void stopAt(Kind kind, long n, int reportFd);

// A full disk: from write call n on, every write that would make a file longer fails with
// `error`, while writes over bytes a file already holds still succeed (no new blocks).
void armFull(long n, WinError error = winerr::kWriteError);
// Stops counting and failing; the counts stay readable.
void disarm();
// Calls of the kind counted since count() or arm().
long calls(Kind kind);
// Calls made to fail since arm(), and the file the first of them was made on.
long failed();
std::string firstFailedPath();

namespace detail {
extern std::atomic<bool> on;
WinError next(Kind kind, const std::string& path, bool grows);
}  // namespace detail

// What a File calls before it writes, truncates or commits: the code to fail with, or 0.
// `grows`: the write would make the file longer.
inline WinError Inject(Kind kind, const std::string& path, bool grows = false)
{
    return detail::on.load(std::memory_order_relaxed) ? detail::next(kind, path, grows) : winerr::kSuccess;
}

}  // namespace platform::faults
