// Invoicing the shown sale from its screen (F6): the question, on the cash screen the client
// of the invoice, the invoice written by the invoicing routine, and the offer to print it
// through the invoicing form of its kind; and, during a modification, taking the invoice
// number off the sale.
#include <QPushButton>

#include "documents/facturacion.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/dataset.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "sales/f_venta.h"
#include "sales/facturarventa.h"
#include "shell/menustate.h"

namespace sales::forms {

using platform::qt::MD;

namespace {

QString texto(const std::string& s) { return QString::fromStdString(platform::ansiToUtf8(s)); }

QString sinBlancosFinales(const std::string& s)
{
    QString t = texto(s);
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    return t;
}

QString errorFacturas(const TipoVenta& tipo)
{
    return tipo.EsContado()
               ? QStringLiteral("Se ha producido un Error : \rNo se puede abrir el Fichero de Facturas/Clientes !")
               : QStringLiteral("Se ha producido un Error : \rNo se puede abrir el Fichero de Facturas !");
}

}  // namespace

void TfVenta::ConectarFactura()
{
    btnFactura_->setToolTip(QStringLiteral("Facturar el Albarán/Ticket actual"));
    btnDocumento_->setToolTip(QStringLiteral("Consulta Impresa (Albarán) de la Operación actual"));
    btnQuitarFactura_->setToolTip(QStringLiteral("Borrar la asignación actual del Nº de Factra"));
    auto al = [this](QPushButton* b, void (TfVenta::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] {
            Manejando m(enManejador_);
            platform::guarded([&] { (this->*handler)(); });
        });
    };
    al(btnFactura_, &TfVenta::btn_facturaClick);
    al(btnQuitarFactura_, &TfVenta::BTN_BORRAFACClick);
    // The finish of a sale: a modified sale that belongs to an invoice brings its invoice up
    // to date, and under direct invoicing the credit sale is invoiced and the cash sale's
    // tickets page is shown.
    alFacturarVenta_ = [this] { FacturarVenta(); };
    alImprimirFacturaA4_ = [this] { documentos_->ImprimirTickets(); };
}

void TfVenta::btn_facturaClick()
{
    if (!tablasAbiertas_ || cab_.IsEmpty()) return;
    // A sale marked never to be invoiced is refused before anything is asked.
    if (FacturaDeVenta(cab_) == kNoFacturable) {
        MD()->Inform(textos::NoFacturable());
        return;
    }
    const QString pregunta = tipo_.EsContado() ? QStringLiteral("¿Desea Facturar el albarán nº ")
                                               : QStringLiteral("¿Desea Facturar el albaran nº ");
    if (!MD()->Confirm(pregunta + sinBlancosFinales(cab_.FieldByName("C_ALBARAN").AsString()) + QStringLiteral("?"))) return;
    if (tipo_.EsContado()) {
        clienteFactura_.clear();
        clienteFactura_ = ElegirClienteFactura();
        if (clienteFactura_.isEmpty()) return;
    }
    if (!FacturarVenta()) return;
    if (!MD()->Confirm(QStringLiteral("¿Desea Imprimir la factura Creada?"))) return;
    // The invoicing form closes the sale's tables when it closes: they are opened again
    // whatever becomes of it.
    const std::string numero = FacturaDeVenta(cab_);
    try {
        documents::AbrirFacturaAImprimir(
            tipo_.EsContado() ? documents::ClaseFactura::Tickets : documents::ClaseFactura::Albaranes, numero);
    } catch (...) {
        ReabrirVentas();
        throw;
    }
    ReabrirVentas();
}

bool TfVenta::FacturarVenta()
{
    TResultadoFactura r;
    try {
        r = sales::FacturarVenta(dm_, tipo_, menu_, clienteFactura_.toStdString());
    } catch (const EVentaSinMarcar& e) {
        MD()->MessageDlg(QStringLiteral("Se ha producido un Error : \rLa factura nº ") + QString::number(e.numero) +
                             QStringLiteral(" se ha creado, pero la venta no se ha podido marcar con su número."
                                            "\rMárquela desde la Facturación de Ventas."),
                         platform::qt::mtError, platform::qt::mbOK);
        return false;
    } catch (...) {
        MD()->MessageDlg(errorFacturas(tipo_), platform::qt::mtError, platform::qt::mbOK);
        return false;
    }
    ventaFacturada_ = false;
    const QString numero = QString::number(r.numero);
    switch (r.estado) {
    case EstadoFactura::Creada:
    case EstadoFactura::Actualizada: return true;
    case EstadoFactura::NoFacturable: MD()->Inform(textos::NoFacturable()); return false;
    case EstadoFactura::NoEncontrada:
        MD()->MessageDlg(QStringLiteral("No se puede Facturar : \rNo se encuentra la factura nº ") +
                             texto(FacturaDeVenta(cab_)) +
                             QStringLiteral(" de esta venta.\rLa factura no se ha modificado."),
                         platform::qt::mtWarning, platform::qt::mbOK);
        return false;
    case EstadoFactura::Agrupada:
        MD()->MessageDlg(
            QStringLiteral("No se puede Facturar : \rLa factura nº ") + numero +
                QStringLiteral(" incluye otras ventas además de ésta.\rModifíquela desde la Facturación de Ventas."),
            platform::qt::mtWarning, platform::qt::mbOK);
        return false;
    }
    return false;
}

QString TfVenta::ElegirClienteFactura()
{
    return ElegirCliente(QStringLiteral("Selección del Cliente para Emisión de la Factura"));
}

void TfVenta::ReabrirVentas()
{
    for (engine::TDvDbf* t : {&det_, &cab_}) {
        if (t->Active()) continue;
        t->SetHideDeletedRecs(true);
        t->Open();
    }
    cab_.SetScrollLink([this] { FiltroDetalles(); });
    cab_.Last();
}

void TfVenta::BTN_BORRAFACClick()
{
    if (!tablasAbiertas_) return;
    const std::string factura = FacturaDeVenta(cab_);
    // A sale with no invoice number has nothing to take off.
    if (factura.empty()) return;
    bool esNumero = false;
    const long long n = QString::fromStdString(factura).toLongLong(&esNumero);
    const QString numero = esNumero ? QString::number(n) : texto(factura);
    if (!MD()->Confirm(QStringLiteral("La venta esta incluida en la factura nº :  ") + numero +
                       QStringLiteral("\rEl borrado de la venta no supone la eliminación de la factura,"
                                      "\rsi la factura contiene solo un albarán deberá eliminarla manualmente."
                                      "\rDesea desmarcar esta venta")))
        return;
    ventaFacturada_ = false;
    // The header is stored when the sale is finished; a failure here changes nothing.
    try {
        const platform::DataSetState s = cab_.State();
        if (s != platform::DataSetState::Edit && s != platform::DataSetState::Insert) return;
        cab_.FieldByName("FACTURA").SetAsString("");
        cab_.FieldByName("FACTURADO").SetAsString("N");
    } catch (...) {  // the header is left as it was (see above)
    }
}

}  // namespace sales::forms
