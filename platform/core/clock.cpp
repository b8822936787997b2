/*
 * Reads a monotonic clock as milliseconds and pauses the calling thread, so measured intervals
 * survive changes of the wall clock.
 */
#include "platform/core/clock.h"

#include <chrono>
#include <thread>

namespace platform {

std::uint64_t tickCountMs()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void sleepMs(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace platform
