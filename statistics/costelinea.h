#pragma once
// What a sale line's units at its unit cost come to, in the summaries that add costs per
// family or per article. A line's CANTIDAD has two decimals and its unit cost (COSTO or
// COSTON) three, so their product is exact in hundred-thousandths. A work table's row
// holds its sum with the two decimals of its field: in the restocking summary each line's
// product is added to the stored sum and the result rounded to cents (half away from zero),
// as a post per line leaves it; the family summary sums the products exactly and rounds once. A running total adds the
// product rounded half to even to four decimals.
#include <cstdint>

#include "platform/core/money.h"
#include "platform/core/redondeo.h"

namespace statistics {

// Units of a line in cents (CANTIDAD and the amounts carry two decimals).
using platform::Centimos;
// CANTIDAD x unit cost in hundred-thousandths.
std::int64_t CosteLinea(double cantidad, double costeUnidad);
// The stored sum in cents after a post added `coste` (hundred-thousandths) to it.
std::int64_t SumarCoste(std::int64_t centimos, std::int64_t coste);
// The product as the fixed-point running total takes it.
platform::Money CosteMoney(std::int64_t coste);

}  // namespace statistics
