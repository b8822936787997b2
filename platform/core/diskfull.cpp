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

std::string failureText(const std::string& ansiMessage)
{
    // Messages are raised in ANSI, as the engine's texts are (a value typed into a field is
    // in them as the field's ANSI text); whoever shows them gets UTF-8.
    return takeDiskFull() ? std::string(kDiskFullText) : ansiToUtf8(ansiMessage);
}

std::string failureText(const std::exception& error) { return failureText(std::string(error.what())); }

}  // namespace platform
