#pragma once
// Whether a focus change runs a sale box's enter and leave acts. A window coming back in front
// (its activation, a popup closing) hands the focus back without the cashier moving it.
#include <QtCore/qnamespace.h>

namespace sales {

// Entering a box: always when the cashier moves there. When the window comes back, not inside
// a handler (a message box of its own closing: the handler places the focus itself), nor on the
// box that had the focus already (`yaEntrada`).
bool EntraEnCaja(Qt::FocusReason razon, bool enManejador, bool yaEntrada);

// Leaving the box last entered (`entrada`); another window in front only takes the focus for a
// while, and the box is not left.
bool SaleDeCaja(Qt::FocusReason razon, bool entrada);

}  // namespace sales
