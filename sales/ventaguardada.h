#pragma once
// A stored sale: what F4 may change on it, and whether a till left it with nothing
// tendered. A finished sale is registered and never deleted; only the run's last sale is
// reopened whole, any other only in its payment.
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class DataSet;
}

namespace sales {

enum class AlcanceCambio { SoloCobro, Entera };

// `mostrada`: the shown sale's number (none when the sales table is empty); `ultima`: the
// run's last sale (0 before the run's first). The two are compared as the numbers read,
// so an empty table and a run with no sale yet count as the same sale.
AlcanceCambio AlcanceModificacion(std::optional<std::int64_t> mostrada, std::int64_t ultima);

// A profile that may not reopen a sale whole.
bool PerfilSinModificar(char perfil);

// What the sale's FACTURA field says: no invoice (blank), the invoice that holds it, or
// "00000000", a sale marked as not to be invoiced.
enum class FacturaVenta { Ninguna, Facturada, NoFacturable };
FacturaVenta EstadoFactura(const std::string& factura);

// A restricted run at security level 4 asks for the key of the sale's operator.
bool PideClaveOperador(bool restringido, int nivelSeguridad);

// A stored header whose total is something and whose two tendered amounts (ENTREGA,
// ENTREGA1) are nothing: a till died before its payment.
bool VentaSinCobro(platform::DataSet& cabecera);

// The notice of sale `numero`, a till left half-done and whose totals were just worked out
// again from its lines. One left with nothing tendered (`sinCobro`) says its `total` and
// asks whether to take its payment now, telling F4's way to it later unless it is the
// run's last sale (`ultima`), which F4 reopens whole instead.
QString AvisoVentaInterrumpida(std::int64_t numero, bool sinCobro, double total, bool ultima);

}  // namespace sales
