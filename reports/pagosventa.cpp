/*
 * Works out, in raw amounts, how much of a sale each of its two payments covers. A lone payment is
 * capped at the total; with two, the change is taken off in two passes, so it can run over from
 * one payment to the other.
 */
#include "reports/pagosventa.h"

#include <algorithm>

namespace reports {

using platform::Money;

namespace {

bool esEfectivo(int codigo, const cash::KindOf& kindOf)
{
    return cash::ClaseDeMetodo(codigo, kindOf(codigo)) == cash::ClaseMetodo::Efectivo;
}

}  // namespace

std::vector<FilaPago> PagosDeVenta(const cash::Venta& v, const cash::KindOf& kindOf)
{
    const bool primero = v.entrega.raw() != 0, segundo = v.entrega1.raw() != 0;
    if (primero != segundo) {
        const Money pago = primero ? v.entrega : v.entrega1;
        return {{primero ? v.fcobro : v.fcobro1, pago.raw() > v.total.raw() ? v.total : pago, false}};
    }
    if (!primero) return {};
    Money importes[2] = {v.entrega, v.entrega1};
    Money cambio = cash::Cambio(v);
    if (cambio.raw() > 0) {
        const int desde = esEfectivo(v.fcobro, kindOf) ? 0 : 1;
        // The chosen payment gives up the change down to nothing; the other one the rest.
        for (const int i : {desde, 1 - desde}) {
            // With payments of 30 and 80, change of 40 and the first tried first, it gives up 30
            // and the second 10, leaving 0 and 70.
            const Money quita = Money::fromRaw(std::min(cambio.raw(), std::max<std::int64_t>(importes[i].raw(), 0)));
            importes[i] = importes[i] - quita;
            cambio = cambio - quita;
        }
    }
    return {{v.fcobro, importes[0], true}, {v.fcobro1, importes[1], true}};
}

}  // namespace reports
