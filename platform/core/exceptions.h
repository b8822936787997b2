#pragma once
// The platform's exception classes that the engine and the forms raise and catch, and the
// one application-level handler that reports an exception nobody else caught.
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace platform {

// Base of every exception the program raises on purpose; its message is shown as is.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// The silent abort: cancels the operation under way without any message.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

// Errors of datasets and their fields.
class EDatabaseError : public Exception {
public:
    explicit EDatabaseError(const std::string& message) : Exception(message) {}
};

// A text that is not a number or date of the kind asked for.
class EConvertError : public Exception {
public:
    explicit EConvertError(const std::string& message) : Exception(message) {}
};

[[noreturn]] inline void Abort() { throw EAbort(); }
[[noreturn]] inline void DatabaseError(const std::string& message) { throw EDatabaseError(message); }

// The application's handler: the silent abort is dropped, anything else goes to the
// installed reporter (the Qt side shows it in the plain message box), else to stderr.
using ExceptionReporter = std::function<void(const std::string& message)>;
void setExceptionReporter(ExceptionReporter reporter);
void handleException(std::exception_ptr error);

// Runs f where no exception may pass (an event handler): one raised stops here and goes
// to the application's handler. True when f ran to its end, so a caller can stop its step.
template <class F> bool guarded(F&& f)
{
    try {
        f();
        return true;
    } catch (...) {
        handleException(std::current_exception());
        return false;
    }
}

// Asking the program to end (waits stop when it is asked). The message pump is in events.h.
void requestTerminate();
bool terminateRequested();
void resetTerminateRequest();  // tests

}  // namespace platform

namespace platform {

// A value outside the range a routine accepts.
class ERangeError : public Exception {
public:
    explicit ERangeError(const std::string& message) : Exception(message) {}
};

// A file read or write that failed (the runtime's input/output error), with the
// platform's error code.
class EInOutError : public Exception {
public:
    EInOutError(const std::string& message, int code) : Exception(message), errorCode(code) {}
    int errorCode;
};

}  // namespace platform
