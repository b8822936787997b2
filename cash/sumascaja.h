#pragma once
// The sums of one day's cash record and the rules by which each sale header adds to
// them. No tables here: the walk hands each record in, the kind of a payment method is
// asked of the caller, so the rules run alike over files and over a table of cases.
#include <functional>
#include <string>

#include "platform/core/money.h"

namespace cash {

// All start at zero at every recomputation; each value is rounded to four decimals,
// half to even, before it is added.
struct SumasCaja {
    platform::Money pagosEfectivo, pagosOtros;  // till payments
    platform::Money pendiente, cobrado;         // collections pending / made
    platform::Money cobradoEfectivo, cobradoOtros;
    platform::Money contado, credito;                  // sale totals by kind
    platform::Money recibidoContado, recibidoCredito;  // cash received, net of change
    platform::Money otrosContado, otrosCredito;        // other methods
    platform::Money vales;                             // return vouchers received
    platform::Money devoluciones, devolucionesEfectivo, devolucionesOtros;
    platform::Money reqF, reqA;  // surcharge of the day's invoices
};

enum class TipoVenta { Contado, Credito };

// A sale header as the rules read it.
struct Venta {
    platform::Money total;              // TOTAL_EU
    platform::Money entrega, entrega1;  // the two payments
    int fcobro = 0, fcobro1 = 0;        // their method codes
};

// The kind of a method: "S" cash, "N" other, "V" return voucher; empty when the code has
// no record (code 0, cash, has none).
using KindOf = std::function<std::string(int codigo)>;

// One payment of a sale with its method, for the per-method work table.
struct Pago {
    int codigo;
    platform::Money importe;
};

// Adds one sale to the sums; `pago` hears each payment that is not 0, in order.
void SumarVenta(SumasCaja& s, TipoVenta tipo, const Venta& v, const KindOf& kindOf,
                const std::function<void(const Pago&)>& pago);

// The change given on a sale: what was paid beyond its total, never below 0.
platform::Money Cambio(const Venta& v);

// A till payment (TB_PAGOS) by its PAGADO and EFECTIVO texts, trimmed: one marked unpaid
// ("N") does not count; one with EFECTIVO "S" was taken in cash from the drawer; any other
// was paid by other means.
enum class ClasePago { NoPagado, Efectivo, Otros };
ClasePago ClaseDePago(const std::string& pagado, const std::string& efectivo);

}  // namespace cash
