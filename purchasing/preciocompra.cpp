/*
 * Computes line margins and discounted costs on fixed-point values and parses the texts typed for
 * them. The functions are independent and keep no state; the parsers answer malformed text with an
 * empty optional.
 */
#include "purchasing/preciocompra.h"

#include <cctype>

namespace purchasing {

using platform::Money;

long long MargenLinea(Money costo, Money venta)
{
    if (costo.raw() == 0) return 0;
    // Exact integer quotient of raw values, then half to even on the remainder.
    const __int128 num = static_cast<__int128>(venta.raw() - costo.raw()) * 100;
    const __int128 den = costo.raw();
    __int128 q = num / den;
    __int128 r = num % den;
    // A tie goes to the even number: cost 8, sale 11 gives 37.5 and becomes 38, while sale 9 gives
    // 12.5 and stays 12. The sign comes from num and den because q can be 0, as for -0.7, which
    // becomes -1.
    if (r != 0) {
        const __int128 ar = r < 0 ? -r : r, ad = den < 0 ? -den : den;
        const bool negativo = (num < 0) != (den < 0);
        if (2 * ar > ad || (2 * ar == ad && q % 2 != 0)) q += negativo ? -1 : 1;
    }
    return static_cast<long long>(q);
}

// A cost of 50 with 10 percent off gives 50 - 500 / 100 = 45; a negative percent raises the cost.
Money ConDescuento(Money costo, Money dto) { return costo - (costo * dto).divide(Money::fromRaw(100 * 10000)); }

std::optional<Money> LeerPorcentaje(const std::string& texto)
{
    std::string t;
    for (char c : texto)
        if (c != ' ') t += c == ',' ? '.' : c;
    if (t.empty()) return Money();
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    bool digito = false, punto = false;
    for (std::size_t j = i; j < t.size(); ++j) {
        if (std::isdigit(static_cast<unsigned char>(t[j]))) digito = true;
        else if (t[j] == '.' && !punto) punto = true;
        else return std::nullopt;
    }
    // A lone sign or point has no digit and would make std::stod throw.
    if (!digito) return std::nullopt;
    return Money::fromDouble(std::stod(t));
}

std::optional<long long> LeerMargen(const std::string& texto)
{
    std::string t;
    for (char c : texto)
        if (c != ' ') t += c;
    if (t.empty()) return 0;
    std::size_t i = t[0] == '-' ? 1 : 0;
    if (i == t.size()) return std::nullopt;
    for (std::size_t j = i; j < t.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(t[j]))) return std::nullopt;
    return std::stoll(t);
}

}  // namespace purchasing
