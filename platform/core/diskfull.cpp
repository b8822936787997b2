#include "platform/core/diskfull.h"

#include "platform/core/codepage.h"

namespace platform {

namespace {
bool g_noted = false;
}  // namespace

void noteDiskFull() { g_noted = true; }

bool takeDiskFull()
{
    const bool noted = g_noted;
    g_noted = false;
    return noted;
}

std::string failureText(const std::exception& error, const char* diskFullText)
{
    return takeDiskFull() ? std::string(diskFullText) : std::string(error.what());
}

std::string failureTextFromAnsi(const std::exception& error)
{
    return takeDiskFull() ? std::string(kDiskFullText) : ansiToUtf8(error.what());
}

}  // namespace platform
