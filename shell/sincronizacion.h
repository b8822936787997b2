#pragma once
// Re-synchronisation of the articles file and the references file, on a tool's own table
// components (no record rule runs): references without text or without article go,
// references take their article's description, family, size and colour again, and each
// article's main and second references are made to exist and to name it.
//
// It adds no reference for a blank main reference, so a second run over the same data
// finds nothing to do. A reference whose article code is not a number belongs to no
// article. Every change is posted at once; a run that stops keeps what it did.
#include <functional>
#include <string>

#include "engine/udvfds.h"

namespace shell {

struct ResultadoSincronizacion {
    int borradas = 0;
    int modificadas = 0;
    int anadidas = 0;
};

ResultadoSincronizacion Sincronizar(engine::TDvDbf& articulos, engine::TDvDbf& referencias,
                                    const std::function<void()>& paso = {});

// The message that ends the run (UTF-8).
std::string TextoSincronizacion(const ResultadoSincronizacion& r);

}  // namespace shell
