#include "datamodel/cedit.h"

#include <QPalette>

namespace datamodel::forms {

QColor colorFromTColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

void FocusColours::LoadColours(TColor conFoco, TColor sinFoco)
{
    if (conFoco != clWhite) Con_foco = conFoco;
    if (sinFoco != clLightYellow) Sin_foco = sinFoco;
}

void FocusColours::applyFocusColour(QLineEdit* box, bool focused)
{
    const TColor c = box->isReadOnly() ? clSilver : (focused ? Con_foco : Sin_foco);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colorFromTColor(c));
    box->setPalette(p);
    box->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(colorFromTColor(c).name()));
}

TCEdit::TCEdit(QWidget* parent) : QLineEdit(parent) {}

void TCEdit::focusInEvent(QFocusEvent* e)
{
    applyFocusColour(this, true);
    QLineEdit::focusInEvent(e);
    emit enter();
}

void TCEdit::focusOutEvent(QFocusEvent* e)
{
    applyFocusColour(this, false);
    QLineEdit::focusOutEvent(e);
    emit exit();
}

}  // namespace datamodel::forms
