#pragma once
// The platform's plain modal message box. The engine has no windows of its own: the Qt
// side installs a handler at start-up; without one (tools, tests) the text goes to
// standard error and the box answers OK.
#include <functional>
#include <string>

namespace platform {

namespace mb {
constexpr int kOk = 0x00;
constexpr int kOkCancel = 0x01;
constexpr int kYesNo = 0x04;
constexpr int kIconError = 0x10;
constexpr int kIconQuestion = 0x20;
constexpr int kIconWarning = 0x30;
constexpr int kIconInformation = 0x40;
// Answers
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;
}  // namespace mb

// text and caption are ANSI (Windows-1252), as the engine keeps its texts.
using SystemMessageHandler = std::function<int(const std::string& text, const std::string& caption, int flags)>;

void setSystemMessageHandler(SystemMessageHandler handler);
int showSystemMessage(const std::string& text, const std::string& caption, int flags);

}  // namespace platform
