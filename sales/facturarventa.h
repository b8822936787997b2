#pragma once
// Invoicing one sale from its screen: a new invoice of the sale alone in the invoice table of
// its kind (credit sales in TB_FAC_CDTO, cash tickets in TB_FAC_CTDO), or the sale's own
// invoice rewritten from it. The routines say nothing to the user: the screen tells what
// they answer, and any failure of the tables is raised to it.
//
// Between desktops the invoice number is the shared state. The data module takes it from
// the work year's control record, under that record's lock, only when the new invoice is
// posted; the sale is stamped with the number the invoice got after the invoice is written.
// What a desktop that dies leaves behind, by the step it died in:
//   - before the invoice's post: nothing is written and no number is taken;
//   - between the counter's write and the invoice's append: that number is skipped (a gap,
//     never a number given twice); the sale stays uninvoiced;
//   - after the invoice's post, before the sale's stamp: the invoice stands with no sale
//     stamped with its number (the invoicing form shows it with an empty note list); the
//     sale stays uninvoiced and can be invoiced again;
//   - after the stamp: both are written.
// A sale whose record another desktop holds past the lock wait is left as the third case,
// and the caller is told the invoice's number (EVentaSinMarcar).
// Rewriting an invoice takes only that invoice's record lock; a sale whose invoice carries
// other sales is never rewritten from this sale alone.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "sales/tipoventa.h"

namespace datamodel {
class TDM_TABLAS;
}
namespace engine {
class TDvDbf;
}
namespace shell {
struct TMenuState;
}

namespace sales {

// The invoice text that marks a sale never to be invoiced.
inline constexpr const char* kNoFacturable = "00000000";

enum class EstadoFactura {
    Creada,        // a new invoice of this sale; the sale stamped with its number
    Actualizada,   // the sale's invoice rewritten from it
    NoEncontrada,  // the sale names an invoice the table does not hold: nothing written
    Agrupada,      // the sale's invoice carries other sales too: nothing written
    NoFacturable,  // the sale is marked never to be invoiced: nothing written
};

struct TResultadoFactura {
    EstadoFactura estado = EstadoFactura::NoEncontrada;
    std::int64_t numero = 0;  // the invoice's number (the one the sale names when not written)
};

// The invoice was written with its number but the sale could not be stamped with it (its
// record stayed locked, or its write failed): the sale stays uninvoiced.
class EVentaSinMarcar : public std::runtime_error {
public:
    explicit EVentaSinMarcar(std::int64_t n) : std::runtime_error("sale not stamped"), numero(n) {}
    std::int64_t numero;
};

// The invoice table of the kind of sale.
engine::TDvDbf& TablaFacturas(datamodel::TDM_TABLAS& dm, const TipoVenta& tipo);

// The invoice number the sale header names, trimmed ("" when none).
std::string FacturaDeVenta(engine::TDvDbf& cabecera);

// Whether the sale the header is on is invoiced: credit sales by a number in FACTURA, cash
// tickets by FACTURADO "S".
bool VentaConFactura(const TipoVenta& tipo, engine::TDvDbf& cabecera);

// Invoices the sale the header table of `tipo` is on, or rewrites its invoice when it has
// one. `clienteFactura` is the client chosen for a cash ticket's new invoice (ignored
// otherwise). Opens the invoice table (and the clients table when closed) with deleted
// records hidden and closes them again; on the cash side the clients table is closed after
// it whoever opened it. A header in browse state is edited and posted for the stamp; one
// already being edited (a modification being finished) is stamped and left to its owner.
TResultadoFactura FacturarVenta(datamodel::TDM_TABLAS& dm, const TipoVenta& tipo, const shell::TMenuState& menu,
                                const std::string& clienteFactura);

// The two cases, with the invoice and clients tables open.
TResultadoFactura CrearFactura(datamodel::TDM_TABLAS& dm, const TipoVenta& tipo, const shell::TMenuState& menu,
                               const std::string& clienteFactura);
TResultadoFactura ActualizarFactura(datamodel::TDM_TABLAS& dm, const TipoVenta& tipo, const shell::TMenuState& menu);

// How many sales other than the one the header is on are stamped with invoice `numero`,
// read through a table component of its own on the year's header file.
int OtrasVentasEnFactura(const TipoVenta& tipo, engine::TDvDbf& cabecera, const std::string& numero);

}  // namespace sales
