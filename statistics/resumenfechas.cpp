/*
 * Runs the common cycle of a summary form over two dates: accept the range, compute, then allow
 * printing. Btn_aceptarClick drives it through Comprobar, Preparar and Calcular, in that order,
 * and records the outcome in calculado_, which onPrint and onDrawer test before they call Ticket
 * or Listado. Buttons and keys end in the same methods, with the keys caught either by the form or
 * by the filter that VigilarTeclas puts on its child widgets. The remaining methods open and close
 * the shared tables around a summary and reorder a result table by a grid column.
 */
#include "statistics/resumenfechas.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/diskfull.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"
#include "shell/entertab.h"
#include "shell/fmenu.h"
#include "statistics/botonresumen.h"
#include "statistics/datosz.h"
#include "statistics/selectorfecha.h"
#include "statistics/titulosresumen.h"

namespace statistics::forms {

TResumenFechas::TResumenFechas(const QString& caption, QWidget* parent) : TFormBase(parent)
{
    setWindowTitle(caption);
    auto fecha = [&](const char* nombre, const char* pista) { return SelectorFecha(this, nombre, pista); };
    lb_del = new QLabel(QStringLiteral("del "), this);
    Fecha_i = fecha("Fecha_i", "Selección de la Fecha Inicial a consultar");
    lb_al = new QLabel(QStringLiteral("al"), this);
    Fecha_f = fecha("Fecha_f", "Selección de la Fecha Final a consultar");
    pn_proceso = new QLabel(QStringLiteral("Calculando..."), this);
    pn_proceso->setObjectName(QStringLiteral("pn_proceso"));
    pn_proceso->setAlignment(Qt::AlignCenter);
    pn_proceso->hide();
    const char* pistaImpresion = "Impresión por ticket de los resultados obtenidos";
    btn_imprimir = BotonResumen(this, "btn_imprimir", "F11", pistaImpresion);
    btn_imprimirt = BotonResumen(this, "btn_imprimirt", "F12", pistaImpresion);
    Btn_aceptar = BotonResumen(this, "Btn_aceptar", "Enter", "Iniciar la Estadísticas de Caja para la fecha selecconada");
    Btn_cancelar = BotonResumen(this, "Btn_cancelar", "Esc", "Salir del módulo actual y volver al Menú Principal");
    MostrarImpresion(false);

    auto* fechas = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{lb_del, Fecha_i, lb_al, Fecha_f}) fechas->addWidget(w);
    fechas->addStretch();
    auto* botones = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btn_imprimir, btn_imprimirt}) botones->addWidget(w);
    botones->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{Btn_aceptar, Btn_cancelar}) botones->addWidget(w);
    // Left empty here; with stretch 1 it takes the height that the dates, the progress label and
    // the buttons do not use.
    cuerpo_ = new QVBoxLayout;
    auto* v = new QVBoxLayout(this);
    v->addLayout(fechas);
    v->addLayout(cuerpo_, 1);
    v->addWidget(pn_proceso);
    v->addLayout(botones);

    connect(Btn_aceptar, &QPushButton::clicked, this, [this] { Btn_aceptarClick(); });
    connect(Btn_cancelar, &QPushButton::clicked, this, [this] { onLeave(); });
    connect(btn_imprimir, &QPushButton::clicked, this, [this] { onPrint(); });
    connect(btn_imprimirt, &QPushButton::clicked, this, [this] { onDrawer(); });
}

QString TResumenFechas::TextoSinParametros()
{
    return QStringLiteral("Se ha producido un Error: :\rNo se puede abrir el Fichero de Parametros.");
}

QString TResumenFechas::TextoFechaMal()
{
    return QStringLiteral("Error de Fecha :\rLa fecha Inicial no puede ser mayor que la final.");
}

// Only the buttons change here: F11 and F12 as keys depend on ConTeclasImpresion and calculado_,
// not on this visibility.
void TResumenFechas::MostrarImpresion(bool visible)
{
    btn_imprimir->setVisible(visible && ConF11());
    btn_imprimirt->setVisible(visible);
}

void TResumenFechas::Btn_aceptarClick()
{
    // Stays false unless Comprobar returns true, so a refusal or an exception ends the click
    // before calculado_ is cleared and an earlier result can still be printed.
    bool admitido = false;
    platform::guarded([&] { admitido = Comprobar(); });
    if (!admitido) return;
    // Cleared before any work, so a run that stops early or throws leaves nothing to print.
    calculado_ = false;
    const bool conserva = ConservaBotones();
    if (!conserva) Btn_aceptar->hide();
    pn_proceso->show();
    bool hayDatos = false;
    try {
        if (!Preparar()) {
            if (!conserva) MostrarImpresion(false);
            pn_proceso->hide();
            if (VuelveAceptar()) Btn_aceptar->show();
            return;
        }
        const platform::DateTime desde = FechaDe(*Fecha_i), hasta = FechaDe(*Fecha_f);
        // Equal dates pass as a one-day range: the 5th to the 5th is computed, the 6th to the 5th
        // is stopped.
        if (hasta < desde) {
            if (!conserva) MostrarImpresion(false);
            platform::qt::MD()->MessageDlg(MensajeFechaMal(), platform::qt::mtError, platform::qt::mbOK);
            Fecha_i->setFocus();
            pn_proceso->hide();
            if (VuelveAceptar()) Btn_aceptar->show();
            return;
        }
        hayDatos = Calcular(desde, hasta);
        // Reached only when Calcular returns, whether or not it found data.
        calculado_ = true;
    } catch (const ErrorResumen& e) {
        // Both handlers fall through to the lines below, so the progress label is hidden after a
        // failure too.
        platform::qt::MD()->MessageDlg(QString::fromStdString(platform::failureText(e)), platform::qt::mtError,
                                       platform::qt::mbOK);
    } catch (...) {
        platform::handleException(std::current_exception());
    }
    // Without conserva the buttons follow the result, so a failed or empty run hides them. With
    // conserva a good run shows them and any other leaves them as they were.
    if (!conserva || (calculado_ && hayDatos)) MostrarImpresion(calculado_ && hayDatos);
    pn_proceso->hide();
    if (VuelveAceptar()) Btn_aceptar->show();
}

