/*
 * Keeps the process-wide counters that countFileCall raises, and copies them into plain snapshots
 * that can be subtracted, summed or printed.
 */
#include "platform/core/filecalls.h"

namespace platform {

namespace detail {
std::array<std::atomic<long>, kFileCallKinds> fileCallCounters{};
}  // namespace detail

long FileCallCounts::total() const
{
    long sum = 0;
    for (long n : calls) sum += n;
    return sum;
}

FileCallCounts FileCallCounts::operator-(const FileCallCounts& earlier) const
{
    FileCallCounts d;
    for (std::size_t i = 0; i < kFileCallKinds; ++i) d.calls[i] = calls[i] - earlier.calls[i];
    return d;
}

std::string FileCallCounts::text() const
{
    std::string out;
    for (std::size_t i = 0; i < kFileCallKinds; ++i) {
        if (calls[i] == 0) continue;
        if (!out.empty()) out += ' ';
        out += fileCallName(static_cast<FileCall>(i));
        out += ' ';
        out += std::to_string(calls[i]);
    }
    return out.empty() ? "none" : out;
}

// Each counter is loaded on its own, so calls made by other threads meanwhile may show in some
// kinds and not in others.
FileCallCounts fileCalls()
{
    FileCallCounts c;
    for (std::size_t i = 0; i < kFileCallKinds; ++i)
        c.calls[i] = detail::fileCallCounters[i].load(std::memory_order_relaxed);
    return c;
}

const char* fileCallName(FileCall kind)
{
    // Follows the order of FileCall: a new kind needs its name at the same position, or the index
    // would run past the array.
    static const char* const names[] = {"open", "close", "read",     "write",  "lock", "locktest",
                                        "seek", "size",  "truncate", "commit", "map"};
    const auto i = static_cast<std::size_t>(kind);
    return i < kFileCallKinds ? names[i] : "";
}

}  // namespace platform
