/*
 * Builds the main window, wires its buttons and timers, and keeps the sub-buttons in step with the
 * current section. A section button stores its number in Seccion and has the sub-buttons
 * relabelled for it; a sub-button then passes on only its own number, so its meaning depends on
 * Seccion. The same relabelling runs whenever the window becomes active again. Widgets must exist
 * before they are laid out and connected, since both later steps use them.
 */
#include "shell/fmenu.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/qt/areatrabajo.h"
#include "shell/fcajainfo.h"
#include "shell/formregistry.h"
#include "shell/menutabla.h"

namespace shell {

// The constructor does not set this pointer; the destructor clears it if it still points to the
// window being destroyed.
TfMenu* fMenu = nullptr;

namespace {
QLabel* etiqueta(QWidget* parent, const char* nombre, const QString& texto)
{
    auto* l = new QLabel(texto, parent);
    l->setObjectName(QLatin1String(nombre));
    return l;
}
QToolButton* boton(QWidget* parent, const char* nombre, const QString& texto, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nombre));
    b->setText(texto);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    // A click on these buttons leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
}  // namespace

TfMenu::TfMenu(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fMenu"));
    setWindowTitle(QStringLiteral("Terminal Punto de Ventas  - VENDARO_LOCAL"));
    crearWidgets();
    crearDisposicion();
    conectar();
    // Installed on the application, so the filter receives the events of other windows and their
    // controls too, not just this one's.
    qApp->installEventFilter(this);  // the window sees its keys before the focused control
}

TfMenu::~TfMenu()
{
    qApp->removeEventFilter(this);
    if (fMenu == this) fMenu = nullptr;
}

void TfMenu::crearWidgets()
{
    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("centro"));
    setCentralWidget(centro);
    const auto& captions = CaptionsSecciones();
    // Buttons are numbered from 1 and the arrays from 0: BTN_1 is btn_[0]. seccionBoton and
    // subBoton make the same shift.
    for (int n = 1; n <= kSecciones; ++n) {
        auto* b = new QPushButton(QString::fromUtf8(captions[n - 1]), centro);
        b->setObjectName(QStringLiteral("BTN_%1").arg(n));
        b->setAutoDefault(true);  // Enter presses the focused button, as at the counter
        btn_[n - 1] = b;
    }
    for (int n = 1; n <= kSubBotones; ++n) {
        // Created without text; aplicarSubBotones gives each its caption and visibility for the
        // section.
        auto* b = new QPushButton(centro);
        b->setObjectName(QStringLiteral("SBTN_%1").arg(n));
        b->setAutoDefault(true);
        sbtn_[n - 1] = b;
    }
    torre_ = etiqueta(centro, "LB_TORRE", QStringLiteral("VENDARO"));
    torre_->setAlignment(Qt::AlignCenter);
    torre_->hide();
    panelNo_ = etiqueta(centro, "Panel_no", QStringLiteral("ACCESO NO PERMITIDO"));
    panelNo_->setFixedSize(400, 60);
    panelNo_->setAlignment(Qt::AlignCenter);
    panelNo_->setStyleSheet(QStringLiteral("background: #b00000; color: white; font-weight: bold;"));
    panelNo_->hide();
    sol_ = etiqueta(centro, "imagen_sol", QStringLiteral("\u263C"));
    sol1_ = etiqueta(centro, "Imagen_sol1", QStringLiteral("\u2600"));
    sol1_->hide();
    empresa_ = etiqueta(centro, "LB_EMPRESA", QString());
    etiqueta(centro, "Label1", QStringLiteral("Optimizado a una resolución de 800 * 600 "));

    informacion_ = new QFrame(centro);
    informacion_->setObjectName(QStringLiteral("pn_informacion"));
    informacion_->setFrameShape(QFrame::Box);
    auto* image2 = boton(informacion_, "Image2", QStringLiteral("VENDARO"), QString());
    version_ = etiqueta(informacion_, "lb_version", QStringLiteral("Versión"));
    auto* infoLayout = new QVBoxLayout(informacion_);
    infoLayout->addWidget(image2);
    infoLayout->addWidget(version_);
    informacion_->hide();
    connect(image2, &QToolButton::clicked, this, [this] { Image2Click(); });

    caja_ = new QFrame(centro);
    caja_->setObjectName(QStringLiteral("pn_caja"));
    LlenarPanelCaja(caja_);
    caja_->hide();

    const QString cuadre = QStringLiteral("Activación de la Utilidad para el Cuadre de Cajas");
    // These four are not kept in members: crearDisposicion and conectar look them up by object
    // name under centro. A name changed here must change there as well, or the lookup returns
    // null.
    boton(centro, "btn_eti", QStringLiteral("Etiquetas"), QStringLiteral("Activación del Módulo de Reportes-Etiquetas"));
    boton(centro, "bsSkinSpeedButton2", QStringLiteral("Caja"), cuadre);
    boton(centro, "bsSkinSpeedButton3", QStringLiteral("Novedades"), cuadre);
    boton(centro, "btn_cancelar", QStringLiteral("Salir"), QString());

    // The names skip a number: statusp_4 sits at index 3, so code using status_ must go by index.
    const char* paneles[] = {"statusp_0", "statusp_1", "statusp_2", "statusp_4"};
    for (int i = 0; i < 4; ++i) {
        status_[i] = etiqueta(this, paneles[i], QString());
        // The second panel has twice the stretch of the others and takes a double share of the
        // spare width.
        statusBar()->addWidget(status_[i], i == 1 ? 2 : 1);
    }
    status_[3]->setText(QStringLiteral("Seguridad:"));
    cpRed_ = boton(this, "CP_RED", QStringLiteral("RED"), QStringLiteral("Equipo funcionando en modo RED LOCAL"));
    cpNo_ = boton(this, "CP_NO", QStringLiteral("NO"), QStringLiteral("Copia de Seguridad automática Desactivada"));
    cpSi_ = boton(this, "CP_SI", QStringLiteral("SI"), QStringLiteral("Copia de Seguridad automática Activada"));
    for (QToolButton* cp : {cpRed_, cpNo_, cpSi_}) {
        statusBar()->addPermanentWidget(cp);
        cp->hide();
    }

    // Only the intervals are set here, 5 and 30 seconds; neither timer is started.
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(5000);
    timer2_ = new QTimer(this);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(30000);
}

