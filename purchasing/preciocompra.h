#pragma once
// The arithmetic of a goods-receipt line, in the program's fixed point: the margin shown
// for a line, and the cost after a discount. The forms call these; nothing here touches a
// table.
#include <optional>
#include <string>

#include "platform/core/money.h"

namespace purchasing {

// The whole-number margin of a sale price over its cost: (venta - costo) x 100 / costo,
// halves to the even number; 0 when the cost is 0.
long long MargenLinea(platform::Money costo, platform::Money venta);

// The cost less a discount percent: costo - costo x dto / 100.
platform::Money ConDescuento(platform::Money costo, platform::Money dto);

// A percent typed in a box ("10", "-2,5"; "" is 0): none when the text is not a number.
std::optional<platform::Money> LeerPorcentaje(const std::string& texto);
// A margin typed in its box: a whole number ("" is 0); none otherwise.
std::optional<long long> LeerMargen(const std::string& texto);

}  // namespace purchasing
