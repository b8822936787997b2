/*
 * Offers five data tools as radio buttons and opens the chosen one as a modal window. The button
 * ids, given in list order, are what links a text to its case in btn_aceptarClick, which also
 * applies the access rule. Enter and the accept button lead to that same method, and the chooser
 * closes once the tool returns.
 */
#include "shell/fdesastre_menu.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/abrirmodal.h"
#include "shell/botonesforma.h"
#include "shell/fborrado.h"
#include "shell/fborradoa.h"
#include "shell/fborradob.h"
#include "shell/fdesastre.h"
#include "shell/frevision.h"

namespace shell::forms {

TF_M_Desastre::TF_M_Desastre(TMenuState& state, QWidget* parent) : TFormBase(parent), state_(state)
{
    setObjectName(QStringLiteral("TF_M_Desastre"));
    setWindowTitle(QStringLiteral("Verificación de Datos"));
    crearControles();
    colocarControles();
    conectarControles();
}

void TF_M_Desastre::crearControles()
{
    seleccion = new QButtonGroup(this);
    seleccion->setObjectName(QStringLiteral("seleccion"));
    const QString items[] = {QStringLiteral("Sincronizar Artículos"), QStringLiteral("Sincronizar Movimientos"),
                             QStringLiteral("Borrar Stock  Actual"), QStringLiteral("Borrado de Artículos"),
                             QStringLiteral("Pasar Descripción de Artículos a Mayusculas")};
    // The id is the place in the list, from 0 to 4. Inserting or moving a text shifts the ids, so
    // the switch and the access test in btn_aceptarClick must change with it.
    int i = 0;
    for (const QString& texto : items) {
        auto* r = new QRadioButton(texto, this);
        r->setObjectName(QStringLiteral("seleccion_%1").arg(i));
        seleccion->addButton(r, i++);
    }
    seleccion->button(0)->setChecked(true);
    btn_aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btn_aceptar->setObjectName(QStringLiteral("btn_aceptar"));
    btn_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btn_cancelar->setObjectName(QStringLiteral("btn_cancelar"));
}

void TF_M_Desastre::colocarControles()
{
    auto* todo = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(this);
    auto* lista = new QVBoxLayout(grupo);
    for (QAbstractButton* b : seleccion->buttons()) lista->addWidget(b);
    todo->addWidget(grupo);
    todo->addLayout(FilaAceptarCancelar(btn_aceptar, btn_cancelar));
}

void TF_M_Desastre::conectarControles()
{
    connect(btn_aceptar, &QPushButton::clicked, this, [this] { btn_aceptarClick(); });
    connect(btn_cancelar, &QPushButton::clicked, this, [this] { close(); });
}

void TF_M_Desastre::btn_aceptarClick()
{
    const int elegido = seleccion->checkedId();
    // Ids 1 to 3 need both conditions to be refused: a restricted login at level 0 gets through,
    // one at level 1 does not. The chooser stays open after a refusal, and ids 0 and 4 are not
    // checked.
    if (elegido >= 1 && elegido <= 3 && state_.Restringido && state_.NivelSeguridad > 0) return;
    switch (elegido) {
    case 0: AbrirModal<TF_desastre>(state_, this); break;
    case 1: AbrirModal<TFrevision>(state_, this); break;
    case 2: AbrirModal<TF_Borrado>(state_, this); break;
    case 3: AbrirModal<TF_Borradoa>(state_, this); break;
    case 4: AbrirModal<TF_Borradob>(state_, this); break;
    default: return;
    }
    close();
}

void TF_M_Desastre::keyPressEvent(QKeyEvent* e)
{
    // A key that EnterAcepta does not take goes on to the base form.
    if (!EnterAcepta(e, [this] { btn_aceptarClick(); })) TFormBase::keyPressEvent(e);
}

}  // namespace shell::forms
