// The parameters form's frame, keys and life cycle (see fconta.h); its tabs are built in
// fconta_pestanas.cpp.
#include "shell/fconta.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

#include "datamodel/udatos.h"
#include "platform/core/exceptions.h"
#include "platform/qt/areadesplazable.h"
#include "platform/qt/dbedit.h"
#include "shell/preferencias.h"

namespace shell {

namespace forms {

using platform::qt::TDBEdit;

TFConta::TFConta(TMenuState& state, TPreferencias& prefs, std::string carpeta, QWidget* parent)
    : TFormBase(parent), state_(state), prefs_(prefs), carpeta_(std::move(carpeta))
{
    setObjectName(QStringLiteral("TFConta"));
    setWindowTitle(QStringLiteral(" Parámetros Generales de la Aplicación"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    DT_CONTROL.SetDataSet(&datamodel::DM_TABLAS->TB_CONTROL);
    crearControles();
    conectarControles();
    // As wide as the screen lets the row of page tabs be, as tall as the tallest page.
    platform::qt::AjustarAPantalla(this, sizeHint().expandedTo(QSize(tabs_->tabBar()->sizeHint().width(), 0)));
    abrirControl();
}

TFConta::~TFConta()
{
    // Whatever ended the form: the pending change cancelled, the locks and the table released.
    try {
        soltarControl();
    } catch (...) {  // a destructor never throws; the record was left unchanged
    }
    DT_CONTROL.SetDataSet(nullptr);
}

void TFConta::crearControles()
{
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageControl1"));
    const std::vector<std::pair<QString, std::function<void(QWidget*)>>> paginas = {
        {QStringLiteral("Empresa"), [this](QWidget* t) { crearEmpresa(t); }},
        {QStringLiteral("Opciones"), [this](QWidget* t) { crearOpciones(t); }},
        {QStringLiteral("Impuestos"), [this](QWidget* t) { crearImpuestos(t); }},
        {QStringLiteral("Contadores"), [this](QWidget* t) { crearContadores(t); }},
        {QStringLiteral("Tickets / Impresos"), [this](QWidget* t) { crearTicketsImpresos(t); }},
        {QStringLiteral("Tickets 1"), [this](QWidget* t) { crearTickets1(t); }},
        {QStringLiteral("Tickets 2"), [this](QWidget* t) { crearTickets2(t); }},
        {QStringLiteral("Puertos"), [this](QWidget* t) { crearPuertos(t); }},
        {QStringLiteral("EAN/Barcode"), [this](QWidget* t) { crearEan(t); }},
        {QStringLiteral("Red"), [this](QWidget* t) { crearRed(t); }},
        {QStringLiteral("Empleados_1"), [this](QWidget* t) { crearEmpleados(t, 1); }},
        {QStringLiteral("Empleados_2"), [this](QWidget* t) { crearEmpleados(t, 11); }},
        {QStringLiteral("Seguridad"), [this](QWidget* t) { crearSeguridad(t); }},
    };
    // Each page scrolls inside the room an 800x600 screen leaves, so Aceptar and Esc stay
    // on screen below the tallest page.
    for (const auto& [titulo, crear] : paginas) {
        auto* t = new QWidget;
        t->setObjectName(QString(titulo).replace(QLatin1Char(' '), QLatin1Char('_')));
        crear(t);
        tabs_->addTab(new platform::qt::TAreaDesplazable(t, tabs_), titulo);
    }
    btn_aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btn_aceptar->setObjectName(QStringLiteral("btn_aceptar"));
    btn_aceptar->setToolTip(QStringLiteral("Aceptar los Parámetros introducidos"));
    btn_cancelar = new QPushButton(QStringLiteral("Esc"), this);
    btn_cancelar->setObjectName(QStringLiteral("btn_cancelar"));
    btn_cancelar->setToolTip(QStringLiteral("Abandonar este módulo y volver al menú"));
    // Enter on a focused button presses it; Enter anywhere else moves to the next box.
    for (QPushButton* b : {btn_aceptar, btn_cancelar}) b->setAutoDefault(true);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btn_aceptar);
    botones->addWidget(btn_cancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(tabs_);
    todo->addLayout(botones);
    // Ctrl+Tab and Ctrl+Shift+Tab change pages wherever the focus is, a list included: a
    // shortcut of the window comes before the focused control sees the key.
    const auto pagina = [this](int paso) {
        tabs_->setCurrentIndex((tabs_->currentIndex() + paso + tabs_->count()) % tabs_->count());
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this, [pagina] { pagina(1); });
    for (const QKeySequence& k :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
          QKeySequence(Qt::CTRL | Qt::Key_Backtab)})
        connect(new QShortcut(k, this), &QShortcut::activated, this, [pagina] { pagina(-1); });
}

void TFConta::conectarControles()
{
    connect(btn_aceptar, &QPushButton::clicked, this, [this] { platform::guarded([this] { Aceptar(); }); });
    connect(btn_cancelar, &QPushButton::clicked, this, [this] { platform::guarded([this] { Cancelar(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { platform::guarded([this] { Actualizar(); }); });
    connect(bloqueo, qOverload<int>(&QComboBox::activated), this, [this](int n) { nivelElegido(n); });
    alSalir(PUNTOS, [this] { salirPuntos(); });
    alSalir(DTOS, [this] { salirDescuentos(); });
    alSalir(OPERADOR, [this] { salirOperador(); });
    alSalir(ACCESO, [this] { salirClave(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { cambiarAyuda(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { cambiarCopia(); });
    connect(recargo_, &QCheckBox::clicked, this, [this] { platform::guarded([this] { recargoPulsado(); }); });
    connect(Btn_Busca, &QPushButton::clicked, this, [this] { buscarCarpeta(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Edit1->setText(QStringLiteral("FUNCIONAMIENTO SIN RED")); });
    const std::pair<QLineEdit*, const char*> porDefecto[] = {
        {siNo_[2], "S"}, {siNo_[4], "S"}, {siNo_[1], "N"},  {siNo_[8], "N"},  {siNo_[7], "N"},
        {siNo_[9], "N"}, {siNo_[6], "N"}, {siNo_[10], "N"}, {siNo_[12], "N"}, {pantalla, "N"},
        {Bascula, "N"},  {siNo_[3], "R"}, {Fcobrov, "2"}};
    for (const auto& [e, valor] : porDefecto) {
        const QString v = QLatin1String(valor);
        alSalir(e, [this, e = e, v] { salirSiNo(e, v); });
    }
}

void TFConta::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    if (activado_) return;
    activado_ = true;
    platform::guarded([this] {
        activarTerminal();
        activarEjercicio();
    });
}

// Aceptar's key (F5) accepts and Esc leaves; Enter moves to the next box as everywhere else,
// so a list never accepts the whole form. Ctrl+Alt+S opens the direct-invoicing switch.
void TFConta::keyPressEvent(QKeyEvent* e)
{
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (e->key() == Qt::Key_S && mods == (Qt::ControlModifier | Qt::AltModifier)) {
        siNo_[10]->setEnabled(true);
        siNo_[10]->setFocusPolicy(Qt::StrongFocus);
        return;
    }
    switch (e->key()) {
    case Qt::Key_F5: platform::guarded([this] { Aceptar(); }); return;
    case Qt::Key_Escape: platform::guarded([this] { Cancelar(); }); return;
    default: TFormBase::keyPressEvent(e);
    }
}

void TFConta::alSalir(QWidget* w, std::function<void()> paso)
{
    salidas_[w] = std::move(paso);
    w->installEventFilter(this);
}

bool TFConta::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a box: not the window losing the focus to another window or a pop-up.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            if (const auto s = salidas_.find(watched); s != salidas_.end()) s->second();
    }
    if (watched == Edit1 && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F10) {
        buscarCarpeta();
        return true;
    }
    return TFormBase::eventFilter(watched, event);
}

void TFConta::closeEvent(QCloseEvent* e)
{
    platform::guarded([this] { soltarControl(); });
    TFormBase::closeEvent(e);
}

}  // namespace forms

void AbrirParametros(TMenuState& state, TPreferencias& prefs, const std::string& carpeta, QWidget* parent)
{
    forms::TFConta f(state, prefs, carpeta, parent);
    f.exec();
}

}  // namespace shell
