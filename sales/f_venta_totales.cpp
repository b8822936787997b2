// The sale's totals on the screen: the header worked out again from the lines (after a
// line is deleted, and from the keyboard while browsing), by the data module's totals.
#include "datamodel/totalesventa.h"
#include "engine/udvfds.h"
#include "sales/f_venta.h"
#include "shell/menustate.h"

namespace sales::forms {

bool TfVenta::ClienteExento() const
{
    // The client's own switch, as the header shows it: a sale of an exempt client never
    // carries a tax, whichever routine adds it up.
    return tipo_.conCliente && datamodel::CabeceraExenta(cab_);
}

void TfVenta::TotalizarLineas()
{
    datamodel::PonerTotalesVenta(cab_, datamodel::TotalesDeLineas(det_, menu_.TiposIva, menu_.ModoPrecios, ClienteExento()),
                                 true);
}

void TfVenta::RecalcularVenta()
{
    datamodel::RecalcularVentaGuardada(cab_, det_, menu_.TiposIva, menu_.ModoPrecios, ClienteExento());
}

}  // namespace sales::forms
