#pragma once
// The sums of the three totals summaries between two dates, without a window: the cash
// totals (cash and credit sales, pending collections, till payments in cash), the taxes (net
// base and tax of each of the four slots and the grand total, of the chosen sale kinds) and
// the sales per seller (20 cash and 20 credit slots by operator and the two grand totals).
// Each walk reads its tables in date order between both dates, both included; amounts are
// added with their stored sign in fixed point of four decimals, from zero at every call.
#include <array>

#include "platform/core/money.h"
#include "platform/core/values.h"

namespace datamodel {
class TDM_TABLAS;
}

namespace statistics {

struct TotalesCaja {
    platform::Money contado;    // TB_CTDO_CAB TOTAL_EU
    platform::Money credito;    // TB_CDTO_CAB TOTAL_EU
    platform::Money pendiente;  // TB_IMPAGADOS PTE_EU, every kind
    platform::Money pagosCaja;  // TB_PAGOS IMPORTE_EU, paid in cash from the till
};
TotalesCaja CalcularTotalesCaja(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta);

// The entries of the sale-kind choice, in their order on the form.
enum class SeleccionVentas { Todas = 0, Contado = 1, Credito = 2 };
struct TotalesImpuestos {
    platform::Money caja;                 // TOTAL_EU
    std::array<platform::Money, 4> neto;  // NETO1_EU .. NETO4_EU
    std::array<platform::Money, 4> iva;   // IVA1_EU .. IVA4_EU
};
TotalesImpuestos CalcularImpuestos(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta,
                                   SeleccionVentas seleccion);

constexpr int kVendedores = 20;
// A document of operator 0 or above 20 counts only in the grand total of its kind.
struct TotalesVendedores {
    std::array<platform::Money, kVendedores> contado, credito;  // operators 1 .. 20
    platform::Money totalContado, totalCredito;
};
TotalesVendedores CalcularVendedores(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta);

}  // namespace statistics
