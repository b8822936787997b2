#include "datamodel/cedit.h"

#include <QPalette>

namespace datamodel::forms {

QColor colorFromTColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

void FocusColours::LoadColours(TColor conFoco, TColor sinFoco)
{
    if (conFoco != clWhite) Con_foco = conFoco;
    if (sinFoco != clLightYellow) Sin_foco = sinFoco;
}

QString FocusColours::hoja() const
{
    const QString sin = colorFromTColor(Sin_foco).name();
    const QString con = colorFromTColor(Con_foco).name();
    const QString plata = colorFromTColor(clSilver).name();
    const QString texto = texto_.isValid() ? QStringLiteral(" color: %1;").arg(texto_.name()) : QString();
    // A plain border of the sheet's own: the style's rounded, smoothed frame costs more to
    // draw than the rest of the box, and a till redraws its boxes at every scan. A
    // read-only box is silver whatever its focus.
    return QStringLiteral(
               "QLineEdit { background: %1;%2 border: 1px solid #8c8c8c; padding: 1px; } "
               "QLineEdit:focus { background: %3; border-color: #3c78c8; } "
               "QLineEdit:read-only { background: %4; }")
        .arg(sin, texto, con, plata);
}

void FocusColours::applyFocusColour(bool focused)
{
    const bool readOnly = box_->isReadOnly();
    const QString h = hoja();
    if (box_->styleSheet() != h) box_->setStyleSheet(h);
    // The palette follows too, for whatever reads the box's colour rather than drawing it.
    const QColor fondo = colorFromTColor(readOnly ? clSilver : (focused ? Con_foco : Sin_foco));
    if (box_->palette().color(QPalette::Base) != fondo) {
        QPalette p = box_->palette();
        p.setColor(QPalette::Base, fondo);
        box_->setPalette(p);
    }
}

void FocusColours::AplicarColores() { applyFocusColour(box_->hasFocus()); }

void FocusColours::SetColorTexto(const QColor& color)
{
    if (color == texto_) return;
    texto_ = color;
    box_->setStyleSheet(hoja());
}

TCEdit::TCEdit(QWidget* parent) : QLineEdit(parent), FocusColours(this) {}

void TCEdit::focusInEvent(QFocusEvent* e)
{
    applyFocusColour(true);
    QLineEdit::focusInEvent(e);
    emit enter();
}

void TCEdit::focusOutEvent(QFocusEvent* e)
{
    applyFocusColour(false);
    QLineEdit::focusOutEvent(e);
    emit exit();
}

}  // namespace datamodel::forms