void TfMenu::crearDisposicion()
{
    QWidget* centro = centralWidget();
    // Leaves room for the status bar so that both together are 553 high: a bar of 23 gives a
    // central area of 530.
    centro->setFixedSize(800, 553 - statusBar()->sizeHint().height());
    auto* raiz = new QHBoxLayout(centro);

    auto* secciones = new QVBoxLayout;
    for (QPushButton* b : btn_) secciones->addWidget(b);
    raiz->addLayout(secciones);

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(empresa_);
    auto* rejilla = new QGridLayout;
    // Fills row by row, two to a row: n = 0 goes to row 0, column 0 and n = 5 to row 2, column 1.
    for (int n = 0; n < kSubBotones; ++n) rejilla->addWidget(sbtn_[n], n / 2, n % 2);
    // Lies over the same four rows and two columns as the sub-buttons; aplicarSubBotones decides
    // what is visible.
    rejilla->addWidget(torre_, 0, 0, 4, 2);
    derecha->addLayout(rejilla);
    derecha->addWidget(informacion_);
    derecha->addWidget(caja_);
    derecha->addStretch();
    auto* fila = new QHBoxLayout;
    fila->addWidget(panelNo_);
    fila->addWidget(sol_);
    fila->addWidget(sol1_);
    derecha->addLayout(fila);
    auto* botones = new QHBoxLayout;
    for (const char* n : {"btn_eti", "bsSkinSpeedButton2", "bsSkinSpeedButton3", "btn_cancelar"})
        botones->addWidget(centro->findChild<QToolButton*>(QLatin1String(n)));
    botones->addWidget(centro->findChild<QLabel*>(QStringLiteral("Label1")));
    derecha->addLayout(botones);
    raiz->addLayout(derecha, 1);
}

