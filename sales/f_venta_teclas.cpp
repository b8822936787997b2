// The sale screen's own key map: two tables of (box, key, act) rows, the screen's keys and
// then those of the box that has the focus. The screen sees a key before the control that has
// the focus; what it uses stops there, anything else goes on to the control.
#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <functional>

#include "datamodel/cdbedit.h"
#include "engine/udvfds.h"
#include "platform/core/dataset.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/dbtext.h"
#include "sales/f_venta.h"
#include "shell/menustate.h"

namespace sales::forms {

using documents::forms::Tecla;
using documents::forms::TeclaActo;
using documents::forms::TeclaVentana;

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
        return EditorDocumento::eventFilter(watched, event);
    }
    if (tipo == QEvent::MouseButtonDblClick && watched == static_cast<QObject*>(referencia_) && tipo_.dobleClicBusca) {
        Manejando m(enManejador_);
        platform::guarded([&] { BuscarReferencia(OrigenBusqueda::DobleClic); });
        return true;
    }
    if (tipo == QEvent::MouseButtonRelease && watched == static_cast<QObject*>(total_)) {
        Manejando m(enManejador_);
        platform::guarded([&] { Salida(GestoSalida::ClicTotal); });
        return true;
    }
    if (tipo != QEvent::KeyPress) return EditorDocumento::eventFilter(watched, event);
    // The base passes the key through the rows below, as the screen's handlers run.
    Manejando m(enManejador_);
    return EditorDocumento::eventFilter(watched, event);
}

// The screen's keys, whatever control has the focus; a row whose act answers false lets the
// key go on.
std::vector<Tecla> TfVenta::TeclasPantalla()
{
    auto consulta = [this] { return modoVenta_ == Modo::Consulta; };
    std::vector<Tecla> t;
    t.push_back(TeclaVentana(Qt::Key_Escape, [this] { Salida(GestoSalida::Escape); }));
    // Between sales while browsing, between the sale's lines while one is entered.
    for (int k : {Qt::Key_PageUp, Qt::Key_PageDown})
        t.push_back(TeclaVentana(k, [this, k, consulta] {
            if (modsEnCurso() == kCtrlAlt) {
                if (consulta()) RecalcularYMover(k == Qt::Key_PageUp ? -1 : 1);
            } else if (LineasQuietas()) {
                Mover(k);
            }
        }));
    for (int k : {Qt::Key_Home, Qt::Key_End})
        t.push_back(TeclaVentana(k, [this, k] {
            if (LineasQuietas()) Mover(k);
        }));
    t.push_back(TeclaVentana(Qt::Key_F7, [this] {
        const Qt::KeyboardModifiers mods = modsEnCurso();
        if (mods == tipo_.teclaFicha) visualizar_art();
        else if (mods == Qt::ControlModifier) BuscarPrecios();
        // The points of a sale, while its payment is shown.
        else if (mods == Qt::NoModifier && !panelCobro_->isHidden() && menu_.ModoPuntos == "P") btn_puntos();
        else if (mods == Qt::NoModifier) btn_articulosClick();
    }));
    t.push_back({Tecla::kFormulario, Qt::Key_F10, Tecla::kCualquiera, [this, consulta](QObject*) {
                     if (!Navegando()) return consulta();  // the client and reference boxes search with it
                     Btn_BuscaClick();
                     return true;
                 }});
    t.push_back({Tecla::kFormulario, Qt::Key_D, Tecla::kCualquiera, [this](QObject*) {
                     if (modsEnCurso() != Qt::ControlModifier) return false;
                     descuento();
                     return true;
                 }});
    t.push_back({Tecla::kFormulario, Qt::Key_Space, Tecla::kCualquiera, [this, consulta](QObject*) {
                     if (modsEnCurso() != kCtrlAlt) return false;
                     // Making a sale the run's last one lifts the rule on registered sales: never
                     // for a restricted login.
                     if (consulta() && !menu_.Restringido) HacerUltimaVenta();
                     return true;
                 }});
    t.push_back(TeclaVentana(Qt::Key_F9, [this, consulta] {
        // The copy: Alt+F9 on the credit screen, Ctrl+Alt+F9 on the cash screen, where
        // Alt+F9 is the sale ticket's key as F9 is.
        const Qt::KeyboardModifiers mods = modsEnCurso();
        const bool ticket = mods == Qt::NoModifier || (tipo_.ticketConAlt && mods == Qt::AltModifier);
        if (btnBascula_->isVisible() && EnLineas()) btn_basculaClick();
        else if (mods == tipo_.teclaCopia && Navegando()) tickets_->ImprimirCopia();
        else if (consulta() && ticket && !boton("Btn_Imprimir_t")->isHidden()) tickets_->Imprimir();
    }));
    auto sinModificador = [&](int k, std::function<void()> acto) {
        t.push_back(TeclaVentana(k, [this, acto] {
            if (Navegando() && modsEnCurso() == Qt::NoModifier) acto();
        }));
    };
    sinModificador(Qt::Key_F6, [this] { facturacion_->Facturar(); });
    sinModificador(Qt::Key_F11, [this] { documentos_->Imprimir(); });
    t.push_back({Tecla::kFormulario, Tecla::kEnter, Tecla::kCualquiera, [this](QObject*) {
                     // Enter in the whole sale's discount confirms it.
                     if (QApplication::focusWidget() == descuentoVenta_) DTOExit();
                     else EnterEnFormulario();
                     return true;
                 }});
    return t;
}

