#pragma once
// A quote's header totals: the lines' sums per tax slot (datamodel::Acumular) with the
// quote's own discount taken off each slot before its tax is worked out. The data
// module's totals know no header discount, so quotes (and the documents built like them)
// compute theirs here.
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

namespace documents {

// The header values, as the sale's totals hold them; a quote carries no discount amount
// (impDto stays 0).
using TotalesPresupuesto = datamodel::TotalesVenta;

// `sumas`: the lines' IMPORTE (bruto) and IMPORTEN (neto) per slot in ten-thousandths;
// `dto`: the quote's discount percent; `tipos`: the year's rates x 10,000; `modo`: "C"
// prices with tax, "S" net prices. Each slot's amount less the discount is rounded to the
// ten-thousandth (ties to even); the taxes and bases are rounded to cents as the header
// stores them, and the base and total are the sums of what is stored.
TotalesPresupuesto CalcularTotalesPresupuesto(const datamodel::SumasVenta& sumas, std::int64_t dto,
                                              const std::array<std::int64_t, 4>& tipos, const std::string& modo);

// The amounts into a document header being edited (IVA1_EU..IVA4_EU, NETO1_EU..NETO4_EU,
// TTBASE_EU, TOTAL_EU) when the price mode gave them; otherwise it keeps its own. The
// rates are the caller's to write.
void FijarImportes(platform::DataSet& cabecera, const TotalesPresupuesto& t);

// The whole of it over a document: the lines `lineas` shows (none without a range set),
// summed with the header's discount DTO into `cabecera` (being edited): the rates always, the
// amounts and the profit (BENEFICIO, from the lines' BENEFICIO or BENEFICION by price mode)
// where the mode gives them. `siguienteLinea` becomes the highest N_LINEA + 1 (1 for none).
void TotalizarPresupuesto(engine::TDvDbf& lineas, platform::DataSet& cabecera, const std::array<std::int64_t, 4>& tipos,
                          const std::string& modo, std::int32_t& siguienteLinea);

}  // namespace documents
