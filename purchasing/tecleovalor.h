#pragma once
// The VALOR box of a goods-receipt line holds "S" or "N": the line's costs and prices typed
// next, or the line passed as its article filled it. What a key does in the box, before the
// box or the form's keys see it. Going on from it, a key would reach the costs of the next
// line, which send it back to its reference: the keys that pass the line stop here.
#include <QString>
#include <Qt>

namespace purchasing {

enum class TeclaValor {
    Sigue,   // the box's and the form's own (Esc, a function key, Backspace)
    Parada,  // taken and dropped: the moves to another line, Ctrl+Del, any other character
    Marca,   // "S" or "N", either case: the box holds it in upper case
    Pasa,    // Enter, or Tab alone, with "N" in the box: on to the next line's quantity
};

// The key `tecla` with `mods` held, typing `texto`, over the box holding `valor`.
TeclaValor TecleoValor(int tecla, Qt::KeyboardModifiers mods, const QString& texto, const QString& valor);

}  // namespace purchasing
