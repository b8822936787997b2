#include "purchasing/escrituramasiva.h"

#include "datamodel/confirmartablas.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/diskfull.h"
#include "platform/core/exceptions.h"

namespace purchasing {

void ConfirmarTablas(std::initializer_list<engine::TDvDbf*> tablas) { datamodel::ConfirmarTablas(tablas); }

void ConfirmarDocumento(datamodel::TDM_TABLAS& dm, std::initializer_list<engine::TDvDbf*> tablas)
{
    ConfirmarTablas(tablas);
    dm.ConfirmarDiario();
}

std::string ConfirmarTrasFallo(std::initializer_list<engine::TDvDbf*> tablas)
{
    try {
        ConfirmarTablas(tablas);
        return {};
    } catch (...) {
        return MotivoDeFallo(std::current_exception());
    }
}

void CancelarEdiciones(std::initializer_list<engine::TDvDbf*> tablas)
{
    for (engine::TDvDbf* t : tablas)
        platform::guarded([t] {
            if (!t || !t->Active()) return;
            const platform::DataSetState s = t->State();
            if (platform::isEditState(s)) t->Cancel();
        });
}

std::string MotivoDeFallo(std::exception_ptr error)
{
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
