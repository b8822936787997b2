/*
 * Leads the cashier through invoicing a sale and turns each answer of the invoicing routine into a
 * message. Facturar checks and asks first, then calls the member FacturarVenta, and offers to
 * print only when that returns true. QuitarFactura works the other way and touches only the sale's
 * header, never the invoice. They share cab_, whose FACTURA field ties the sale to its invoice,
 * and the screen's callbacks, which must be set before use.
 */
#include "sales/facturacionventa.h"

#include "documents/facturacion.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/dataset.h"
#include "platform/qt/messagebox.h"
#include "sales/facturarventa.h"
#include "shell/menustate.h"

namespace sales::forms {

using platform::qt::MD;

namespace {

QString texto(const std::string& s) { return QString::fromStdString(platform::ansiToUtf8(s)); }

// Only trailing blanks go, one per pass: "A 12  " becomes "A 12".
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

// The settings, sale type, data module and header are kept by reference, so they must outlive this
// object; the callbacks are moved in.
FacturacionVenta::FacturacionVenta(shell::TMenuState& menu, const TipoVenta& tipo, datamodel::TDM_TABLAS& dm,
                                   engine::TDvDbf& cabecera, PantallaFactura pantalla)
    : menu_(menu), tipo_(tipo), dm_(dm), cab_(cabecera), pantalla_(std::move(pantalla))
{
}

void FacturacionVenta::Facturar()
{
    // The tables are asked about first, so the header is only tested for being empty once they are
    // open.
    if (!pantalla_.tablasAbiertas() || cab_.IsEmpty()) return;
    // A sale marked never to be invoiced is refused before anything is asked.
    if (FacturaDeVenta(cab_) == kNoFacturable) {
        MD()->Inform(textos::NoFacturable());
        return;
    }
    const QString pregunta = tipo_.EsContado() ? QStringLiteral("¿Desea Facturar el albarán nº ")
                                               : QStringLiteral("¿Desea Facturar el albaran nº ");
    if (!MD()->Confirm(pregunta + sinBlancosFinales(cab_.FieldByName("C_ALBARAN").AsString()) + QStringLiteral("?"))) return;
    if (tipo_.EsContado()) {
        // Emptied before the choice, so an error while choosing can't leave an earlier sale's
        // client behind.
        clienteFactura_.clear();
        clienteFactura_ = pantalla_.elegirCliente();
        if (clienteFactura_.isEmpty()) return;
    }
    if (!FacturarVenta()) return;
    if (!MD()->Confirm(QStringLiteral("¿Desea Imprimir la factura Creada?"))) return;
    // The invoicing form closes the sale's tables when it closes: they are opened again
    // whatever becomes of it.
    const std::string numero = FacturaDeVenta(cab_);
    // The number was copied out of the header beforehand because cab_ is no longer open once the
    // form closes. Both ways out reopen the tables, and an error still travels on to the caller.
    try {
        documents::AbrirFacturaAImprimir(
            tipo_.EsContado() ? documents::ClaseFactura::Tickets : documents::ClaseFactura::Albaranes, numero);
    } catch (...) {
        pantalla_.reabrirVentas();
        throw;
    }
    pantalla_.reabrirVentas();
}

// True only for an invoice created or rewritten. Errors from the routine end here as a message and
// false.
bool FacturacionVenta::FacturarVenta()
{
    TResultadoFactura r;
    try {
        // The sales:: prefix is needed: without it the name would find this member, not the
        // routine. The client matters only for a new cash invoice; a credit sale takes it from its
        // header and a rewritten cash invoice keeps its own.
        r = sales::FacturarVenta(dm_, tipo_, menu_, clienteFactura_.toStdString());
    } catch (const EVentaSinMarcar& e) {
        // The invoice is already stored at this point and only marking the sale failed, so the
        // message gives its number.
        MD()->MessageDlg(QStringLiteral("Se ha producido un Error : \rLa factura nº ") + QString::number(e.numero) +
                             QStringLiteral(" se ha creado, pero la venta no se ha podido marcar con su número."
                                            "\rMárquela desde la Facturación de Ventas."),
                         platform::qt::mtError, platform::qt::mbOK);
        return false;
    } catch (...) {
        MD()->MessageDlg(errorFacturas(tipo_), platform::qt::mtError, platform::qt::mbOK);
        return false;
    }
    pantalla_.noFacturada();
    const QString numero = QString::number(r.numero);
    switch (r.estado) {
    case EstadoFactura::Creada:
    case EstadoFactura::Actualizada: return true;
    // Facturar has refused such a sale already; this covers callers that come here directly.
    case EstadoFactura::NoFacturable: MD()->Inform(textos::NoFacturable()); return false;
    case EstadoFactura::NoEncontrada:
        // Shows the header's own text, not numero: a field such as "AB12" can't be read as a
        // number and the routine then answers 0.
        MD()->MessageDlg(QStringLiteral("No se puede Facturar : \rNo se encuentra la factura nº ") +
                             texto(FacturaDeVenta(cab_)) +
                             QStringLiteral(" de esta venta.\rLa factura no se ha modificado."),
                         platform::qt::mtWarning, platform::qt::mbOK);
        return false;
    case EstadoFactura::Agrupada:
        // The routine rewrites an invoice from one sale alone, which would lose the other sales'
        // amounts, so it stops before editing.
        MD()->MessageDlg(
            QStringLiteral("No se puede Facturar : \rLa factura nº ") + numero +
                QStringLiteral(" incluye otras ventas además de ésta.\rModifíquela desde la Facturación de Ventas."),
            platform::qt::mtWarning, platform::qt::mbOK);
        return false;
    }
    return false;
}

void FacturacionVenta::QuitarFactura()
{
    if (!pantalla_.tablasAbiertas()) return;
    const std::string factura = FacturaDeVenta(cab_);
    // A sale with no invoice number has nothing to take off.
    if (factura.empty()) return;
    bool esNumero = false;
    const long long n = QString::fromStdString(factura).toLongLong(&esNumero);
    // Read as a number, "00012" is shown as 12; text that isn't a number is shown unchanged.
    const QString numero = esNumero ? QString::number(n) : texto(factura);
    if (!MD()->Confirm(QStringLiteral("La venta esta incluida en la factura nº :  ") + numero +
                       QStringLiteral("\rEl borrado de la venta no supone la eliminación de la factura,"
                                      "\rsi la factura contiene solo un albarán deberá eliminarla manualmente."
                                      "\rDesea desmarcar esta venta")))
        return;
    pantalla_.noFacturada();
    // The header is stored when the sale is finished; a failure here changes nothing.
    try {
        const platform::DataSetState s = cab_.State();
        // Fields can be written only while the header is being edited or inserted; this method
        // neither starts nor posts an edit.
        if (s != platform::DataSetState::Edit && s != platform::DataSetState::Insert) return;
        // Both fields change together because VentaConFactura looks at FACTURADO for a cash sale
        // and at FACTURA for a credit one.
        cab_.FieldByName("FACTURA").SetAsString("");
        cab_.FieldByName("FACTURADO").SetAsString("N");
    } catch (...) {  // the header is left as it was (see above)
    }
}

}  // namespace sales::forms
