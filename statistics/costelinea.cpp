#include "statistics/costelinea.h"

#include <cmath>

namespace statistics {

std::int64_t Centimos(double valor) { return std::llround(valor * 100.0); }

std::int64_t CosteLinea(double cantidad, double costeUnidad)
{
    return Centimos(cantidad) * std::llround(costeUnidad * 1000.0);
}

std::int64_t SumarCoste(std::int64_t centimos, std::int64_t coste)
{
    const std::int64_t suma = centimos * 1000 + coste;  // hundred-thousandths
    const std::int64_t medio = suma < 0 ? -500 : 500;
    return (suma + medio) / 1000;  // division truncates towards zero: halves go away from it
}

platform::Money CosteMoney(std::int64_t coste)
{
    // Hundred-thousandths to ten-thousandths, half to even.
    std::int64_t q = coste / 10, r = coste % 10;
    if (r < 0) {
        r += 10;
        --q;
    }
    if (r > 5 || (r == 5 && (q % 2 != 0))) ++q;
    return platform::Money::fromRaw(q);
}

}  // namespace statistics
