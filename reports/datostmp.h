#pragma once
// "datos_tmp.dbf": the picked-article work table of the data folder. The article listing
// fills it with the articles picked one by one and prints it; the article labels use the
// same file. One field list serves both (a file either of them created is used by the
// other unchanged). The file is never deleted: it is created when missing and emptied each
// time it is opened, so it only ever holds the articles of the current print.
//
// Between desktops (one file in the data folder): the file is missing, or holds the rows of
// the last print of any desktop, or is being emptied and filled by one desktop. It is opened
// shared; emptying it needs a moment of sole use, so while another desktop has it open the
// opening fails, is reported, and nothing is printed (the last print wins otherwise). A
// desktop that dies while filling it leaves the rows written so far; the next opening
// empties them, so no print ever shows another print's rows.
#include <string>
#include <vector>

namespace engine {
class TDvDbf;
}

namespace reports {

inline constexpr const char* kFicheroDatosTmp = "datos_tmp.dbf";

// The field list, as the engine's DbfFields lines ("NAME,T,len,dec").
const std::vector<std::string>& CamposDatosTmp();

// `tabla` pointed at `dirDatos`/datos_tmp.dbf (the existing file whatever the case of its
// name), opened with deleted records shown, created when missing, and emptied. Throws
// platform::Exception with the engine's text when it cannot be opened or emptied.
void AbrirDatosTmp(engine::TDvDbf& tabla, const std::string& dirDatos);

// Appends the article `articulos` stands on, its fields copied into the fields of the same
// name (money with the work table's two decimals).
void CopiarArticulo(engine::TDvDbf& articulos, engine::TDvDbf& tabla);

// `tabla` opened as AbrirDatosTmp does and filled with the articles of `codigos`, in that
// order, sought by code in the article table (left in the order "Datos_A1"); a code it no
// longer holds is left out. `tabla` ends on its first row.
void CopiarArticulos(engine::TDvDbf& articulos, const std::vector<std::string>& codigos, engine::TDvDbf& tabla,
                     const std::string& dirDatos);

}  // namespace reports
