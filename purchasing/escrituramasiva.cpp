#include "purchasing/escrituramasiva.h"

#include "datamodel/confirmartablas.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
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
    try {
        std::rethrow_exception(error);
    } catch (const platform::EAbort&) {
        return "la operación fue cancelada";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "error desconocido";
}

}  // namespace purchasing
