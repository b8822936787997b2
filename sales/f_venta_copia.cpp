// The ticket copy of the shown sale, asked for later by a customer: the sale ticket again
// with the copy's own number title, head, footer and tax lines, its payment only for the
// sale in progress, and never a return voucher. The credit copy is written with the port
// opened once, the cash copy in the cash ticket's two passes.
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "platform/qt/puertos.h"
#include "sales/f_venta.h"
#include "sales/ticketpuerto.h"
#include "shell/menustate.h"

namespace sales::forms {

void TfVenta::Btn_Imprimir_t_copiaClick()
{
    // A copy always prints its prices and amounts.
    modoRegalo_ = false;
    const bool credito = !tipo_.EsContado();
    const platform::qt::TablaPuertos puertos(menu_.DispositivosPuerto);
    const TPuertoTicket puerto = ElegirPuertoTicket(menu_.PtoTicket, credito, puertos);
    if (puerto.ruta == TRutaTicket::Usb) {
        // The shown sale's header and lines are read as they stand: a negative sale gets its
        // full copy too.
        platform::guarded([&] { ImprimirCopiaVentana(); });
        return;
    }
    if (puerto.ruta != TRutaTicket::Puerto) return;
    int lineas = 0;
    platform::guarded([&] { lineas = LineasVisibles(); });
    if (lineas == 0) return;
    if (credito) {
        ImprimirPasadas(true, true, true);
        return;
    }
    ImprimirCabeceraCopia();
    // The end is written also when the head could not be.
    ImprimirTotalesCopia();
}

void TfVenta::ImprimirCabeceraCopia() { ImprimirPasadas(true, false, true); }

void TfVenta::ImprimirTotalesCopia() { ImprimirPasadas(false, true, true); }

}  // namespace sales::forms
