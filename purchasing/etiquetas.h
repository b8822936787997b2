#pragma once
// The labels table "reportes.dbf" in the Reportes folder of the application folder, which
// the label program "rotulex.exe" beside this program reads by itself after it is started
// with "ZDR". Two writers rebuild it from scratch, one row a label: the wholesaler review
// (its lines whose sale price changes) and the goods receipt (the lines of the purchase on
// screen, one label per article or one per unit). Each writes its own layout.
//
// States of the labels table and what a desktop's death leaves in each:
//   old        the table of the last writer; the label program may be reading it.
//   deleted    the old files removed; a death leaves no table (the next writer creates it).
//   writing    the new table created and rows appended; a death leaves part of the rows,
//              and the label program was not started, so nothing printed them.
//   written    the table closed, then the label program started.
// A writer that cannot delete the old files stops there and says so: appending after a
// stale table's rows would print old labels.
#include <string>

namespace engine {
class TDvDbf;
}

namespace purchasing {

// The labels table's full name ("Reportes/reportes.dbf" in the application folder).
std::string FicheroEtiquetas();
// Whether the label program is in the application folder.
bool ExisteProgramaEtiquetas();
// Starts it with "ZDR", not waiting for it; false when it is missing or did not start.
bool LanzarProgramaEtiquetas();

// The net price of a label: the price with tax divided by 1 + the rate of tax type `iva`
// (1-4; no tax outside them) / 100, taken to four decimals and then cent rounded.
double PrecioSinImpuesto(double pvpConIva, int iva);
// The label text of a price per unit of measure (`medida` "0"-"4") for a content `tara`;
// `etiqueta` unchanged when `tara` is 0 or 1 or the unit is not known.
std::string TextoPrecioUnidad(const std::string& etiqueta, double pvp, double tara, const std::string& medida);

// Rebuilds the table with a row for each line of the review's work table whose price
// changes (VALOR4 "X"). False, with a message naming the file in `fallo`, when the table
// could not be made or written; the label program must not then be started.
bool EscribirEtiquetasImportacion(engine::TDvDbf& detalle, std::string* fallo);
// Rebuilds the table from the purchase lines `lineas` shows (first to last), each line's
// article found by its code in `articulos`: one row per article, or, with `porUnidad`, one
// per unit (the quantity rounded half to even; none for 0 or less).
bool EscribirEtiquetasCompra(engine::TDvDbf& lineas, engine::TDvDbf& articulos, bool porUnidad, std::string* fallo);

}  // namespace purchasing
