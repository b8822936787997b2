/*
 * Keeps one process-wide note that a write found the disk full, which replaces the text of the
 * next failure told and is used up by it.
 */
#include "platform/core/diskfull.h"

#include <algorithm>

#include "platform/core/codepage.h"

namespace platform {

namespace {
bool g_noted = false;
int g_depth = 0;  // the outermost loop depth a note since the last take was made at
int (*g_depthHook)() = nullptr;
}  // namespace

void noteDiskFull()
{
    const int depth = g_depthHook ? g_depthHook() : 0;
    // A depth left from a taken note must not enter the minimum.
    g_depth = g_noted ? std::min(g_depth, depth) : depth;
    g_noted = true;
}

bool takeDiskFull()
{
    const bool noted = g_noted;
    g_noted = false;
    return noted;
}

void setLoopDepthHook(int (*depth)()) { g_depthHook = depth; }

void userActionAt(int depth)
{
    // A note made at depth 1 outlives a click at depth 2 and goes with one at depth 1 or 0.
    if (g_noted && depth <= g_depth) g_noted = false;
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
