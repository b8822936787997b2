#pragma once
// "datos_EAR.dbf": the article statistics file of the data folder, one record per article
// with its purchase and sale figures over the range of the last generation, per month and
// in total. The statistics form builds and shows it; its printed listing prints the table
// the form holds open, so the layout lives here, below both.
//
// The file is rebuilt only by a generation (deleted with its .mdx and .@S@, created anew
// from the articles, its six tags built); otherwise it stays from one opening of the form to
// the next. Between desktops: opened shared to be looked at, exclusively while a generation
// replaces it, so a generation is refused while another desktop shows it.
#include <string>

#include "datamodel/udatos_schema.h"

namespace engine {
class TDvDbf;
}

namespace reports {

inline constexpr const char* kFicheroEstadistica = "datos_EAR.dbf";

// The 74 fields in file order, the six tags and the calculated T_BENEFICIO.
datamodel::TableDecl DeclaracionEstadistica();

// dirDatos/datos_EAR.dbf (an existing file is found whatever the case of its name).
std::string RutaEstadistica(const std::string& dirDatos);

// TB_ESTADISTICA: OEM, deleted records hidden, created when missing, its index built when
// missing; T_BENEFICIO worked out for every record read.
void ConfigurarEstadistica(engine::TDvDbf& tabla, const std::string& dirDatos);

// UDS_VT x (VT_MED - CP_MED), both factors rounded to four decimals (half to even), the
// product not rounded further.
double Beneficio(double udsVt, double vtMed, double cpMed);

// Puts the table on the record of article `codigo` (decimal text), sought on the code tag
// whatever the table's order, which stays; false, the table not moved, when no record
// holds it (an article added since the last generation).
bool SituarEnCodigo(engine::TDvDbf& tabla, const std::string& codigo);

// Removes the .dbf, .mdx and .@S@ of the file when they exist; false when one of them is
// there and cannot be removed.
bool BorrarEstadistica(const std::string& dirDatos);

}  // namespace reports
