/*
 * Common window of the data tools: an explanation, a grid of articles, a progress label and the
 * start and exit buttons. The first show opens the tables once, and alAbrir then lets the derived
 * form add its own setup. A derived form does its work in Btn_aceptarClick, calling empezar before
 * it and terminar after it. Forms with two alternative operations add their boxes with
 * crearCasillas.
 */
#include "shell/fherramienta.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"
#include "shell/botonesforma.h"

namespace shell::forms {

namespace {
constexpr int kAnchoExplicacion = 520;
}  // namespace

TFHerramienta::TFHerramienta(TMenuState& state, QWidget* parent, const char* nombre, const QString& titulo,
                             const QString& explicacion, bool referencias, const char* ficheroReferencias)
    : TFormBase(parent), state_(state), referencias_(referencias), ficheroReferencias_(ficheroReferencias)
{
    setObjectName(QString::fromLatin1(nombre));
    setWindowTitle(titulo);
    crearControles(explicacion);
    colocarControles();
    conectarControles();
}

void TFHerramienta::crearControles(const QString& explicacion)
{
    label_ = new QLabel(explicacion, this);
    label_->setWordWrap(true);
    // The explanation wraps at a fixed width and keeps the height of all its lines: the
    // window takes its size from it (a wrapped text alone would leave it a strip wide).
    label_->setMinimumWidth(kAnchoExplicacion);
    label_->setMinimumHeight(label_->heightForWidth(kAnchoExplicacion));
    pn_proceso = new QLabel(QStringLiteral("Procesando..."), this);
    pn_proceso->setObjectName(QStringLiteral("pn_proceso"));
    pn_proceso->setVisible(false);
    dbg_tabla = new platform::qt::TDBGrid(this);
    dbg_tabla->setObjectName(QStringLiteral("bsSkinDBGrid1"));
    dbg_tabla->SetDataSource(&fuente_);
    btn_aceptar = new QPushButton(QStringLiteral("&Comenzar"), this);
    btn_aceptar->setObjectName(QStringLiteral("btn_aceptar"));
    btn_cancelar = new QPushButton(QStringLiteral("&Salir"), this);
    btn_cancelar->setObjectName(QStringLiteral("btn_cancelar"));
}

void TFHerramienta::colocarControles()
{
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(label_);
    todo->addWidget(dbg_tabla);
    todo->addWidget(pn_proceso);
    todo->addLayout(FilaAceptarCancelar(btn_aceptar, btn_cancelar));
}

void TFHerramienta::conectarControles()
{
    // The call is made through the virtual method at click time, so the derived form's version
    // runs.
    connect(btn_aceptar, &QPushButton::clicked, this, [this] { Btn_aceptarClick(); });
    connect(btn_cancelar, &QPushButton::clicked, this, [this] { close(); });
}

// Adds two boxes that exclude each other, the first one checked. It needs the layout from
// colocarControles, where index 0 is the explanation, so the boxes land between it and the grid.
void TFHerramienta::crearCasillas(const QString& primera, const QString& segunda)
{
    casillaPrimera = new QCheckBox(primera, this);
    casillaPrimera->setObjectName(QStringLiteral("bsSkinCheckRadioBox1"));
    casillaPrimera->setChecked(true);
    casillaSegunda = new QCheckBox(segunda, this);
    casillaSegunda->setObjectName(QStringLiteral("bsSkinCheckRadioBox2"));
    auto* todo = static_cast<QVBoxLayout*>(layout());
    todo->insertWidget(1, casillaPrimera);
    todo->insertWidget(2, casillaSegunda);
    // Unchecking the other box fires its toggled signal with false, which does nothing, so the two
    // handlers do not call each other endlessly. Both boxes can still end up unchecked.
    connect(casillaPrimera, &QCheckBox::toggled, this, [this](bool on) {
        if (on) casillaSegunda->setChecked(false);
    });
    connect(casillaSegunda, &QCheckBox::toggled, this, [this](bool on) {
        if (on) casillaPrimera->setChecked(false);
    });
}

void TFHerramienta::mostrar(engine::TDvDbf& tabla)
{
    fuente_.SetDataSet(&tabla);
    dbg_tabla->SetColumns({{.fieldName = "CODIGO", .title = QStringLiteral("Código")},
                           {.fieldName = "DESCRIPCIO", .title = QStringLiteral("Descripción")}});
}

void TFHerramienta::empezar()
{
    pn_proceso->setVisible(true);
    // Paints the label at once, without waiting for the event loop, which does not run while the
    // work holds this thread.
    pn_proceso->repaint();
    // The hidden button also makes enterArranca false, so Enter cannot start a second run.
    // terminar does not show it again.
    btn_aceptar->setVisible(false);
}

void TFHerramienta::terminar() { pn_proceso->setVisible(false); }

void TFHerramienta::error(const QString& texto)
{
    platform::qt::MD()->MessageDlg(texto, platform::qt::mtError, platform::qt::mbOK);
}

// Requires crearCasillas to have run. Both boxes may be unchecked, and then the user is told and
// the result is false.
bool TFHerramienta::casillaElegida() const
{
    if (casillaPrimera->isChecked() || casillaSegunda->isChecked()) return true;
    error(QStringLiteral("Se ha producido un Error :\rDebe seleccionar la operación a realizar."));
    return false;
}

void TFHerramienta::informar(const QString& texto) { platform::qt::MD()->Inform(texto); }

void TFHerramienta::abrir()
{
    if (intentado_) return;
    // Set before opening, so a failed attempt is not repeated when the window is shown again.
    intentado_ = true;
    abiertas_ = tablas_.Abrir(state_, referencias_, ficheroReferencias_);
    if (abiertas_) {
        mostrar(tablas_.TB_ARTICULOS);
        alAbrir();
    } else {
        error(QString::fromUtf8(ErrorFicherosText()));
    }
}

void TFHerramienta::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    abrir();
}

bool TFHerramienta::enterArranca() const { return btn_aceptar->isVisible(); }

// Enter is consumed even when the start button is hidden, so the base form does not get it. Other
// keys do go on to the base form.
void TFHerramienta::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        if (enterArranca()) Btn_aceptarClick();
        return;
    }
    TFormBase::keyPressEvent(e);
}

}  // namespace shell::forms
