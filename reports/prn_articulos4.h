#pragma once
// What the two valued-inventory layouts (Tprn_Articulos4, Tprn_Articulos4a) share: Letter
// landscape with 10 mm margins, the heading "Relación de Artículos - Inventario Valorado",
// the columns description, design, reference, secondary reference, code, two value columns
// (`Costo`, `venta`) and the stock, and the valuation that chooses what the value columns and
// their sums show. Nothing prints when no article passes; the footer is on the last page only.
//
// Sums are the report layer's sum(...) over the printed articles, in its fixed-point money
// type: "sum(valor_eu)" (stock at cost), "sum(valor_v_eu)" (stock at sale price) and the
// stock sum "sum(EXISTENCIA)".
#include "reports/prn_articulos.h"

namespace reports::forms {

enum class Valoracion { CostosVentas, Costos, Ventas };

class InventarioValorado : public ListadoArticulos {
public:
    // The value columns, their titles and sums (`Qcosto`, `Qventa`, and `qcosto1`, `qventa1`
    // where the layout has them) for `v`:
    //   Costos/Ventas: "Costo TT." valor_eu, "Venta TT." VALOR_V_EU; both summed.
    //   Costos: "Costo" COSTO_EU (unit cost), "Costo TT." valor_eu; only the second summed.
    //   Ventas: "Venta" PVP_EU (unit price), "Venta TT." VALOR_V_EU; only the second summed.
    void Valorar(Valoracion v);
    // The stock column's mask: two decimals when quantities have them, else none.
    void Cantidades(bool decimales);

protected:
    // Column titles as each layout words them: the description's, the design's and the stock's.
    InventarioValorado(engine::TDvDbf& articulos, const QString& articulos_, const QString& ds, const QString& stock);
    // Sums on `banda` under the cost, sale and (when named) stock columns; `porGrupo`: they
    // start again after each printing (a group footer).
    void sumas(report::Band& banda, const QString& costo, const QString& venta, const QString& existencia, bool porGrupo);
};

}  // namespace reports::forms
