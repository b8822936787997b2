/*
 * Puts a command's table files on disk at the points where its data is whole, holding one of two
 * commit guards meanwhile; the destructor body cancels leftover edits before the members, guards
 * included, are destroyed.
 */
#include "datamodel/escrituradocumento.h"

#include "datamodel/confirmartablas.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"

namespace datamodel {

EscrituraDocumento::EscrituraDocumento(TDM_TABLAS& dm, Commits commits, std::initializer_list<engine::TDvDbf*> editadas)
    : dm_(dm), editadas_(editadas)
{
    if (commits == Commits::PorDocumento) porDocumento_.emplace();
    else porLote_.emplace();
}

EscrituraDocumento::~EscrituraDocumento() { CancelarEdiciones(); }

void EscrituraDocumento::Confirmar(std::initializer_list<engine::TDvDbf*> tablas)
{
    ConfirmarTablas(tablas);
    if (porDocumento_) dm_.ConfirmarDiario();
}

std::exception_ptr EscrituraDocumento::Detener(std::initializer_list<engine::TDvDbf*> tablas)
{
    // Edits are dropped before the commit, so Confirmar finds no record still half-filled; a
    // failure in it is returned, not thrown.
    CancelarEdiciones();
    try {
        Confirmar(tablas);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

void EscrituraDocumento::CancelarEdiciones()
{
    for (engine::TDvDbf* t : editadas_)
        platform::guarded([t] {
            if (!t || !t->Active()) return;
            if (platform::isEditState(t->State())) t->Cancel();
        });
}

}  // namespace datamodel
