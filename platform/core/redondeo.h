#pragma once
// The program's one rounding of money to a number of decimals: half away from zero on the
// value's decimal digits (896.585 -> 896.59, -0.005 -> -0.01), never on the binary double
// that happens to hold it. A double counts as the decimal its shortest text spells (the text
// that reads back as the same double), so 1.005 and 2.675 round up as they are written.
// Sums, products and quotients of amounts are taken exactly before they are rounded: an
// amount is never rounded from the result of double arithmetic.
//
// Kept apart from it, where the program's rules ask for them: the fixed-point running totals
// (ten-thousandths, half to even at each addition, platform/core/money.h) and the roundings
// to a whole number half to even that a rule names (margins, pesetas, quantities).
#include <cstdint>

#include "platform/core/money.h"

namespace platform {

// `m` rounded to `decimales` (0 to 4), still in ten-thousandths.
Money Redondear(Money m, int decimales);
// `m` in whole cents.
std::int64_t Centimos(Money m);
// num / den to a whole number (den not 0). Exact, so a mean price that is a half cent
// rounds away from zero however its parts were kept.
std::int64_t CocienteRedondeado(std::int64_t num, std::int64_t den);
// The same for products too wide for 64 bits (a price in thousandths by a quantity in
// hundredths).
__int128 CocienteRedondeado(__int128 num, __int128 den);

// `valor` rounded to `decimales` (0 or more); not finite values come back as they are.
double Redondear(double valor, int decimales);
// `valor` in whole cents (0 for a value that is not finite).
std::int64_t Centimos(double valor);
double AlCentimo(double valor);
// The exact product of two amounts (a price and a quantity), rounded to `decimales`.
double ProductoRedondeado(double a, double b, int decimales);
// The same product not rounded: the double whose shortest text is the exact product, for a
// field to round as it stores it.
double ProductoExacto(double a, double b);

}  // namespace platform