void TfMenu::conectar()
{
    // One handler serves all these sections, with n captured by value so that each button keeps
    // its own number. The drawer and work date buttons bypass BTN_1Click, so pressing them does
    // not select a section through it.
    for (int n = 1; n <= kSeccionInformacion; ++n)
        connect(btn_[n - 1], &QPushButton::clicked, this, [this, n] { BTN_1Click(n); });
    connect(btn_[kSeccionCajon - 1], &QPushButton::clicked, this, [this] { BTN_11Click(); });
    connect(btn_[kSeccionFecha - 1], &QPushButton::clicked, this, [this] { BTN_12Click(); });
    for (int n = 1; n <= kSubBotones; ++n) connect(sbtn_[n - 1], &QPushButton::clicked, this, [this, n] { SBTN_Click(n); });
    auto pulsar = [this](const char* nombre, auto handler) {
        auto* b = centralWidget()->findChild<QToolButton*>(QLatin1String(nombre));
        connect(b, &QToolButton::clicked, this, handler);
    };
    pulsar("btn_eti", [this] { btn_etiClick(); });
    pulsar("bsSkinSpeedButton2", [this] { BTN_CAJAClick(); });
    pulsar("bsSkinSpeedButton3", [this] { BTN_NOVEDADESClick(); });
    pulsar("btn_cancelar", [this] { close(); });
    for (QToolButton* cp : {cpRed_, cpNo_, cpSi_}) connect(cp, &QToolButton::clicked, this, [this] { CP_SIClick(); });
    connect(timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(timer2_, &QTimer::timeout, this, [this] { Timer2Timer(); });
}

void TfMenu::Mostrar()
{
    constexpr QSize k800x600(800, 600);
    if (!PantallaCompleta) {
        showNormal();
        return;
    }
    const QRect area = platform::qt::AreaCentrada(k800x600);
    // Real full screen is used when the screen is exactly 800x600 or no area of that size came
    // back. On a 1920x1080 screen with an 800x600 area both tests fail, and the frameless window
    // below is used.
    if (area.size() != k800x600 || screen()->size() == k800x600) {
        resize(k800x600);
        showFullScreen();
        return;
    }
    // "Activar resolución 800*600" on a larger screen: the program keeps to an 800x600 area
    // in the middle of it, as on a till of that size (the start-up bounded every window to
    // it). The main window fills the area without a frame.
    setWindowFlag(Qt::FramelessWindowHint);
    // Changing a window flag hides a window that was already shown, so show() has to follow; the
    // geometry is set first so that it appears in place.
    setGeometry(area);
    show();
}

void TfMenu::BTN_1Click(int seccion)
{
    Seccion = seccion;
    BTN_ENTRA(seccion);
    // The focus moves only after BTN_ENTRA, which checks whether the section button still has it;
    // moved earlier, the text colour would come out navy instead of red.
    if (seccion <= 9) subBoton(1)->setFocus();
    if (seccion == kSeccionInformacion) InformacionClick();
}

// The window's text colour is red while the section's own button has the focus and navy otherwise.
void TfMenu::BTN_ENTRA(int seccion)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, focusWidget() == seccionBoton(seccion) ? Qt::red : QColor(0, 0, 128));
    setPalette(pal);
    aplicarSubBotones(seccion);
}

void TfMenu::aplicarSubBotones(int seccion)
{
    torre_->setVisible(MuestraTorre(seccion));
    // The window passes itself as the menu state, so the look of the buttons can depend on the
    // current settings as well as on the section.
    const auto aspecto = AspectoSubBotones(seccion, *this);
    for (int n = 1; n <= kSubBotones; ++n) {
        const AspectoBoton& a = aspecto[n - 1];
        // An entry without a caption keeps the button's previous text; visibility is set in either
        // case.
        if (a.caption) subBoton(n)->setText(QString::fromStdString(*a.caption));
        subBoton(n)->setVisible(a.visible);
    }
}

// After a form opened from here closes the sub-buttons show the current section again, so
// what they say is what they open.
void TfMenu::FormActivate() { aplicarSubBotones(Seccion); }

void TfMenu::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // This event comes both when the window gains and when it loses activation; the second test
    // keeps only the gain.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TfMenu::InformacionClick() { informacion_->show(); }
void TfMenu::Image2Click() { informacion_->hide(); }

// The panel is shown first because a hidden control cannot take the focus. The focus then goes to
// the first child that accepts it and is not hidden within the panel; if there is none, it stays
// where it was.
void TfMenu::BTN_CAJAClick()
{
    caja_->show();
    for (QWidget* w : caja_->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(caja_)) {
            w->setFocus();
            break;
        }
}

}  // namespace shell
