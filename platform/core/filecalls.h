#pragma once
// A count of the system calls the File class makes, by kind, for the benchmarks and the
// tests that hold the engine to a number of calls per operation. On a network folder
// every one of them is a round trip to the server, so they are what a shared table costs.
//
// Always on: each call adds one to a relaxed atomic counter of its kind, which costs a
// few nanoseconds beside the call itself. The counts are per process, shared by every
// File of it. Copies through the mapping of an exclusive file are no calls.
#include <array>
#include <atomic>
#include <cstddef>
#include <string>

namespace platform {

enum class FileCall : std::size_t {
    Open,  // open, and the stat of the file that follows it
    Close,
    Read,      // read and pread
    Write,     // write and pwrite
    Lock,      // fcntl taking or releasing a byte-range lock
    LockTest,  // fcntl asking who holds a range
    Seek,      // lseek
    Size,      // fstat: size and last-write time
    Truncate,
    Commit,
    Map,    // mmap, mremap, munmap and the checks before mapping
    Count_  // the number of kinds
};

constexpr std::size_t kFileCallKinds = static_cast<std::size_t>(FileCall::Count_);

// The counts at one moment; two of them subtract to the calls made in between.
struct FileCallCounts {
    std::array<long, kFileCallKinds> calls{};

    long of(FileCall kind) const { return calls[static_cast<std::size_t>(kind)]; }
    long total() const;
    FileCallCounts operator-(const FileCallCounts& earlier) const;
    // "read 3 write 1 lock 2" over the kinds that were called.
    std::string text() const;
};

FileCallCounts fileCalls();
const char* fileCallName(FileCall kind);

namespace detail {
extern std::array<std::atomic<long>, kFileCallKinds> fileCallCounters;
}  // namespace detail

// What File calls beside each system call it makes.
inline void countFileCall(FileCall kind)
{
    detail::fileCallCounters[static_cast<std::size_t>(kind)].fetch_add(1, std::memory_order_relaxed);
}

}  // namespace platform
