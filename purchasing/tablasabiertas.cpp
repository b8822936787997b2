#include "purchasing/tablasabiertas.h"

#include "engine/udvfds.h"
#include "platform/core/exceptions.h"

namespace purchasing {

AbrirMientras::AbrirMientras(engine::TDvDbf& tabla, const char* tag) : tabla_(tabla)
{
    if (!tabla_.Active()) {
        tabla_.SetHideDeletedRecs(true);
        tabla_.Open();
        if (!tabla_.Active()) throw platform::Exception("No se puede abrir el fichero " + tabla_.DbfFileName());
        abierta_ = true;
    }
    if (!tag) return;
    try {
        orden_ = tabla_.CurrentTag();
        ordenada_ = true;
        if (!tabla_.SetOrderToTag(tag)) throw platform::Exception("Orden no válido en el fichero " + tabla_.DbfFileName());
    } catch (...) {
        // No destructor runs for a half-made object: a table opened here without its index
        // (the disk full as it opened) is closed, so the next command opens it whole.
        if (abierta_) platform::guarded([this] { tabla_.Close(); });
        throw;
    }
}

AbrirMientras::~AbrirMientras()
{
    if (abierta_) {
        platform::guarded([this] { tabla_.Close(); });
        return;
    }
    if (!ordenada_) return;
    platform::guarded([this] { tabla_.SetOrderToTag(orden_); });  // "" is the natural order
}

std::function<void()> Apertura(engine::TDvDbf& tabla, const char* tag)
{
    return [&tabla, tag] {
        tabla.SetHideDeletedRecs(true);
        tabla.Open();
        if (!tabla.Active()) platform::Abort();
        if (tag) tabla.SetOrderToTag(tag);
    };
}

}  // namespace purchasing
