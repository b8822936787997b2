// Finishing a sale: the sale and its pending collection are written first; only once they
// are on disk does the screen go back to browsing, open the drawer, print and invoice. A
// write refused by another desktop's lock is reported and the sale stays in the payment
// panel, in edit, to be finished again.
#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "datamodel/udatos.h"
#include "documents/tablasformulario.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/dataset.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbgrid.h"
#include "sales/f_venta.h"
#include "shell/menustate.h"

namespace sales::forms {

using shell::Opcion;

void TfVenta::btn_finClick()
{
    if (panelCobro_->isHidden()) return;
    // A tendered amount that is no number is never stored as another.
    if (!cobro_->EntregasLegibles()) return;
    if (!GuardarVenta()) return;
    // Written: from here on the sale is finished.
    if (modoVenta_ != Modo::Modifica) menu_.*(tipo_.ultimaVenta) = cab_.FieldByName("N_ALBARAN").AsInteger();
    calendario_->hide();
    // The focus leaves the panel before it hides, so that Qt hands it to no field of the
    // sale being closed.
    if (QWidget* foco = QApplication::focusWidget()) foco->clearFocus();
    panelCobro_->hide();
    barraTeclas_->setEnabled(true);
    rejilla_->setEnabled(true);
    ModoConsulta();
    estadoCambio_->setText(QStringLiteral("Ult. Devolución : ") + cobro_->TextoCambio() + QStringLiteral("  "));
    dispositivos_->CajonAlFinalizar([this] {
        int lineas = 0;
        platform::guarded([&] { lineas = tickets_->LineasVisibles(); });
        return lineas > 0;
    });
    ImprimirAlFinalizar();
    if (ventaFacturada_ && alFacturarVenta_) alFacturarVenta_();
    estado(QStringLiteral(" Consultando un registro"));
    boton("btn_insertar")->setFocus();
}

bool TfVenta::GuardarVenta()
{
    // The sale first: the line being typed, then the header (the data module's rules run
    // with them).
    const bool venta = platform::guarded([&] {
        if (platform::isEditState(DT_DET.State())) det_.Post();
        if (platform::isEditState(DT_CAB.State())) cab_.Post();
    });
    if (!venta) return false;
    if (platform::guarded([&] { cobro_->GuardarPendiente(); })) return true;
    // The sale is stored but its debt is not: it stays open to be finished again.
    platform::guarded([this] { cab_.Edit(); });
    return false;
}

void TfVenta::ImprimirAlFinalizar()
{
    const shell::TOpciones& op = menu_.OpcionesGenerales;
    if (!tipo_.EsContado()) {
        if (!op.Si(Opcion::FacturacionDirecta)) return;
        if (alFacturarVenta_) alFacturarVenta_();
        platform::guarded([&] { documents::forms::AbrirOculta(dm_.TB_CONTROL); });
        return;
    }
    if (ventaCancelada_ || !op.Si(Opcion::ImpresionAutomatica)) return;
    if (op.Si(Opcion::FacturacionDirecta)) {
        if (alImprimirFacturaA4_) alImprimirFacturaA4_();
    } else {
        tickets_->ImprimirTotalesTicket();
    }
    if (menu_.PtoTicket.substr(0, 3) == "USB") tickets_->Imprimir();
}

}  // namespace sales::forms
