#include "purchasing/escrituramasiva.h"

#include "platform/core/diskfull.h"
#include "platform/core/exceptions.h"

namespace purchasing {

std::string MotivoDeFallo(std::exception_ptr error)
{
    if (!error) return {};
    // A write the disk refused for want of room is told as the full disk whichever step
    // raised after it: a refused lock or a record rule's refusal among them.
    try {
        std::rethrow_exception(error);
    } catch (const platform::EAbort&) {
        if (platform::takeDiskFull()) return platform::kDiskFullStopText;
        return "la operación fue cancelada";
    } catch (const std::exception& e) {
        return platform::failureText(e, platform::kDiskFullStopText);
    } catch (...) {
    }
    return platform::takeDiskFull() ? platform::kDiskFullStopText : "error desconocido";
}

}  // namespace purchasing
