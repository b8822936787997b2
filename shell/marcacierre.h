#pragma once
// The annual closing's mark of a run in progress: a small file in the data folder, made
// durable before the first article is posted and removed (its removal made durable) after
// the last. A run cut short (the program killed, the power gone) leaves the mark, so the
// next start says that some articles still have their old initial stock; running the
// closing again finishes it, since each article's new value comes from its own stock.
#include <string>

namespace shell {

inline constexpr const char* kMarcaCierre = "CIERRE_ANUAL.MRC";

// False when the mark could not be made durable (the closing then does not start).
bool MarcarCierreEnCurso(const std::string& carpetaDatos, int articulos);
void QuitarMarcaCierre(const std::string& carpetaDatos);
// A mark left by a run that died: no desktop holds the articles table.
bool CierreInterrumpido(const std::string& carpetaDatos);
std::string AvisoCierreInterrumpido();

}  // namespace shell
