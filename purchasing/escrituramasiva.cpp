#include "purchasing/escrituramasiva.h"

#include "engine/dvdbflow.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/exceptions.h"

namespace purchasing {

void ConfirmarTablas(std::initializer_list<engine::TDvDbf*> tablas)
{
    for (engine::TDvDbf* t : tablas) {
        if (!t || !t->Active()) continue;
        engine::TDbfWorkArea* area = engine::WorkAreaAt(t->WorkArea());
        if (!area) continue;
        engine::TDbfTable& tabla = area->table;
        const bool cambiada = tabla.state == engine::DbfState::Appended || tabla.state == engine::DbfState::Rewritten;
        // The header's count and date follow the records added, under the whole table's
        // lock so that no other desktop's append is half-way meanwhile; when the lock is
        // not to be had, the records alone are committed (a desktop sharing the table
        // counts them by the file's size) and the header follows at the next commit.
        const bool exclusiva = t->Exclusive();
        if (cambiada && (exclusiva || t->ALock())) {
            engine::UpdateDbfHeader(tabla);
            if (!exclusiva) t->UnLock();
            continue;
        }
        engine::FlushFile(tabla.file);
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
