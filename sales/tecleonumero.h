#pragma once
// What a character typed into one of the sale screen's number boxes does: typed as it is,
// dropped, typed as the decimal comma, or dropped aloud. The rule the boxes' key filters
// read; keys that type nothing (moves, function keys, Ctrl held) never reach it.
#include <QChar>

namespace sales {

enum class Tecleo { Escribe, Descarta, Coma, Rechazo };

// A whole number (the operator, the whole sale's discount): digits, and "-" with `signo`.
Tecleo TecleoEntero(QChar c, bool signo);

// A number with `decimales` (a price, a line's discount, a quantity under the decimal
// quantities setting): digits, "-" and the comma, a point typed as the comma. Without them
// (a quantity in whole units): digits and "-", and a point or comma is refused aloud, as
// dropped silently "1.5" would sell 15.
Tecleo TecleoNumero(QChar c, bool decimales);

}  // namespace sales
