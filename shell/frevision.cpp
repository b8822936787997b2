/*
 * Checks the header and detail tables of cash and credit sales and lists the discrepancies found.
 * The constructor builds the controls and opens the four shared tables; a failed opening sets
 * fallida_, which blocks the check and makes showEvent close the form. btn_aceptarClick runs the
 * passes in a fixed order, each moving its own bar and adding to one list of messages that is
 * displayed at the end. closeEvent releases the tables once.
 */
#include "shell/frevision.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "datamodel/udatos.h"
#include "platform/core/codepage.h"
#include "platform/qt/messagebox.h"
#include "shell/botonesforma.h"
#include "shell/revisionventas.h"

namespace shell::forms {

namespace {

// The tables belong to the shared data module, which must exist before this form is built; what
// the form sets on them stays after it unless cerrarTablas undoes it.
datamodel::TDM_TABLAS& dm() { return *datamodel::DM_TABLAS; }

QProgressBar* medidor(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* b = new QProgressBar(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setRange(0, 100);
    b->setValue(0);
    // Qt replaces %p with the percentage, so 10 steps of 40 show as 25%.
    b->setFormat(texto + QStringLiteral("%p%"));
    return b;
}

// The first callback sets the bar's maximum, the second advances it by one. Both repaint at once
// because the passes run inside the click handler, which keeps ordinary paint events waiting. They
// hold the bar's bare pointer, so they must not outlive it.
MarcadorRevision marcador(QProgressBar* b)
{
    return {[b](int maximo) {
                b->setMaximum(maximo);
                b->repaint();
            },
            [b] {
                b->setValue(b->value() + 1);
                b->repaint();
            }};
}

// Fills the bar even when a pass advanced fewer steps than the maximum it set.
void completar(QProgressBar* b)
{
    b->setValue(b->maximum());
    b->repaint();
}

}  // namespace

TFrevision::TFrevision(TMenuState& state, QWidget* parent) : TFormBase(parent), state_(state)
{
    setObjectName(QStringLiteral("TFrevision"));
    setWindowTitle(QStringLiteral("Revisión de Ventas (Comprobacion de Ticket (Cabeceras-Detalles)"));
    crearControles();
    colocarControles();
    conectarControles();
    abrirTablas();
}

void TFrevision::crearControles()
{
    sp_tolerancia = new QSpinBox(this);
    sp_tolerancia->setObjectName(QStringLiteral("bsSkinSpinEdit1"));
    sp_tolerancia->setRange(0, 999999);
    sp_tolerancia->setSingleStep(1);
    sp_tolerancia->setValue(5);
    memo_errores = new QPlainTextEdit(this);
    memo_errores->setObjectName(QStringLiteral("bsSkinMemo1"));
    memo_errores->setReadOnly(true);
    const QString importes = QStringLiteral("Verificando Importes ");
    const QString lineas = QStringLiteral("Verificando Lineas Detalles ");
    LT_CTDO = medidor(this, "LT_CTDO", importes);
    LT_CTDO_D = medidor(this, "LT_CTDO_D", lineas);
    LT_CDTO = medidor(this, "LT_CDTO", importes);
    LT_CDTO_D = medidor(this, "LT_CDTO_D", lineas);
    btn_aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btn_aceptar->setObjectName(QStringLiteral("btn_aceptar"));
    btn_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btn_cancelar->setObjectName(QStringLiteral("btn_cancelar"));
}

void TFrevision::colocarControles()
{
    auto* todo = new QVBoxLayout(this);
    auto* tolerancia = new QHBoxLayout;
    tolerancia->addWidget(new QLabel(QStringLiteral("Permisividad  en redondeos operaciones :"), this));
    tolerancia->addWidget(sp_tolerancia);
    todo->addLayout(tolerancia);
    todo->addWidget(new QLabel(QStringLiteral("  Movimientos - Ventas : Tickets"), this));
    todo->addWidget(LT_CTDO);
    todo->addWidget(LT_CTDO_D);
    todo->addWidget(new QLabel(QStringLiteral("  Movimientos - Ventas : Albaranes"), this));
    todo->addWidget(LT_CDTO);
    todo->addWidget(LT_CDTO_D);
    todo->addWidget(new QLabel(QStringLiteral("  Errores / Discrepancias encontradas:"), this));
    todo->addWidget(memo_errores);
    todo->addLayout(FilaAceptarCancelar(btn_aceptar, btn_cancelar));
}

void TFrevision::conectarControles()
{
    connect(btn_aceptar, &QPushButton::clicked, this, [this] { btn_aceptarClick(); });
    connect(btn_cancelar, &QPushButton::clicked, this, [this] { close(); });
}

void TFrevision::abrirTablas()
{
    const struct {
        engine::TDvDbf* tabla;
        const char* error;
    } pasos[] = {
        {&dm().TB_CTDO_CAB, "Se ha producido un Error :\rNo se puede abrir el Fichero de Tickets Cabecera."},
        {&dm().TB_CTDO_DET, "Se ha producido un Error :\rNo se puede abrir el Fichero de Tickets Detalles."},
        {&dm().TB_CDTO_CAB, "Se ha producido un Error :\rNo se puede abrir el Fichero de Albaranes Cabecera."},
        {&dm().TB_CDTO_DET, "Se ha producido un Error :\rNo se puede abrir el Fichero de Albaranes Detalles."},
    };
    // A failure does not stop the loop, so the user gets one message for each table that does not
    // open.
    for (const auto& p : pasos) {
        bool abierta = false;
        try {
            p.tabla->SetHideDeletedRecs(true);
            p.tabla->Open();
            abierta = p.tabla->Active();
        } catch (...) {
            abierta = false;
        }
        if (!abierta) {
            platform::qt::MD()->MessageDlg(QString::fromUtf8(p.error), platform::qt::mtError, platform::qt::mbOK);
            fallida_ = true;
        }
    }
}

void TFrevision::btn_aceptarClick()
{
    // The button's visibility is also the run-once flag: it is hidden at the start and nothing in
    // this form shows it again, so neither a click nor Enter starts a second check.
    if (fallida_ || !btn_aceptar->isVisible()) return;
    btn_aceptar->setVisible(false);
    memo_errores->clear();
    for (QProgressBar* b : {LT_CTDO, LT_CTDO_D, LT_CDTO, LT_CDTO_D}) b->setValue(0);
    const int tolerancia = sp_tolerancia->value();
    // Collects the messages of the four passes in pass order; they are converted from the ANSI
    // code page to UTF-8 only when copied to the memo control below.
    std::vector<std::string> memo;
    // The tolerance goes to the header passes only; the line passes take none.
    RevisarCabeceras(dm().TB_CTDO_CAB, dm().TB_CTDO_DET, tolerancia, TextosContado(), memo, marcador(LT_CTDO));
    completar(LT_CTDO);
    RevisarLineas(dm().TB_CTDO_CAB, dm().TB_CTDO_DET, TextosContado(), memo, marcador(LT_CTDO_D));
    completar(LT_CTDO_D);
    RevisarCabeceras(dm().TB_CDTO_CAB, dm().TB_CDTO_DET, tolerancia, TextosCredito(), memo, marcador(LT_CDTO));
    completar(LT_CDTO);
    RevisarLineas(dm().TB_CDTO_CAB, dm().TB_CDTO_DET, TextosCredito(), memo, marcador(LT_CDTO_D));
    completar(LT_CDTO_D);
    for (const std::string& linea : memo) memo_errores->appendPlainText(QString::fromStdString(platform::ansiToUtf8(linea)));
}

void TFrevision::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // The zero timer leaves close() to the event loop, so the form is not closed in the middle of
    // its own show event; with this as context the call is dropped if the form is destroyed first.
    if (fallida_) QTimer::singleShot(0, this, [this] { close(); });
}

void TFrevision::keyPressEvent(QKeyEvent* e)
{
    // Once the button is hidden the key is still accepted here and does not reach the base class.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        if (btn_aceptar->isVisible()) btn_aceptarClick();
        return;
    }
    TFormBase::keyPressEvent(e);
}

void TFrevision::cerrarTablas()
{
    // Conditions and links come off before the first Close(), while the tables are still in the
    // state the form left them.
    for (engine::TDvDbf* lineas : {&dm().TB_CTDO_DET, &dm().TB_CDTO_DET}) {
        if (lineas->Active()) lineas->SetWhileTo("");
    }
    dm().TB_CTDO_CAB.SetScrollLink(nullptr);
    dm().TB_CDTO_CAB.SetScrollLink(nullptr);
    for (engine::TDvDbf* t : {&dm().TB_CTDO_DET, &dm().TB_CTDO_CAB, &dm().TB_CDTO_DET, &dm().TB_CDTO_CAB}) {
        // Each table has its own try, so a Close() that throws does not keep the remaining ones
        // from being closed.
        try {
            t->Close();
        } catch (...) {
            // Closed as far as this form goes.
        }
    }
}

void TFrevision::closeEvent(QCloseEvent* e)
{
    // A widget can receive more than one close event; the flag keeps the cleanup from running
    // again on the shared tables.
    if (!cerrada_) {
        cerrada_ = true;
        cerrarTablas();
    }
    TFormBase::closeEvent(e);
}

}  // namespace shell::forms
