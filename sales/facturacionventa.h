#pragma once
// Invoicing the shown sale as a part of the sale screen (F6): the question, on the cash
// screen the client of the invoice, the invoice written by the invoicing routine, and the
// offer to print it through the invoicing form of its kind; and, during a modification,
// taking the invoice number off the sale. The routine writes the invoice; the part tells the
// cashier what it answered.
#include <QString>
#include <functional>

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

namespace sales::forms {

// What invoicing asks of the screen.
struct PantallaFactura {
    // The screen's tables are open (nothing is invoiced otherwise).
    std::function<bool()> tablasAbiertas;
    // Cash screen: the client of the new invoice, empty when none was chosen.
    std::function<QString()> elegirCliente;
    // The sale's tables opened again after the invoicing form closed them.
    std::function<void()> reabrirVentas;
    // The sale no longer counts on the screen as one that belongs to an invoice.
    std::function<void()> noFacturada;
};

class FacturacionVenta {
public:
    FacturacionVenta(shell::TMenuState& menu, const TipoVenta& tipo, datamodel::TDM_TABLAS& dm, engine::TDvDbf& cabecera,
                     PantallaFactura pantalla);

    // F6 and its button.
    void Facturar();
    // The invoice made or rewritten from the shown sale (also by the finish of a modified
    // sale that belongs to an invoice): true when an invoice was written.
    bool FacturarVenta();
    // Removes the invoice number from the sale being modified (the invoice stays).
    void QuitarFactura();
    // Cash screen: the client chosen for the new invoice.
    const QString& ClienteFactura() const { return clienteFactura_; }

private:
    shell::TMenuState& menu_;
    const TipoVenta& tipo_;
    datamodel::TDM_TABLAS& dm_;
    engine::TDvDbf& cab_;
    PantallaFactura pantalla_;
    QString clienteFactura_;
};

}  // namespace sales::forms
