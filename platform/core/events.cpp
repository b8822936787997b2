/*
 * Holds one replaceable callback for each service the application side offers, and calls it when
 * one is installed; with none, the call does nothing. Waits also raise a depth counter while their
 * callback runs, which insideWaitMessages reads. The operation number only goes up, one step for
 * each beginOperation.
 */
#include "platform/core/events.h"

namespace platform {

namespace {
std::function<void()>& processHook()
{
    static std::function<void()> h;
    return h;
}
std::function<void()>& waitHook()
{
    static std::function<void()> h;
    return h;
}
std::function<void(unsigned, int)>& beepHook()
{
    static std::function<void(unsigned, int)> h;
    return h;
}
int& waitDepth()
{
    static int depth = 0;
    return depth;
}
std::function<void(char)>& soundHook()
{
    static std::function<void(char)> h;
    return h;
}
}  // namespace

void setSystemSoundHook(std::function<void(char)> hook) { soundHook() = std::move(hook); }
void playSystemSound(char kind)
{
    if (auto& h = soundHook()) h(kind);
}

void setProcessMessagesHook(std::function<void()> hook) { processHook() = std::move(hook); }
void processMessages()
{
    if (auto& h = processHook()) h();
}

void setWaitMessagesHook(std::function<void()> hook) { waitHook() = std::move(hook); }
void processWaitMessages()
{
    auto& h = waitHook();
    if (!h) return;
    // A count, not a flag, since a wait can start inside the messages of another.
    ++waitDepth();
    try {
        h();
    } catch (...) {
        // Without this an exception would leave insideWaitMessages true for good.
        --waitDepth();
        throw;
    }
    --waitDepth();
}

bool insideWaitMessages() { return waitDepth() > 0; }

namespace {
std::uint64_t gOperation = 0;
}  // namespace

std::uint64_t currentOperation() { return gOperation; }
void beginOperation() { ++gOperation; }

void setBeepHook(std::function<void(unsigned, int)> hook) { beepHook() = std::move(hook); }
void beep(unsigned frequency, int durationMs)
{
    if (auto& h = beepHook()) h(frequency, durationMs);
}

}  // namespace platform
