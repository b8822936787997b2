/*
 * Completes InventarioValorado with cost, sale and stock sums in the summary band, then calls
 * Valorar with CostosVentas as the starting valuation.
 */
#include "reports/prn_art4.h"

namespace reports::forms {

Tprn_Articulos4::Tprn_Articulos4(engine::TDvDbf& articulos)
    : InventarioValorado(articulos, QStringLiteral("Artículos"), QStringLiteral("Ds"), QStringLiteral("Existenc."))
{
    summary().name = QStringLiteral("QRBand3");
    sumas(summary(), QStringLiteral("Qcosto"), QStringLiteral("Qventa"), QStringLiteral("qexistencia"), false);
    Valorar(Valoracion::CostosVentas);
}

}  // namespace reports::forms
