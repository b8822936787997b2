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
    // What was not settled at the counter was left as a pending collection of the sale
    // (TB_IMPAGADOS): a return with nothing tendered is then owed, not handed back.
    bool pendiente = false;
};

// The kind of a method: "S" cash, "N" other, "V" return voucher; empty when the code has
// no record (code 0, cash, has none).
using KindOf = std::function<std::string(int codigo)>;

// How a method's money is held: in the drawer (code 0, or a method of kind "S"), by other
// means (a method of any other kind), or not known (a code without a record).
enum class ClaseMetodo { Efectivo, Otros, SinRegistro };
ClaseMetodo ClaseDeMetodo(int codigo, const std::string& kind);

// How the shop hands back a return for which nothing was tendered: the change shown on the
// screen is paid from the drawer, or the customer gets a return voucher instead (the
// shop's return-voucher option).
enum class Reembolso { Efectivo, Vale };

// What one sale did at the counter. The only place where the day's cash is told from a
// sale: the cash record, its split and its tickets all take it from here.
struct Movimiento {
    // Money went into or out of the drawer: the cash payments less the change, once.
    bool enCaja = false;
    platform::Money caja;
    // A return was issued, and how it was handed back.
    bool devolucion = false;
    ClaseMetodo claseDevolucion = ClaseMetodo::SinRegistro;
};
// A return is a sale with a negative total that was paid out: with a negative payment, or
// with nothing tendered and not left pending, when the screen's change ("DEVOLUCIÓN") is
// what the customer gets, by the first method (in cash from the drawer unless the shop
// gives vouchers).
Movimiento MovimientoDeVenta(const Venta& v, const KindOf& kindOf, Reembolso reembolso);

// One payment of a sale with its method, for the per-method work table.
struct Pago {
    int codigo;
    platform::Money importe;
};

// Adds one sale to the sums; `pago` hears each payment that is not 0, in order.
void SumarVenta(SumasCaja& s, TipoVenta tipo, const Venta& v, const KindOf& kindOf, Reembolso reembolso,
                const std::function<void(const Pago&)>& pago);

// The change given on a sale: what was paid beyond its total, never below 0.
platform::Money Cambio(const Venta& v);

// A till payment (TB_PAGOS) by its PAGADO and EFECTIVO texts, trimmed: one marked unpaid
// ("N") does not count; one with EFECTIVO "S" was taken in cash from the drawer; any other
// was paid by other means.
enum class ClasePago { NoPagado, Efectivo, Otros };
ClasePago ClaseDePago(const std::string& pagado, const std::string& efectivo);

}  // namespace cash
