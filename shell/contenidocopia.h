#pragma once
// Which files a backup takes and which entries a restore puts back: one rule for both, so
// an archive never holds what its restore would refuse.
#include <string>
#include <vector>

namespace shell {

// The name masks of a backup: the whole folder, or the articles and references files.
std::vector<std::string> MascarasCopia(bool soloArticulos);
// An entry or file that belongs in a backup: none of the program's temporaries.
bool EntraEnCopia(const std::string& nombre);
// An entry of the articles backup: "datos_r.*" or "datos_a.*" in any folder.
bool EsDeArticulos(const std::string& nombre);

}  // namespace shell
