#pragma once
#include <cstdint>

namespace platform {
// Milliseconds since an arbitrary start (monotonic, like the Windows tick count).
std::uint64_t tickCountMs();
void sleepMs(unsigned ms);
}  // namespace platform
