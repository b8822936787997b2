#pragma once
// What the data-aware controls share: texts cross from the engine's ANSI to Qt's UTF-8 in
// one place, and dataset calls made from a Qt handler stop their exceptions there.
#include <QString>
#include <string>

#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"

namespace dbcontrol {

inline QString fromAnsi(const std::string& s) { return QString::fromStdString(platform::ansiToUtf8(s)); }
inline std::string toAnsi(const QString& s) { return platform::utf8ToAnsi(s.toStdString()); }

// Runs a dataset call from a Qt handler: an exception is reported and stops here.
// Answers whether the call went through.
template <class F> bool guarded(F&& f)
{
    try {
        f();
        return true;
    } catch (...) {
        platform::handleException(std::current_exception());
        return false;
    }
}

}  // namespace dbcontrol
