/*
 * Lets the user choose one of two sales listings and opens it through the form registry. The radio
 * buttons hold the choice, Eleccion turns it into 0 or 1, and AceptarClick maps that to a form.
 * rellenar puts the chooser back on the first choice at construction, on each show and after a
 * listing returns.
 */
#include "shell/flventas.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/formregistry.h"

namespace shell::forms {

TF_L_VENTAS::TF_L_VENTAS(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("TF_L_VENTAS"));
    setWindowTitle(QStringLiteral("Consulta Impresa de Movimientos"));
    grupo_ = new QGroupBox(QStringLiteral(" Selección de Consulta"), this);
    grupo_->setObjectName(QStringLiteral("RadioGroup1"));
    auto* enGrupo = new QVBoxLayout(grupo_);
    // A reference to the array slot, so the new button is stored in opciones_. Sharing grupo_ as
    // parent makes the two exclusive.
    for (auto*& o : opciones_) {
        o = new QRadioButton(grupo_);
        enGrupo->addWidget(o);
    }
    aceptar_ = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar_->setObjectName(QStringLiteral("btn_aceptar"));
    aceptar_->setToolTip(QStringLiteral("Procedemos al módulo de Estadisticas seleccionado"));
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar_->setObjectName(QStringLiteral("btn_cancelar"));
    cancelar_->setToolTip(QStringLiteral("Abandonar el Módulo actual y volver al Menú principal"));
    // Neither button claims Enter as a dialog default; keyPressEvent gives it one meaning, opening
    // the chosen listing.
    for (QPushButton* b : {aceptar_, cancelar_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(grupo_);
    auto* botones = new QHBoxLayout;
    botones->addWidget(aceptar_);
    botones->addWidget(cancelar_);
    todo->addLayout(botones);
    connect(aceptar_, &QPushButton::clicked, this, [this] { AceptarClick(); });
    connect(cancelar_, &QPushButton::clicked, this, [this] { close(); });
    rellenar();
}

void TF_L_VENTAS::rellenar()
{
    opciones_[0]->setText(QStringLiteral("Listado : Ventas- Facturas Simplificadas"));
    opciones_[1]->setText(QStringLiteral("Listado : Ventas- Albaranes"));
    // Checking the first also unchecks the second.
    opciones_[0]->setChecked(true);
}

int TF_L_VENTAS::Eleccion() const { return opciones_[1]->isChecked() ? 1 : 0; }

void TF_L_VENTAS::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    rellenar();
}

void TF_L_VENTAS::AceptarClick()
{
    // Read before the form opens, because rellenar below resets the choice.
    const bool credito = Eleccion() == 1;
    OpenForm(extra::kSeccion, credito ? extra::kListadoCredito : extra::kListadoContado,
             credito ? "Listado : Ventas- Albaranes" : "Listado : Ventas- Facturas Simplificadas");
    // Back from the listing: the chooser is active again on its first choice.
    rellenar();
    activateWindow();
}

void TF_L_VENTAS::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        AceptarClick();
        return;
    }
    TFormBase::keyPressEvent(e);
}

}  // namespace shell::forms