// The keys of the box that has the focus, after the screen's.
std::vector<Tecla> TfVenta::TeclasCaja()
{
    constexpr auto todas = Tecla::kCualquiera;
    const char* const referencia = "CDBEdit2";
    std::vector<Tecla> t;
    t.push_back({Tecla::kFormulario, 0, todas,
                 [this](QObject* w) { return cobro_->TeclaEnCobro(static_cast<QWidget*>(w), teclaEnCurso()); }});
    t.push_back({"CLIENTE", 0, todas, [this](QObject*) { return CLIENTEKeyDown(teclaEnCurso()); }});
    t.push_back({"OPERADOR", 0, todas, [this](QObject*) { return SoloCifras(teclaEnCurso(), false); }});
    // While the notice of a reference that does not exist is up only Esc (a key of the
    // screen) reaches anything.
    t.push_back({referencia, 0, todas,
                 [this](QObject*) { return !avisoReferencia_->isHidden() && teclaEnCurso()->key() != Qt::Key_Escape; }});
    // Any of the line's boxes: Ctrl+Del deletes the line, Up and Down move between the sale's
    // lines.
    t.push_back({nullptr, Qt::Key_Delete, todas, [this](QObject* w) {
                     if (modsEnCurso() != Qt::ControlModifier) return false;
                     BorrarLinea(w == referencia_);
                     return true;
                 }});
    for (int k : {Qt::Key_Up, Qt::Key_Down})
        t.push_back({nullptr, k, todas, [this, k](QObject* w) {
                         MoverLinea(k, w == referencia_);
                         return true;
                     }});
    t.push_back({referencia, Qt::Key_Left, todas, [this](QObject*) {
                     if (!tipo_.izquierdaACantidad) return false;
                     cantidad_->setFocus();
                     return true;
                 }});
    t.push_back(TeclaActo(referencia, Qt::Key_F10, todas, [this] { BuscarReferencia(OrigenBusqueda::Tecla); }));
    t.push_back(TeclaActo(referencia, Qt::Key_Insert, todas, [this] { Insertar_art(); }));
    t.push_back({referencia, 0, todas, [this](QObject*) { return ReferenciaKeyPress(teclaEnCurso()); }});
    // The whole sale's discount: a whole number, with its sign.
    t.push_back({"DTO", 0, todas, [this](QObject*) { return SoloCifras(teclaEnCurso(), true); }});
    t.push_back({"CDBEdit1", 0, todas, [this](QObject*) {
                     if (CantidadKeyPress(teclaEnCurso())) return true;
                     dispositivos_->TeclaEnCantidad(teclaEnCurso());
                     return false;
                 }});
    t.push_back({"CDBEdit3", 0, todas, [this](QObject* w) { return Mayusculas(static_cast<QWidget*>(w), teclaEnCurso()); }});
    for (const char* caja : {"CDBEdit4", "C_DTO"})
        t.push_back({caja, 0, todas, [this](QObject* w) { return Tecleado(w, teclaEnCurso(), TecleoNumero, true); }});
    return t;
}

void TfVenta::Salida(GestoSalida gesto)
{
    calendario_->hide();
    QWidget* foco = QApplication::focusWidget();
    RolFoco rol = RolFoco::Otro;
    if (foco == referencia_) rol = RolFoco::Referencia;
    else if (foco == descripcion_ || foco == precio_ || foco == importe_) rol = RolFoco::Linea;
    else if (foco == operador_) rol = RolFoco::Operador;
    else if (foco == descuentoVenta_) rol = RolFoco::DescuentoVenta;
    const EstadoSalida estado{rol, !avisoReferencia_->isHidden(), modoVenta_ == Modo::Consulta, modoVenta_ == Modo::Edicion,
                              !panelCobro_->isHidden()};
    switch (ActoDeSalida(gesto, estado)) {
    case ActoSalida::Cerrar: done(QDialog::Accepted); break;
    case ActoSalida::Cobro:
        if (cobro_->EscapeEnCobro()) btn_finClick();
        break;
    case ActoSalida::QuitarAviso:
        PararSonido();
        avisoReferencia_->hide();
        break;
    case ActoSalida::CallarAviso:
        PararSonido();
        referencia_->setFocus();
        break;
    case ActoSalida::ACantidad: cantidad_->setFocus(); break;
    case ActoSalida::Abandonar: Abandonar(); break;
    case ActoSalida::SalirDescuento: DTOExit(); break;
    case ActoSalida::Descartar: lineasEnCurso().descartarLinea(); break;
    case ActoSalida::DescartarYTerminar:
        lineasEnCurso().descartarLinea();
        Btn_TerminaClick();
        break;
    case ActoSalida::CancelarYTerminar:
        if (platform::isEditState(DT_DET.State())) det_.Cancel();
        Btn_TerminaClick();
        break;
    case ActoSalida::Nada: break;
    }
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
