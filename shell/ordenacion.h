#pragma once
// What the pack-and-reindex run works on: the 26 shared tables in the orders the run
// closes and processes them, and the index and semaphore files it deletes, step by step,
// each in the data folder or in the work year's folder.
#include <string>
#include <vector>

#include "shell/menustate.h"

namespace shell {

enum class CarpetaOrden { Datos, Ano };

struct FicheroOrden {
    CarpetaOrden carpeta;
    const char* raiz;  // file stem in capitals, as the labels show it
};

// The 28 index-file steps (DATOS_IP twice, DATOS_AE of no table).
const std::vector<FicheroOrden>& FicherosIndices();
// The 27 semaphore-file steps.
const std::vector<FicheroOrden>& FicherosBloqueos();
// The 26 tables in the order they are opened, packed and reindexed.
const std::vector<std::string>& TablasOrdenacion();

// The file of a step with `extension` (".mdx", ".@S@") as it is on disk whatever its case,
// or the name as written when there is none.
std::string RutaFicheroOrden(const TMenuState& state, const FicheroOrden& f, const std::string& extension);

}  // namespace shell
