#pragma once
// What the start-up does for the data folder before any table is opened: a swap of files
// (restore, memo pack) some desktop left half-way is finished and said once; an annual
// closing cut short is reported; and the program's own temporaries that killed runs left
// behind (archives in progress, a swap's aside files, pack and index copies) are removed
// when nobody else is in the folder, so no backup carries them and no restore brings
// them back.
#include <string>
#include <vector>

#include "shell/menustate.h"

namespace shell {

// Finishes the swaps left in the folder and its subfolders (each one says so once).
void RecuperarCambios(const std::string& carpetaDatos);
// True when no other desktop has a table of the folder or its subfolders open.
bool NadieMasEnCarpeta(const std::string& carpetaDatos);
// Removes the program's temporaries nobody holds: in the data folder and its subfolders,
// and in each of `otras` alone. Answers how many went.
int LimpiarTemporales(const std::string& carpetaDatos, const std::vector<std::string>& otras);

// The three in that order, the clean-up only when nobody else is in, and the annual
// closing's notice.
void RevisarCarpetaDatos(const TMenuState& state);

}  // namespace shell
