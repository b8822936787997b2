#pragma once
// A form's row of key buttons ("F2 Añadir", "F11 Imprimir", "Esc Salir"...), packed so that a
// long row stays on an 800x600 screen: little room round each caption and between buttons.
#include <initializer_list>
#include <vector>

class QHBoxLayout;
class QPushButton;

namespace platform::qt {

QHBoxLayout* FilaBotones(std::initializer_list<QPushButton*> botones);
QHBoxLayout* FilaBotones(const std::vector<QPushButton*>& botones);

}  // namespace platform::qt
