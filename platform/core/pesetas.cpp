#include "platform/core/pesetas.h"

namespace platform {

namespace {
// The rate in thousandths; with the money's four decimals the product is in 10^-7 pesetas.
constexpr __int128 kTasaMilesimas = 166386;
constexpr __int128 kEscala = 10000000;
}  // namespace

std::int64_t EurosAPesetas(Money euros)
{
    const __int128 producto = static_cast<__int128>(euros.raw()) * kTasaMilesimas;
    __int128 entero = producto / kEscala;  // toward zero
    const __int128 resto = producto % kEscala;
    const __int128 doble = (resto < 0 ? -resto : resto) * 2;
    const int signo = producto < 0 ? -1 : 1;
    if (doble > kEscala || (doble == kEscala && (entero % 2 != 0))) entero += signo;
    return static_cast<std::int64_t>(entero);
}

}  // namespace platform
