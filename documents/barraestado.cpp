/*
 * Builds the status labels and the hidden record label of a form and returns pointers to them; the
 * labels get the form as parent, so Qt deletes them with it.
 */
#include "documents/barraestado.h"

#include <QHBoxLayout>
#include <QLabel>

#include "datamodel/recnolbl.h"

namespace documents::forms {

BarraEstado CrearBarraEstado(QWidget* form, platform::DataSource* source)
{
    BarraEstado b{};
    b.izquierda = new QLabel(form);
    b.izquierda->setObjectName(QStringLiteral("StatusIzquierda"));
    b.derecha = new QLabel(form);
    b.derecha->setObjectName(QStringLiteral("StatusDerecha"));
    b.posicion = new datamodel::forms::TRecNoLabel(form);
    b.posicion->setObjectName(QStringLiteral("RecNoLabel"));
    b.posicion->SetFormatStr(QStringLiteral("%d : %d"));
    b.posicion->SetDataSource(source);
    b.posicion->hide();
    // Has no parent until the caller adds it to the form's layout.
    b.fila = new QHBoxLayout;
    b.fila->addWidget(b.izquierda, 1);
    b.fila->addWidget(b.derecha, 1);
    return b;
}

}  // namespace documents::forms
