// The sale screen's own key map. The screen sees a key before the control that has the
// focus; what it uses stops there, anything else goes on to the control.
#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>

#include "datamodel/cdbedit.h"
#include "engine/udvfds.h"
#include "platform/core/dataset.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/dbtext.h"
#include "sales/f_venta.h"
#include "shell/menustate.h"

namespace sales::forms {

namespace {
constexpr Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;
}

bool TfVenta::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type tipo = event->type();
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        // The fields' entering and leaving handlers read why the focus moves.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this)
            razonFoco_ = static_cast<QFocusEvent*>(event)->reason();
        if (tipo == QEvent::FocusOut && cobro_->RetenerEntrega(watched, static_cast<QFocusEvent*>(event)->reason()))
            return true;
        return TFormBase::eventFilter(watched, event);
    }
    if (tipo == QEvent::MouseButtonDblClick && watched == static_cast<QObject*>(referencia_) && tipo_.EsContado()) {
        Manejando m(enManejador_);
        platform::guarded([&] { BuscarReferencia(OrigenBusqueda::DobleClic); });
        return true;
    }
    if (tipo == QEvent::MouseButtonRelease && watched == static_cast<QObject*>(total_)) {
        Manejando m(enManejador_);
        platform::guarded([&] { TOTALClick(); });
        return true;
    }
    if (tipo != QEvent::KeyPress) return TFormBase::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    // Keys of this screen only: never those of a message box or search window over it.
    if (!w || w->window() != this) return TFormBase::eventFilter(watched, event);
    bool usada = false;
    auto* tecla = static_cast<QKeyEvent*>(event);
    Manejando m(enManejador_);
    platform::guarded([&] { usada = FormKeyDown(tecla); });
    // Then the field's own key-down and key filter, as the field sees the key after the
    // screen.
    if (!usada && w == QApplication::focusWidget()) platform::guarded([&] { usada = TeclaEnCampo(w, tecla); });
    return usada;
}

bool TfVenta::FormKeyDown(QKeyEvent* e)
{
    Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    // Ctrl+Alt+F1..F12 switch consoles on a Linux desktop and never reach the program:
    // Ctrl+Shift+Fn stands for them.
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12 && mods == (Qt::ControlModifier | Qt::ShiftModifier))
        mods = kCtrlAlt;
    const bool consulta = modoVenta_ == Modo::Consulta;
    const bool navegando = Navegando();
    switch (e->key()) {
    case Qt::Key_Escape:
        calendario_->hide();
        if (consulta) done(QDialog::Accepted);
        else EscapeEnVenta();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (mods == kCtrlAlt) {
            if (consulta) RecalcularYMover(e->key() == Qt::Key_PageUp ? -1 : 1);
            return true;
        }
        if (LineasQuietas()) Mover(e->key());
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (LineasQuietas()) Mover(e->key());
        return true;
    case Qt::Key_F3:
        if (!btnBorrar_->isHidden() && navegando) Btn_borrarClick();
        return true;
    case Qt::Key_F4:
        if (!btnModificar_->isHidden() && navegando) Btn_modificarClick();
        return true;
    case Qt::Key_F7:
        if (mods == (tipo_.EsContado() ? kCtrlAlt : Qt::AltModifier)) visualizar_art();
        else if (mods == Qt::ControlModifier) BuscarPrecios();
        // The points of a sale, while its payment is shown.
        else if (mods == Qt::NoModifier && !panelCobro_->isHidden() && menu_.ModoPuntos == "P") btn_puntos();
        else if (mods == Qt::NoModifier) btn_articulosClick();
        return true;
    case Qt::Key_F10:
        if (navegando) {
            Btn_BuscaClick();
            return true;
        }
        // The client and reference fields search with it while a sale is entered.
        return modoVenta_ == Modo::Consulta;
    case Qt::Key_F2:
        if (navegando && !btnNueva_->isHidden()) btn_insertarClick();
        return true;
    case Qt::Key_F5:
        if (navegando && !btnCliente_->isHidden()) btn_clienteClick();
        return true;
    case Qt::Key_D:
        if (mods == Qt::ControlModifier) {
            descuento();
            return true;
        }
        return false;
    case Qt::Key_Space:
        if (mods == kCtrlAlt) {
            // Making a sale the run's last one lifts the rule on registered sales: never
            // for a restricted login.
            if (consulta && !menu_.Restringido) HacerUltimaVenta();
            return true;
        }
        return false;
    case Qt::Key_F9: {
        // The copy: Alt+F9 on the credit screen, Ctrl+Alt+F9 on the cash screen, where Alt+F9
        // is the sale ticket's key as F9 is.
        const Qt::KeyboardModifiers copia = tipo_.EsContado() ? kCtrlAlt : Qt::AltModifier;
        const bool ticket = mods == Qt::NoModifier || (tipo_.EsContado() && mods == Qt::AltModifier);
        if (btnBascula_->isVisible() && EnLineas()) btn_basculaClick();
        else if (mods == copia && navegando) tickets_->ImprimirCopia();
        else if (consulta && ticket && !btnTicket_->isHidden()) tickets_->Imprimir();
        return true;
    }
    case Qt::Key_F12:
        if (!btnCajon_->isHidden()) dispositivos_->AbrirCajon();
        return true;
    case Qt::Key_F8:
        if (navegando && !btnRegalo_->isHidden()) tickets_->ImprimirRegalo();
        return true;
    case Qt::Key_F6:
        if (navegando && mods == Qt::NoModifier) facturacion_->Facturar();
        return true;
    case Qt::Key_F11:
        if (navegando && mods == Qt::NoModifier) documentos_->Imprimir();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (QApplication::focusWidget() == descuentoVenta_) return DTOKeyDown(e);
        EnterEnFormulario();
        return true;
    default: return false;
    }
}

bool TfVenta::EscapeEnVenta()
{
    if (!panelCobro_->isHidden()) {
        if (cobro_->EscapeEnCobro()) btn_finClick();
        return true;
    }
    QWidget* foco = QApplication::focusWidget();
    if (foco == referencia_ && !avisoReferencia_->isHidden()) {
        // The notice of a reference that does not exist: the cashier types again.
        PararSonido();
        avisoReferencia_->hide();
        return true;
    }
    const bool enLinea = foco == referencia_ || foco == descripcion_ || foco == precio_ || foco == importe_;
    if (enLinea && avisoReferencia_->isHidden()) {
        cantidad_->setFocus();
        return true;
    }
    // Esc in the operator field abandons the sale.
    if (foco == operador_) {
        Abandonar();
        return true;
    }
    if (modoVenta_ == Modo::Edicion && panelCobro_->isHidden()) {
        const platform::DataSetState s = DT_DET.State();
        if (platform::isEditState(s)) det_.Cancel();
        // Line entry ends: the whole sale's discount comes next.
        if (foco != descuentoVenta_) Btn_TerminaClick();
    }
    return true;
}

void TfVenta::EnterEnFormulario()
{
    if (cobro_->EnterEnCobro()) return;
    if (QApplication::focusWidget() == rejilla_) {
        rejilla_->SetSelectedColumn(rejilla_->SelectedColumn() + 1);
        return;
    }
    focusNextChild();
}

}  // namespace sales::forms
