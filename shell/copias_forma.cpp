/*
 * Gives the manual backup and restore forms their shared window and run state. A derived
 * constructor calls crearControles first, because colocarControles and conectarControles use the
 * widgets it makes. A click or Enter passes through pulsarInicio to the derived ejecutar, which
 * brackets its work with empezar and terminar and hands progreso() to the archive code. Events are
 * processed while that work goes on, so the cancel button answers, and enCurso_ keeps those same
 * events from starting a second run or closing the form.
 */
#include "shell/copias_forma.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/core/exceptions.h"
#include "shell/copias_soportes.h"

namespace shell::forms {

TCopiaForma::TCopiaForma(TMenuState& state, QWidget* parent) : TFormBase(parent), state_(state) {}

namespace {
// With autoDefault on, a focused button would answer Enter with its own click; turning it off
// leaves the key to the form's keyPressEvent.
QPushButton* boton(QWidget* padre, const QString& nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}
}  // namespace

// The two unnamed parameters are the group titles, which colocarControles receives again and uses.
// The start button, the file label and the note take their object names from the derived form.
void TCopiaForma::crearControles(const QString& textoArticulos, const QString&, const QString& nombreInicio,
                                 const QString& textoInicio, const QString&, const QString& nombreArchivo,
                                 const QString& nombreNota, const QString& textoNota)
{
    S_arti = new QCheckBox(textoArticulos, this);
    S_arti->setObjectName(QStringLiteral("S_arti"));
    lista_ = CrearListaSoportes(this, state_);
    btnInicio_ = boton(this, nombreInicio, textoInicio);
    BtnCancel = boton(this, QStringLiteral("BtnCancel"), QStringLiteral("&Cancelar "));
    BtnCancel->hide();
    btnsalir = boton(this, QStringLiteral("btnsalir"), QStringLiteral("&Salir"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    lbArchivo_ = new QLabel(this);
    lbArchivo_->setObjectName(nombreArchivo);
    // Kept so that a derived showEvent can put the note back each time the form is shown.
    textoNota_ = textoNota;
    nota_ = new QLabel(textoNota, this);
    nota_->setObjectName(nombreNota);
    statusp_0 = new QLabel(this);
    statusp_0->setObjectName(QStringLiteral("statusp_0"));
}

void TCopiaForma::colocarControles(const QString& tituloLista, const QString& tituloProgreso)
{
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(S_arti);
    auto* grupoLista = new QGroupBox(tituloLista, this);
    (new QVBoxLayout(grupoLista))->addWidget(lista_);
    todo->addWidget(grupoLista);
    auto* grupoProgreso = new QGroupBox(tituloProgreso, this);
    auto* progreso = new QVBoxLayout(grupoProgreso);
    progreso->addWidget(ProgressBar1);
    progreso->addWidget(lbArchivo_);
    todo->addWidget(grupoProgreso);
    todo->addWidget(nota_);
    auto* botones = new QHBoxLayout;
    botones->addWidget(btnInicio_);
    botones->addWidget(BtnCancel);
    botones->addStretch();
    botones->addWidget(btnsalir);
    todo->addLayout(botones);
    todo->addWidget(statusp_0);
}

void TCopiaForma::conectarControles()
{
    connect(btnInicio_, &QPushButton::clicked, this, [this] { pulsarInicio(); });
    // The click only raises the flag. It gets delivered during a run because estado() and the
    // progress callbacks process events.
    connect(BtnCancel, &QPushButton::clicked, this, [this] { cancelar_ = true; });
    connect(btnsalir, &QPushButton::clicked, this, [this] { onLeave(); });
}

void TCopiaForma::pulsarInicio()
{
    if (enCurso_) return;  // a second run never starts inside the first
    // Nothing a run raises may leave the click that started it: the run ends as failed and
    // the form can be left again.
    try {
        ejecutar();
    } catch (...) {
        // Still true when the exception came between empezar and terminar. One raised before
        // empezar has left nothing to undo.
        if (enCurso_) {
            estado(QString());
            terminar();
        }
        platform::handleException(std::current_exception());
    }
}

void TCopiaForma::empezar(const QString& texto)
{
    // Set before estado() below, which processes pending events: a queued Enter or close must
    // already find the run marked.
    enCurso_ = true;
    // A flag left raised by an earlier run could cancel this one as it starts.
    cancelar_ = false;
    btnInicio_->setEnabled(false);
    ProgressBar1->setValue(0);
    BtnCancel->show();
    estado(texto);
}

// Must run before a derived form calls close(), since closeEvent refuses while enCurso_ is set.
// The gauge and the status line keep their last values, so the outcome stays readable.
void TCopiaForma::terminar()
{
    enCurso_ = false;
    lbArchivo_->clear();
    btnInicio_->setEnabled(true);
    BtnCancel->hide();
}

// Processing events paints the text before the long call that follows. It also delivers waiting
// clicks and keys, so the form's state must be consistent before calling this.
void TCopiaForma::estado(const QString& texto)
{
    statusp_0->setText(texto);
    QApplication::processEvents();
}

// The result points at cancelar_ and its callbacks capture this, so it must not outlive the form.
// Both callbacks move the same bar, with the percentage rounded: 49.6 shows as 50. QProgressBar
// ignores values outside its range of 0 to 100.
platform::qt::ZipProgreso TCopiaForma::progreso()
{
    platform::qt::ZipProgreso p;
    p.cancelar = &cancelar_;
    p.alArchivo = [this](const std::string& archivo, double porcentaje) {
        ProgressBar1->setValue(static_cast<int>(std::lround(porcentaje)));
        lbArchivo_->setText(QString::fromStdString(archivo));
        QApplication::processEvents();
    };
    p.alTotal = [this](double porcentaje) {
        ProgressBar1->setValue(static_cast<int>(std::lround(porcentaje)));
        QApplication::processEvents();
    };
    return p;
}

void TCopiaForma::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        // Called directly and not through the button, so disabling the button would not stop
        // Enter; the enCurso_ test in pulsarInicio does.
        pulsarInicio();
        return;
    }
    TFormBase::keyPressEvent(e);
}

void TCopiaForma::onLeave()
{
    if (!enCurso_) close();
}

// The window's own close button does not pass through onLeave, so the test is repeated here.
void TCopiaForma::closeEvent(QCloseEvent* e)
{
    if (enCurso_) {
        e->ignore();
        return;
    }
    TFormBase::closeEvent(e);
}

}  // namespace shell::forms
