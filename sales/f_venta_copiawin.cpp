// The ticket copy on the Windows ticket printer ("USB" ticket port): the copy layout bound to
// the screen's sale tables, with the columns of the shop's price mode, the quantity mask of
// option 7, and the free labels the copy fills. The shown sale and its lines stay where they
// were.
#include "datamodel/_func3.h"
#include "datamodel/opciones.h"
#include "datamodel/udatos.h"
#include "documents/entorno.h"
#include "documents/prn_tk_ctdo.h"
#include "documents/tituloticket.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbcontrol.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/reportdataset.h"
#include "sales/copiaticket.h"
#include "sales/f_venta.h"
#include "sales/impresionticketwin.h"
#include "shell/menustate.h"

namespace sales::forms {

namespace {

QString texto(const std::string& ansi) { return platform::qt::dbcontrol::fromAnsi(ansi); }

// The shop's price mode: "C" prints the gross columns, any other mode the net ones.
void Columnas(documents::forms::TPRN_TICKET_CTDO& copia, const std::string& modoPrecios)
{
    const bool bruto = modoPrecios == "C";
    copia.IMPORTE->field = bruto ? QStringLiteral("IMPORTE") : QStringLiteral("IMPORTEN");
    copia.IMPORTE2->field = bruto ? QStringLiteral("PVP") : QStringLiteral("PVPN");
    copia.IMPORTE1->setExpression(bruto ? QStringLiteral("(PVP - DTO_EU)") : QStringLiteral("(PVPN - DTO_EU)"));
}

void Etiquetas(documents::forms::TPRN_TICKET_CTDO& copia, const TTextosCopiaVentana& t)
{
    copia.LB_FEC->caption = texto(t.fecha);
    copia.lb_cliente->caption = texto(t.cliente);
    copia.qr_final_n(1).caption = texto(t.entrega);
    copia.qr_final_n(2).caption = texto(t.devolucion);
    copia.qr_final2a->caption = texto(t.descuento);
    copia.qr_final_n(3).caption = texto(t.atendio);
    for (std::size_t i = 0; i < t.finales.size(); ++i)
        copia.qr_final_n(static_cast<int>(i) + 4).caption = texto(t.finales[i]);
    copia.qr_final6a->caption = texto(t.cupon);
    copia.qr_cabecera1->caption = texto(t.cabecera1);
    copia.qr_cabecera2->caption = texto(t.cabecera2);
    copia.QRBand1->height = documents::AlturaTituloTicket(copia.qr_cabecera1->caption, copia.qr_cabecera2->caption,
                                                          copia.QRBand1->height);
}

}  // namespace

TDatosCopiaVentana TfVenta::DatosCopiaVentana(const TVentaTicket& v)
{
    TDatosCopiaVentana d;
    d.fecha = v.fecha;
    d.hora = cab_.FieldByName("HORA").AsString();
    if (!tipo_.EsContado() && nombreCliente_) d.cliente = platform::utf8ToAnsi(nombreCliente_->text().toStdString());
    d.enCurso = v.conPago;
    if (d.enCurso) {
        d.entrega = v.pago.entrega.importe;
        d.entrega1 = v.pago.entrega1.importe;
        // The change label shows the change once the payment was taken.
        if (d.entrega != 0 || d.entrega1 != 0) d.cambio = ticketraw::Importe8(static_cast<double>(importeCambio_) / 10000.0);
    }
    d.impDto = v.impDto;
    d.total = v.total;
    d.operador = v.operador;
    return d;
}

void TfVenta::ImprimirCopiaVentana()
{
    TAjustesTicket a;
    TEmpresaTicket e;
    TVentaTicket v;
    if (!dm_.TB_CONTROL.Active()) dm_.TB_CONTROL.Open();
    if (!DatosTicket(a, e, v)) return;
    const TTextosCopiaVentana t = TextosCopiaVentana(a, e, DatosCopiaVentana(v));

    report::DataSetSource lineas(det_);
    report::DataSetSource cabecera(cab_);
    report::DataSetSource control(dm_.TB_CONTROL);
    documents::forms::TPRN_TICKET_CTDO copia(&lineas, &cabecera, &control, documents::EntornoDelMenu());
    const std::string idx = ::AllTrim(menu_.IdxImpresoraTicket);
    if (idx != "-1") copia.printerIndex = static_cast<int>(platform::strToInt(idx));
    copia.EsContado = tipo_.EsContado() ? 1 : 0;
    copia.QRDBText1->mask = datamodel::TOpciones(a.opciones).Si(datamodel::Opcion::DecimalesCantidad)
                                ? QStringLiteral("###0.00")
                                : QStringLiteral("######0");
    Columnas(copia, menu_.ModoPrecios);
    Etiquetas(copia, t);

    // The layout walks the lines (the grid does not follow it); they start again from the
    // first afterwards, as the screen shows them.
    ImprimirTicketWin(copia);
    det_.First();
}

}  // namespace sales::forms
