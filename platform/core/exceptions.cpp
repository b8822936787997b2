#include "platform/core/exceptions.h"

#include <cstdio>

#include "platform/core/diskfull.h"

namespace platform {

namespace {
ExceptionReporter& reporterSlot()
{
    static ExceptionReporter r;
    return r;
}
bool g_terminate = false;
}  // namespace

void setExceptionReporter(ExceptionReporter reporter) { reporterSlot() = std::move(reporter); }

void handleException(std::exception_ptr error)
{
    if (!error) return;
    std::string message;
    // Messages are raised in ANSI, as the engine's texts are (a value typed into a field is
    // in them as the field's ANSI text); whoever shows them gets UTF-8. A full disk is
    // told in the one message the cashier knows, whichever step of the operation failed.
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        takeDiskFull();  // the operation ends here without a word: its note goes with it
        return;
    } catch (const std::exception& e) {
        message = failureTextFromAnsi(e);
    } catch (...) {
        message = takeDiskFull() ? std::string(kDiskFullText) : std::string("Unknown error");
    }
    if (auto& r = reporterSlot()) r(message);
    else std::fprintf(stderr, "%s\n", message.c_str());
}

void requestTerminate() { g_terminate = true; }
bool terminateRequested() { return g_terminate; }
void resetTerminateRequest() { g_terminate = false; }

}  // namespace platform
