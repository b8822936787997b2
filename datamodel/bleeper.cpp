#include "datamodel/bleeper.h"

#include <cstdint>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/events.h"
#include "platform/core/exceptions.h"

namespace {
// The program runs with the operating system owning the speaker, as on the NT family.
constexpr unsigned kLowestFrequency = 37;
}  // namespace

void Bleep(unsigned short frequency, int durationMs)
{
    if (durationMs < -1) throw platform::ERangeError("Bleeper: MSecs < -1");
    if (frequency < kLowestFrequency) throw platform::ERangeError("Bleeper: Freq < " + std::to_string(kLowestFrequency));
    if (frequency > 20000) throw platform::ERangeError("Bleeper: Freq > 20000");
    platform::beep(frequency, durationMs);
}

void Delay(int milliseconds)
{
    const std::uint32_t start = static_cast<std::uint32_t>(platform::tickCountMs());
    for (;;) {
        if (milliseconds > 1000) platform::processMessages();
        const std::uint32_t now = static_cast<std::uint32_t>(platform::tickCountMs());
        const std::uint32_t elapsed = now - start;  // wraps like the 32-bit tick count
        if (static_cast<long long>(elapsed) >= milliseconds) break;
        platform::sleepMs(1);  // a short sleep instead of spinning the processor
    }
}
