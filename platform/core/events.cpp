#include "platform/core/events.h"

namespace platform {

namespace {
std::function<void()>& processHook()
{
    static std::function<void()> h;
    return h;
}
std::function<void(unsigned, int)>& beepHook()
{
    static std::function<void(unsigned, int)> h;
    return h;
}
}  // namespace

void setProcessMessagesHook(std::function<void()> hook) { processHook() = std::move(hook); }
void processMessages()
{
    if (auto& h = processHook()) h();
}

void setBeepHook(std::function<void(unsigned, int)> hook) { beepHook() = std::move(hook); }
void beep(unsigned frequency, int durationMs)
{
    if (auto& h = beepHook()) h(frequency, durationMs);
}

}  // namespace platform
