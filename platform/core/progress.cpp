/*
 * Keeps one maker for the whole process; a later set replaces it.
 */
#include "platform/core/progress.h"

namespace platform {

namespace {
ProgressWindowMaker& maker()
{
    static ProgressWindowMaker m;
    return m;
}
}  // namespace

void setProgressWindowMaker(ProgressWindowMaker m) { maker() = std::move(m); }

std::unique_ptr<ProgressWindow> makeProgressWindow(const std::string& caption)
{
    // Calling an empty std::function would throw.
    return maker() ? maker()(caption) : nullptr;
}

}  // namespace platform
