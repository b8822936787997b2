/*
 * Routes message boxes to the one installed handler, or to standard error when none is set.
 */
#include "platform/core/sysmsg.h"

#include <cstdio>

#include "platform/core/codepage.h"

namespace platform {

namespace {
SystemMessageHandler& handlerSlot()
{
    static SystemMessageHandler h;
    return h;
}
}  // namespace

void setSystemMessageHandler(SystemMessageHandler handler) { handlerSlot() = std::move(handler); }

int showSystemMessage(const std::string& text, const std::string& caption, int flags)
{
    if (auto& h = handlerSlot()) return h(text, caption, flags);
    std::fprintf(stderr, "%s: %s\n", ansiToUtf8(caption).c_str(), ansiToUtf8(text).c_str());
    // The low four bits hold the button set, so 0x34 (warning icon, yes/no) answers Yes.
    return (flags & 0x0F) == mb::kYesNo ? mb::kIdYes : mb::kIdOk;
}

}  // namespace platform
