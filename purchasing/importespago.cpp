/*
 * Works out the tax and gross of four nets and adds the grosses.
 */
#include "purchasing/importespago.h"

#include "masters/precios.h"

namespace purchasing {

ImportesPago CalcularImportes(const std::array<platform::Money, 4>& netos, const std::array<platform::Money, 4>& tasas)
{
    ImportesPago r;
    for (std::size_t n = 0; n < 4; ++n) {
        const platform::Money bruto = masters::ConImpuesto(netos[n], tasas[n]);
        // Gross minus net, so nets and taxes sum exactly to importe.
        r.cuotas[n] = bruto - netos[n];
        r.importe += bruto;
    }
    return r;
}

}  // namespace purchasing
