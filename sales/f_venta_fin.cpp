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
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/dataset.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbgrid.h"
#include "sales/f_venta.h"
#include "shell/menustate.h"

namespace sales::forms {

using shell::Opcion;

namespace {

// The amount the cashier left in the pending box; the record's own when it reads as none.
double importeDeCaja(const QString& texto, double siNo)
{
    QString t = texto.trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : siNo;
}

}  // namespace

void TfVenta::btn_finClick()
{
    if (panelCobro_->isHidden()) return;
    // A tendered amount that is no number is never stored as another.
    if (!EntregasLegibles()) return;
    if (!GuardarVenta()) return;
    // Written: from here on the sale is finished.
    if (modoVenta_ != Modo::Modifica) menu_.*(tipo_.ultimaVenta) = cab_.FieldByName("N_ALBARAN").AsInteger();
    calendario_->hide();
    // The focus leaves the panel before it hides, so that Qt hands it to no field of the
    // sale being closed.
    if (QWidget* foco = QApplication::focusWidget()) foco->clearFocus();
    panelCobro_->hide();
    barraTeclas_->setEnabled(true);
    panelCabecera_->setEnabled(false);
    rejilla_->setEnabled(true);
    ModoConsulta();
    estadoCambio_->setText(QStringLiteral("Ult. Devolución : ") + cambio_->text() + QStringLiteral("  "));
    dispositivos_->CajonAlFinalizar([this] {
        int lineas = 0;
        platform::guarded([&] { lineas = tickets_->LineasVisibles(); });
        return lineas > 0;
    });
    ImprimirAlFinalizar();
    if (ventaFacturada_ && alFacturarVenta_) alFacturarVenta_();
    estadoTexto_->setText(QStringLiteral(" Consultando un registro"));
    btnNueva_->setFocus();
}

bool TfVenta::GuardarVenta()
{
    try {
        // The sale first: the line being typed, then the header (the data module's rules
        // run with them).
        if (platform::isEditState(DT_DET.State())) det_.Post();
        if (platform::isEditState(DT_CAB.State())) cab_.Post();
    } catch (...) {
        platform::handleException(std::current_exception());
        return false;
    }
    try {
        GuardarPendiente();
    } catch (...) {
        platform::handleException(std::current_exception());
        // The sale is stored but its debt is not: it stays open to be finished again.
        platform::guarded([this] { cab_.Edit(); });
        return false;
    }
    return true;
}

void TfVenta::GuardarPendiente()
{
    if (!menu_.OpcionesGenerales.Si(Opcion::Impagados) || !dm_.TB_IMPAGADOS.Active()) return;
    // A sale of another day than the work date leaves its pending record alone.
    if (cab_.FieldByName("FECHA").AsDateTime() != menu_.FechaTrabajo) {
        pendiente_->Descartar();
        return;
    }
    const double total = cab_.FieldByName("TOTAL_EU").AsFloat();
    const std::string clave = ClaveDePendiente();
    if (pendienteCubierto_) {
        pendiente_->Borrar(clave);
        pendienteCubierto_ = false;
        return;
    }
    if (!pendiente_->Abierto()) return;
    if (total == 0) {
        // Nothing to collect on a sale of no amount; one stored earlier goes too.
        if (pendiente_->Existente()) pendiente_->Borrar(clave);
        else pendiente_->Descartar();
        return;
    }
    const QString cliente = pendienteCliente_->text();
    if (cliente.trimmed().isEmpty()) {
        // An unpaid remainder with nobody to collect it from is not recorded.
        pendiente_->Descartar();
        return;
    }
    if (tipo_.EsContado()) pendiente_->PonerPendiente(importeDeCaja(pendienteImporte_->text(), pendiente_->Pendiente()));
    int ano = 0, mes = 0, dia = 0;
    platform::decodeDate(cab_.FieldByName("FECHA").AsDateTime(), ano, mes, dia);
    TDatosPendiente d;
    d.tipo = tipo_.EsContado() ? "CT " : "CR ";
    d.numero = cab_.FieldByName("N_ALBARAN").AsInteger();
    d.ano = ano;
    d.fecha = cab_.FieldByName("FECHA").AsDateTime();
    d.total = total;
    pendiente_->Guardar(d, platform::utf8ToAnsi(cliente.toStdString()));
    pendienteCliente_->clear();
}

void TfVenta::ImprimirAlFinalizar()
{
    const shell::TOpciones& op = menu_.OpcionesGenerales;
    if (!tipo_.EsContado()) {
        if (!op.Si(Opcion::FacturacionDirecta)) return;
        if (alFacturarVenta_) alFacturarVenta_();
        engine::TDvDbf& control = dm_.TB_CONTROL;
        if (!control.Active()) {
            platform::guarded([&] {
                control.SetHideDeletedRecs(true);
                control.Open();
            });
        }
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
