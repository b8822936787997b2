// The gift ticket of both sale screens (F8 while browsing): the shown sale's articles with
// their quantities and no price. On the ticket port the credit screen writes its own gift
// ticket and the cash screen its sale ticket's two passes in gift mode; with "USB" as the
// port both print the 76 mm gift layout on the Windows ticket printer. Gift mode lasts for
// this print only, however it ends.
#include <memory>

#include "datamodel/opciones.h"
#include "datamodel/udatos.h"
#include "documents/fuentestablas.h"
#include "documents/prn_tk_ctdo_r.h"
#include "documents/tituloticket.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/puertos.h"
#include "sales/f_venta.h"
#include "sales/impresionticketwin.h"
#include "sales/ticketpuerto.h"
#include "sales/ticketregalo.h"
#include "shell/menustate.h"

namespace sales::forms {

namespace {

// Gift mode on while it lives.
struct Regalo {
    explicit Regalo(bool& modo) : modo_(modo) { modo_ = true; }
    ~Regalo() { modo_ = false; }
    Regalo(const Regalo&) = delete;
    Regalo& operator=(const Regalo&) = delete;
    bool& modo_;
};

}  // namespace

void TfVenta::Btn_Imprimir_trClick()
{
    const Regalo regalo(modoRegalo_);
    const bool credito = !tipo_.EsContado();
    const platform::qt::TablaPuertos puertos(menu_.DispositivosPuerto);
    const TPuertoTicket puerto = ElegirPuertoTicket(menu_.PtoTicket, credito, puertos);
    if (puerto.ruta == TRutaTicket::Usb) {
        RegaloWin();
        return;
    }
    if (puerto.ruta != TRutaTicket::Puerto) return;
    int lineas = 0;
    platform::guarded([&] { lineas = LineasVisibles(); });
    if (lineas == 0) return;
    if (!credito) {
        // The cash sale ticket's two passes, changed by gift mode only.
        ImprimirPasadas(true, true);
        return;
    }
    TAjustesTicket a;
    TEmpresaTicket e;
    TVentaTicket v;
    bool datos = false;
    platform::guarded([&] { datos = DatosTicket(a, e, v); });
    if (datos) EnviarPasada(puerto.dispositivo, TicketRegaloCredito(a, e, v));
}

QString TfVenta::OperadorTicket()
{
    const std::int64_t operador = cab_.FieldByName("OPERADOR").AsInteger();
    if (operador < 1 || operador > 20) return {};
    const std::string nombre = dm_.TB_CONTROL.FieldByName(("EMP" + std::to_string(operador)).c_str()).AsString();
    return QString::fromStdString(platform::ansiToUtf8(nombre));
}

void TfVenta::RegaloWin()
{
    const bool credito = !tipo_.EsContado();
    std::unique_ptr<documents::TFuentesTablas> tablas;
    std::unique_ptr<documents::forms::TPRN_TICKET_CTDO_R> t;
    platform::guarded([&] {
        if (!ControlDelAno()) return;
        FiltroDetalles();
        tablas = std::make_unique<documents::TFuentesTablas>(dm_, credito);
        const documents::TFuentesVenta f = tablas->fuentes();
        t = std::make_unique<documents::forms::TPRN_TICKET_CTDO_R>(f.lineas, f.cabecera, f.control, EntornoTicket());
        t->EsContado = credito ? 0 : 1;
        t->CANTIDAD->mask = menu_.OpcionesGenerales.En(datamodel::Opcion::DecimalesCantidad) == 'S'
                                ? QStringLiteral("###0.00")
                                : QStringLiteral("######0");
        t->lb_cliente->caption = credito ? nombreCliente_->text() : QStringLiteral("CLIENTE DE CONTADO");
        t->LB_FEC->caption = QString::fromStdString(
                                 platform::formatDateTime("dd/mm/yyyy", cab_.FieldByName("FECHA").AsDateTime())) +
                             (credito ? QStringLiteral("  -  ") : QStringLiteral(" -  ")) +
                             QString::fromStdString(platform::ansiToUtf8(cab_.FieldByName("HORA").AsString()));
        t->TextosDelMenu(OperadorTicket());
        t->QRBand1->height = documents::AlturaTituloTicket(QString::fromStdString(menu_.CabecerasTicket[0]),
                                                           QString::fromStdString(menu_.CabecerasTicket[1]),
                                                           t->QRBand1->height);
    });
    if (!t) return;
    ImprimirTicketWin(*t);
    // The layout walked the lines: the grid goes back to the first one.
    platform::guarded([&] {
        if (det_.Active()) det_.First();
    });
}

}  // namespace sales::forms
