/*
 * Runs the year's closing from its own button and shows its progress. Btn_aceptarClick hands
 * CerrarEjercicio two callbacks that drive the bar, reports a failure as a lock error, and closes
 * the form either way. closeEvent then releases the articles through CerrarArticulosCierre, and
 * cerrada_ keeps that to the first close and blocks later clicks.
 */
#include "shell/fcierre.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/messagebox.h"
#include "shell/botonesforma.h"
#include "shell/cierreanual.h"

namespace shell::forms {

QString TF_Cierre::ErrorBloqueoText()
{
    return QStringLiteral(
        "Error de Bloqueo:\rLos ficheros no se pueden abrir en modo exclusivo.\rAlgún usuario esta trabajando con la "
        "aplicación.");
}

TF_Cierre::TF_Cierre(TMenuState& state, QWidget* parent) : TFormBase(parent), state_(state)
{
    setObjectName(QStringLiteral("TF_Cierre"));
    setWindowTitle(QStringLiteral(" Cierre del Ejercicio Actual"));
    // Controls are created before they are placed and connected, since both later steps use their
    // pointers.
    crearControles();
    colocarControles();
    conectarControles();
}

void TF_Cierre::crearControles()
{
    panel_a = new QWidget(this);
    panel_a->setObjectName(QStringLiteral("panel_a"));
    // Hidden until the closing starts, bar included.
    panel_a->setVisible(false);
    grealizado = new QProgressBar(panel_a);
    grealizado->setObjectName(QStringLiteral("grealizado"));
    grealizado->setRange(0, 100);
    grealizado->setValue(0);
    btn_aceptar = new QPushButton(QStringLiteral("&Cerrar Año"), this);
    btn_aceptar->setObjectName(QStringLiteral("btn_aceptar"));
    // An auto-default button takes Enter as a click; with this off, Enter is left to
    // keyPressEvent.
    btn_aceptar->setAutoDefault(false);
    btn_cancelar = new QPushButton(QStringLiteral("&Salir"), this);
    btn_cancelar->setObjectName(QStringLiteral("btn_cancelar"));
    btn_cancelar->setAutoDefault(false);
}

void TF_Cierre::colocarControles()
{
    auto* todo = new QVBoxLayout(this);
    auto* texto = new QLabel(QStringLiteral("El cierre del ejercicio pasa las existencias actuales de cada artículo a "
                                            "su stock inicial.\nNingún otro terminal debe estar trabajando con la "
                                            "aplicación."),
                             this);
    texto->setWordWrap(true);
    todo->addWidget(texto);
    auto* panel = new QVBoxLayout(panel_a);
    panel->addWidget(grealizado);
    todo->addWidget(panel_a);
    todo->addLayout(FilaAceptarCancelar(btn_aceptar, btn_cancelar));
}

void TF_Cierre::conectarControles()
{
    connect(btn_aceptar, &QPushButton::clicked, this, [this] { Btn_aceptarClick(); });
    connect(btn_cancelar, &QPushButton::clicked, this, [this] { close(); });
}

void TF_Cierre::Btn_aceptarClick()
{
    if (cerrada_) return;
    panel_a->setVisible(true);
    // With no articles the maximum becomes 1, because a Qt bar with range 0 to 0 shows a busy
    // animation instead of a value.
    const AvanceCierre avance{[this](int maximo) { grealizado->setMaximum(maximo > 0 ? maximo : 1); },
                              [this](int hechos) {
                                  grealizado->setValue(hechos);
                                  // Painted at once, as the closing runs inside this click and the
                                  // event loop may not get a turn before it ends.
                                  grealizado->repaint();
                              }};
    if (!CerrarEjercicio(avance)) {
        platform::qt::MD()->MessageDlg(ErrorBloqueoText(), platform::qt::mtError, platform::qt::mbOK);
        // close() below reaches the same call through closeEvent, so CerrarArticulosCierre must
        // bear being run twice.
        CerrarArticulosCierre();
    }
    close();
}

void TF_Cierre::keyPressEvent(QKeyEvent* e)
{
    // Covers both the main Enter and the keypad's; other keys go on to the base form.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();  // the closing starts only from its button
        return;
    }
    TFormBase::keyPressEvent(e);
}

void TF_Cierre::closeEvent(QCloseEvent* e)
{
    if (!cerrada_) {
        // Set before the release, so a further close event skips it.
        cerrada_ = true;
        CerrarArticulosCierre();
    }
    TFormBase::closeEvent(e);
}

}  // namespace shell::forms
