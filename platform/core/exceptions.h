#pragma once
// The platform's exception classes that the engine and the forms raise and catch.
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

}  // namespace platform

namespace platform {

// A text that is not a valid number or date.
class EConvertError : public Exception {
public:
    explicit EConvertError(const std::string& message) : Exception(message) {}
};

// A value outside the range a routine accepts.
class ERangeError : public Exception {
public:
    explicit ERangeError(const std::string& message) : Exception(message) {}
};

}  // namespace platform
