#pragma once
// A sale's header totals read from and written to its tables: what each line gives to the
// sums, the walk over the lines a table shows, and the header fields the totals go into.
// The arithmetic itself is totalesdocumento's; the data module's totals routine, the sale
// screen and the quotes all read lines and write headers through here.
#include <array>
#include <cstdint>
#include <string>

#include "datamodel/totalesdocumento.h"

namespace platform {
class DataSet;
}
namespace engine {
class TDvDbf;
}

namespace datamodel {

// The current line's T_IVA, IMPORTE and IMPORTEN; its DTO_EU and CANTIDAD only when the
// document carries a discount (orders and quotes leave it out of their sums).
LineaTotal LeerLineaTotal(platform::DataSet& lineas, bool descuento);

// A credit sale's header marks its client exempt from tax ("exento" = "S"); such a sale
// never carries a tax.
bool CabeceraExenta(platform::DataSet& cabecera);

// The sums of every line `lineas` shows, with their discount, from its first line to its
// end (where the table is left); the grid is drawn once, after the walk.
SumasVenta SumarLineasVenta(engine::TDvDbf& lineas);

// The sale's totals over the lines `lineas` shows. `tipos`: the year's rates x 10,000;
// `modo`: the price mode.
TotalesVenta TotalesDeLineas(engine::TDvDbf& lineas, const std::array<std::int64_t, 4>& tipos, const std::string& modo,
                             bool exento);

// The amounts into a header being inserted or edited (IVA1_EU..IVA4_EU, NETO1_EU..NETO4_EU,
// TTBASE_EU, TOTAL_EU) when the price mode gave them; otherwise it keeps its own.
void PonerImportesVenta(platform::DataSet& cabecera, const TotalesVenta& t);

// The totals into a header being inserted or edited: the rates always, IMP_DTO when
// `descuento`, and the taxes, bases and totals when the price mode gave them (otherwise
// the header keeps its own).
void PonerTotalesVenta(platform::DataSet& cabecera, const TotalesVenta& t, bool descuento);

// A stored sale's header worked out again from its lines and stored: the sums first, then
// the header's edit, written and posted.
void RecalcularVentaGuardada(engine::TDvDbf& cabecera, engine::TDvDbf& lineas, const std::array<std::int64_t, 4>& tipos,
                             const std::string& modo, bool exento);

}  // namespace datamodel
