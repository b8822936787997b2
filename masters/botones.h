#pragma once
// The buttons of the master forms' key panels: named for the key they stand for, and never
// the dialog's default button, so Enter keeps moving between the boxes.
#include <QString>

class QPushButton;
class QWidget;

namespace masters::forms {

// `sinFoco`: the button is reached by its key or the mouse only, never by Tab.
QPushButton* BotonTecla(QWidget* parent, const char* name, const QString& caption, bool sinFoco = false);

// A small button beside a box ("...", "#"): as tall as `caja` and as wide as its caption, so
// it adds no height to the box's row.
void BotonJuntoACaja(QPushButton* boton, const QWidget* caja);

}  // namespace masters::forms