// The base class decides first, because a close it refuses must leave the work tables open under a
// form still in use.
void TResumenFechas::closeEvent(QCloseEvent* e)
{
    TFormBase::closeEvent(e);
    if (e->isAccepted()) CerrarTrabajo();
}

void TResumenFechas::onPrint()
{
    if (calculado_) platform::guarded([this] { Ticket(); });
}

void TResumenFechas::onDrawer()
{
    if (calculado_) platform::guarded([this] { Listado(); });
}

// Takes the keys that reach the form itself. F11 and F12 stop here when ConTeclasImpresion is
// false; otherwise the base class handles them.
void TResumenFechas::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Btn_aceptarClick();
        return;
    }
    if ((e->key() == Qt::Key_F11 || e->key() == Qt::Key_F12) && !ConTeclasImpresion()) return;
    TFormBase::keyPressEvent(e);
}

void TResumenFechas::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // A restricted operator summarises the work date only.
    const bool restringido = shell::fMenu && shell::fMenu->Restringido && shell::fMenu->NivelSeguridad > 0;
    // Set in both directions at every show, so a change of operator takes effect when the form is
    // shown again. Without a main menu the dates stay enabled.
    Fecha_i->setEnabled(!restringido);
    Fecha_f->setEnabled(!restringido);
}

// Covers only the children that exist at the time of the call, so it belongs after the last widget
// is created. Repeating it does not make a key fire twice, since Qt keeps one installation per
// filter object.
void TResumenFechas::VigilarTeclas()
{
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Returning true keeps the key from the focused widget, which is why F11 and F12 are consumed even
// when printing by key is off. Enter inside a date box computes, because the line edit there has a
// QDateEdit as its parent.
bool TResumenFechas::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Edit boxes pass Enter on as the next field (the program's hook), not here; a box
            // that keeps Enter from the hook computes.
            if (qobject_cast<QLineEdit*>(watched) && !qobject_cast<QDateEdit*>(watched->parent()) &&
                !watched->property(shell::kGuardaEnter).toBool())
                break;
            Btn_aceptarClick();
            return true;
        case Qt::Key_F11:
            if (ConTeclasImpresion()) onPrint();
            return true;
        case Qt::Key_F12:
            if (ConTeclasImpresion()) onDrawer();
            return true;
        case Qt::Key_Escape: onLeave(); return true;
        default: break;
        }
    }
    return TFormBase::eventFilter(watched, e);
}

void TResumenFechas::AbrirTablasAuxiliares(bool control)
{
    if (!datamodel::DM_TABLAS) return;
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    auto abrir = [](engine::TDvDbf& t) {
        t.SetHideDeletedRecs(true);
        if (!t.Active()) t.Open();
    };
    // One guard per table, so a table that fails to open does not keep the next ones closed.
    for (engine::TDvDbf* t : {&dm.TB_PROVEEDORES, &dm.TB_FAMILIAS, &dm.TB_FPAGOS, &dm.TB_CLIENTES})
        platform::guarded([&] { abrir(*t); });
    if (!control) return;
    // The exception is dropped because the Active test below reports the failure with a single
    // message.
    try {
        abrir(dm.TB_CONTROL);
    } catch (...) {
    }
    if (!dm.TB_CONTROL.Active())
        platform::qt::MD()->MessageDlg(TextoSinParametros(), platform::qt::mtError, platform::qt::mbOK);
}

// The tables in trabajo are closed last and must not be null. Each close has its own guard, so one
// failure does not leave the others open.
void TResumenFechas::CerrarTablasResumen(std::initializer_list<engine::TDvDbf*> trabajo, bool control)
{
    if (!datamodel::DM_TABLAS) return;
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    std::vector<engine::TDvDbf*> tablas{&dm.TB_FAMILIAS, &dm.TB_PROVEEDORES, &dm.TB_FPAGOS,
                                        &dm.TB_CLIENTES, &dm.TB_CTDO_DET,    &dm.TB_CDTO_DET};
    if (control) tablas.push_back(&dm.TB_CONTROL);
    tablas.insert(tablas.end(), trabajo.begin(), trabajo.end());
    for (engine::TDvDbf* t : tablas) platform::guarded([t] { t->Close(); });
}

void TResumenFechas::OrdenarPorTitulo(platform::qt::TDBGrid& grid, TitulosResumen& titulos, engine::TDvDbf& tabla,
                                      int columna, const char* indice)
{
    if (!tabla.Active() || !shell::fMenu) return;
    if (columna < 0 || columna >= static_cast<int>(grid.Columns().size())) return;
    titulos.Resaltar(columna);
    const std::string campo = grid.Column(columna).fieldName;
    const platform::Field* f = tabla.FindField(campo);
    // A calculated field has no column in the file to index, so a title such as D_FAMILIA of the
    // family tables leaves the order unchanged.
    if (!f || f->Kind() != platform::FieldKind::Data) return;
    const std::string carpeta = shell::fMenu->DirDatos + "/" + std::to_string(shell::fMenu->AnoTrabajo);
    platform::guarded([&] {
        // The index goes in the work year's folder, for example DirDatos/2024/ plus indice. First
        // then shows the top of the new order instead of the row that was current.
        tabla.IndexOnOne(campo, carpeta + "/" + indice);
        tabla.First();
    });
}

}  // namespace statistics::forms
