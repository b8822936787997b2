#include "datamodel/confirmartablas.h"

#include <functional>
#include <string>

#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "engine/dvndx.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"

namespace datamodel {

namespace {

// One commit step: the engine's slot is cleared first and looked at after (the engine
// keeps no code across its later calls); false when the disk refused it.
bool paso(const std::function<void()>& hacer)
{
    engine::SetErrorCode(0);
    hacer();
    return engine::ErrorCode() == 0;
}

// Commits one table's files; false when the disk refused a step.
bool confirmar(engine::TDvDbf* t)
{
    if (!t || !t->Active()) return true;
    engine::TDbfWorkArea* area = engine::WorkAreaAt(t->WorkArea());
    if (!area) return true;
    engine::TDbfTable& tabla = area->table;
    // The keys written with the index flush off (a document committed whole) go with the
    // records; with it on they were committed as they were written.
    if (!engine::IndexFlush() && !paso([&] { engine::CommitAreaIndex(t->WorkArea()); })) return false;
    const bool cambiada = tabla.state == engine::DbfState::Appended || tabla.state == engine::DbfState::Rewritten;
    // The header's count and date follow the records added, under the whole table's lock
    // so that no other desktop's append is half-way meanwhile; when the lock is not to be
    // had, the records alone are committed (a desktop sharing the table counts them by the
    // file's size) and the header follows at the next commit.
    const bool exclusiva = t->Exclusive();
    if (cambiada && (exclusiva || t->ALock())) {
        const bool hecho = paso([&] { engine::UpdateDbfHeader(tabla); });
        if (!exclusiva) t->UnLock();
        return hecho;
    }
    return paso([&] { engine::FlushFile(tabla.file); });
}

}  // namespace

void ConfirmarTablas(std::initializer_list<engine::TDvDbf*> tablas)
{
    // Tables whose commit the disk refused are not on disk: the command stops there
    // instead of going on as if they were.
    for (engine::TDvDbf* t : tablas) {
        if (confirmar(t)) continue;
        engine::SetErrorCode(0);
        throw platform::Exception("No se ha podido guardar en el disco el fichero " +
                                  platform::ansiToUtf8(t->DbfFileName()));
    }
}

}  // namespace datamodel
