#include "masters/botones.h"

#include <QPushButton>

namespace masters::forms {

QPushButton* BotonTecla(QWidget* parent, const char* name, const QString& caption, bool sinFoco)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    if (sinFoco) b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

void BotonJuntoACaja(QPushButton* boton, const QWidget* caja)
{
    // The application's padding and least height for buttons are for the key panels.
    boton->setStyleSheet(QStringLiteral("QPushButton { min-height: 0px; padding: 0px 3px; }"));
    boton->setFixedSize(boton->fontMetrics().horizontalAdvance(boton->text()) + 12, caja->sizeHint().height());
}

}  // namespace masters::forms
