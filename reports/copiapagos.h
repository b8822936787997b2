#pragma once
// The per-payment copy of the sales summaries grouped by payment method: "datos_cc1.dbf"
// (cash sales) or "datos_cD1.dbf" (credit sales) in the year folder, one row per payment of
// each selected sale header, so that a sale paid with two methods is listed under both.
// Its fields are those of the sale headers' file, in the same order and widths; each row is
// its header with the payment's method in FCOBRO and the part of the sale paid with it in
// ENTREGA (reports::PagosDeVenta), "*" in SITUACION when the sale was paid with two methods;
// FCOBRO1, ENTREGA1 and N_ALBARANB are left empty. The table has the headers' five tags and
// is read in the order of DATOS_5, by method code.
//
// Between desktops (one file in the shared year folder, scratch): the file is missing, or
// holds the rows of the last grouped print of any desktop, or is being written by one. A
// print removes the .dbf and .mdx and writes the rows into a new file it holds alone (a
// second desktop printing at that moment is refused the file and told so; the last print
// wins otherwise), then opens it shared and builds its tags. A desktop that dies while
// writing leaves a file with part of its rows, or without its index: the next print removes
// both and starts again, so no print ever lists another print's rows. An old file that
// cannot be removed stops the print with a message instead of adding rows to it.
#include <string>

#include "cash/sumascaja.h"
#include "datamodel/udatos_schema.h"
#include "reports/tiposeleccion.h"

namespace engine {
class TDvDbf;
}

namespace reports {

enum class TipoVentas { Contado, Credito };

// The work table's declaration: the headers' fields, the tags DATOS_1 .. DATOS_5 and the
// calculated D_FPAGO.
datamodel::TableDecl DeclaracionCopiaPagos(TipoVentas tipo);
// `dirDatos`/`ano`/datos_cc1.dbf or datos_cD1.dbf.
std::string RutaCopiaPagos(TipoVentas tipo, const std::string& dirDatos, int ano);

// The text of an old work file that cannot be removed (ANSI, as exception texts are).
std::string TextoCopiaNoSeBorra(const std::string& ruta);

// Removes the work table at `ruta` (.dbf and .mdx, whatever the case of their names) and
// writes it anew from the headers `cabeceras` passes (its filter and order as they stand,
// first to last), with the engine's per-record commits off. With `tramo` (the stretch of
// the current order the filter's range covers) only that stretch is read. Throws
// platform::Exception with the text the user is shown when the old file cannot be removed
// or the new one cannot be written.
void CopiarPagos(engine::TDvDbf& cabeceras, TipoVentas tipo, const std::string& ruta, const cash::KindOf& kindOf,
                 const std::optional<Tramo>& tramo = std::nullopt);

// `tabla` (the form's `temp_z`) on the work table at `ruta`: OEM, shared, deleted records
// shown, its tags built at the open, DATOS_5 its order, and D_FPAGO the name of the row's
// FCOBRO in `fpagos` ("F.PAGO SIN REGISTRAR/EFECTIVO" when `fpagos` is closed or lacks it).
void AbrirCopiaPagos(engine::TDvDbf& tabla, TipoVentas tipo, const std::string& ruta, engine::TDvDbf& fpagos);

// The kind of a payment method (INCREMENTA of `fpagos`, "S" for cash), empty when `fpagos`
// is closed or lacks the code.
cash::KindOf TipoDePago(engine::TDvDbf& fpagos);

}  // namespace reports
