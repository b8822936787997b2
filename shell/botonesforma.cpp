/*
 * Lays out a form's two foot buttons and maps both Enter keys to its accept action.
 */
#include "shell/botonesforma.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace shell {

QHBoxLayout* FilaAceptarCancelar(QPushButton* aceptar, QPushButton* cancelar)
{
    // Created without a parent: the caller must add it to the form's layout.
    auto* botones = new QHBoxLayout;
    botones->addWidget(aceptar);
    botones->addStretch();
    botones->addWidget(cancelar);
    return botones;
}

bool EnterAcepta(QKeyEvent* e, const std::function<void()>& aceptar)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    // An accepted key does not travel on to the parent widget.
    e->accept();
    aceptar();
    return true;
}

}  // namespace shell
