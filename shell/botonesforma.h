#pragma once
// The foot of the shell's small forms: the accept button at the left, the cancel (or close)
// button at the right, and Enter anywhere in the form pressing the accept button.
#include <functional>

class QHBoxLayout;
class QKeyEvent;
class QPushButton;

namespace shell {

// The row of the two buttons, with the space between them.
QHBoxLayout* FilaAceptarCancelar(QPushButton* aceptar, QPushButton* cancelar);
// Return and Enter run `aceptar` and are taken (true); any other key is left to the form.
bool EnterAcepta(QKeyEvent* e, const std::function<void()>& aceptar);

}  // namespace shell
