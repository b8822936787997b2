#pragma once
// A progress window for long work of the engine (an index file being built). The engine
// has no windows of its own: the Qt side installs a maker at start-up; without one
// (tools, tests of the engine) no window is made and the work runs as before.
#include <functional>
#include <memory>
#include <string>

namespace platform {

// A shown progress window; destroying it closes it.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    virtual void Step() = 0;
};

// caption is ANSI (Windows-1252), as the engine keeps its texts.
using ProgressWindowMaker = std::function<std::unique_ptr<ProgressWindow>(const std::string& caption)>;

void setProgressWindowMaker(ProgressWindowMaker maker);
// The window, shown; none when no maker is installed.
std::unique_ptr<ProgressWindow> makeProgressWindow(const std::string& caption);

}  // namespace platform
