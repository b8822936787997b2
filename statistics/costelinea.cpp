/*
 * Integer arithmetic in hundred-thousandths prices a line and rounds it for a stored sum or a
 * running total.
 */
#include "statistics/costelinea.h"

#include <cmath>

#include "platform/core/redondeo.h"

namespace statistics {

std::int64_t CosteLinea(double cantidad, double costeUnidad)
{
    return Centimos(cantidad) * std::llround(costeUnidad * 1000.0);
}

std::int64_t SumarCoste(std::int64_t centimos, std::int64_t coste)
{
    return platform::CocienteRedondeado(centimos * 1000 + coste, 1000);  // hundred-thousandths to cents
}

platform::Money CosteMoney(std::int64_t coste)
{
    // Hundred-thousandths to ten-thousandths, half to even.
    std::int64_t q = coste / 10, r = coste % 10;
    // Division truncates toward zero: -25 gives q -2 and r -5, shifted to -3 and 5, and the tie
    // goes to -2.
    if (r < 0) {
        r += 10;
        --q;
    }
    if (r > 5 || (r == 5 && (q % 2 != 0))) ++q;
    return platform::Money::fromRaw(q);
}

}  // namespace statistics
