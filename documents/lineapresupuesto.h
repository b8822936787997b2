#pragma once
// Filling a quote line from the article a look-up left current: code, date, family,
// reference, description, tax slot and rate, the prices of the client's tariff (0: the
// article's own; 1-5: that tariff's; any other tariff leaves the prices as they are), the
// costs and both amounts. The quote line rule of the data module checks and values the
// line again when it is posted; this shows the cashier the line before that.
#include <array>
#include <cstdint>
#include <string>

namespace engine {
class TDvDbf;
}

namespace documents {

// Where the line's net price comes from: the article's net price of the tariff, or worked
// out from the tariff's price with tax at the line's rate (the search key's own way).
enum class NetoLinea { DelArticulo, DelPrecio };

// The article's code, the header's date, the family and the reference into the line.
void CopiarArticuloLinea(engine::TDvDbf& linea, engine::TDvDbf& cabecera, engine::TDvDbf& articulo,
                         const std::string& referencia);

// `linea` in insert or edit; `cabecera`: its header with FECHA and the calculated tarifa;
// `articulo` on the article; `referencia` as the line is to carry it (ANSI).
void LlenarLineaPresupuesto(engine::TDvDbf& linea, engine::TDvDbf& cabecera, engine::TDvDbf& articulo,
                            const std::string& referencia, NetoLinea neto, const std::array<std::int64_t, 4>& tiposIva,
                            const std::string& modoPrecios);

// The line's discount per unit from its typed percent and both amounts worked from it, by
// the line rule the data module stores the line with (the costs stay the line's own).
void DescontarLineaPresupuesto(engine::TDvDbf& linea, const std::string& modoPrecios);

}  // namespace documents
