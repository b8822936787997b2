/*
 * Rounds on decimal digits by two routes. Money and integer quotients go through mitadFuera in
 * 128-bit integers; doubles become decimal text, which roundedDecimalText rounds and leer turns
 * back into a double. Products of doubles first pass through decimal, which splits each factor
 * into an integer and a scale so that the multiplication is exact. A factor too long for that
 * sends the pair to the plain double product.
 */
#include "platform/core/redondeo.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/decimaltext.h"

namespace platform {

namespace {

// n / d to a whole number, halves away from zero (d > 0).
__int128 mitadFuera(__int128 n, __int128 d)
{
    const bool negativo = n < 0;
    if (negativo) n = -n;
    __int128 q = n / d;
    // The sign is already off, so a half moves outward on both sides: -50 / 100 gives -1.
    if (2 * (n % d) >= d) ++q;
    return negativo ? -q : q;
}

std::int64_t potencia(int exponente)
{
    std::int64_t p = 1;
    for (int i = 0; i < exponente; ++i) p *= 10;
    return p;
}

// A value's shortest decimal text as digits and a count of decimals; false when it has
// more digits than an exact product of two of them can hold.
bool decimal(double v, __int128& digitos, int& decimales)
{
    if (!std::isfinite(v)) return false;
    char buf[400];
    const auto fin = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed).ptr;
    digitos = 0;
    decimales = -1;
    int cifras = 0;
    bool negativo = false;
    for (const char* p = buf; p < fin; ++p) {
        if (*p == '-') negativo = true;
        else if (*p == '.') decimales = 0;
        else {
            if (digitos != 0 || *p != '0') ++cifras;
            // Two factors of 18 digits multiply to less than 10^36, which fits in __int128.
            // Leading zeros are not counted: 0.005 is one digit with three decimals.
            if (cifras > 18) return false;
            digitos = digitos * 10 + (*p - '0');
            if (decimales >= 0) ++decimales;
        }
    }
    if (decimales < 0) decimales = 0;
    if (negativo) digitos = -digitos;
    return decimales <= 18;
}

double leer(const std::string& texto)
{
    double v = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), v);
    return v;
}

}  // namespace

Money Redondear(Money m, int decimales)
{
    if (decimales >= 4) return m;
    if (decimales < 0) decimales = 0;
    // For two decimals the step is 100: raw 8965850 becomes 89659 steps, raw 8965900.
    const std::int64_t paso = potencia(4 - decimales);
    return Money::fromRaw(static_cast<std::int64_t>(mitadFuera(m.raw(), paso)) * paso);
}

std::int64_t Centimos(Money m) { return static_cast<std::int64_t>(mitadFuera(m.raw(), 100)); }

std::int64_t CocienteRedondeado(std::int64_t num, std::int64_t den)
{
    // The casts pick the 128-bit overload; without them this would call itself.
    return static_cast<std::int64_t>(CocienteRedondeado(static_cast<__int128>(num), static_cast<__int128>(den)));
}

__int128 CocienteRedondeado(__int128 num, __int128 den)
{
    if (den == 0) return 0;
    // mitadFuera needs a positive divisor, so a negative one passes its sign to num.
    return den < 0 ? mitadFuera(-num, -den) : mitadFuera(num, den);
}

double Redondear(double valor, int decimales)
{
    if (!std::isfinite(valor)) return valor;
    return leer(roundedDecimalText(valor, decimales));
}

std::int64_t Centimos(double valor)
{
    if (!std::isfinite(valor)) return 0;
    std::string texto = roundedDecimalText(valor, 2);
    // Takes out the point before the two decimals: "896.59" becomes "89659", read as cents.
    texto.erase(texto.size() - 3, 1);
    std::int64_t c = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), c);
    return c;
}

double AlCentimo(double valor) { return Redondear(valor, 2); }

double ProductoExacto(double a, double b)
{
    __int128 da = 0, db = 0;
    int ea = 0, eb = 0;
    if (!decimal(a, da, ea) || !decimal(b, db, eb)) return a * b;
    // With ea + eb decimals kept, no digit of the product is rounded off.
    return ProductoRedondeado(a, b, ea + eb);
}

double ProductoRedondeado(double a, double b, int decimales)
{
    __int128 da = 0, db = 0;
    int ea = 0, eb = 0;
    if (!decimal(a, da, ea) || !decimal(b, db, eb)) return Redondear(a * b, decimales);
    // The exact product as decimal text, rounded as any other decimal text.
    __int128 producto = da * db;
    const bool negativo = producto < 0;
    if (negativo) producto = -producto;
    std::string texto;
    do {
        texto.insert(texto.begin(), static_cast<char>('0' + static_cast<int>(producto % 10)));
        producto /= 10;
    } while (producto != 0);
    const std::size_t escala = static_cast<std::size_t>(ea) + static_cast<std::size_t>(eb);
    if (escala > 0) {
        // Leaves a digit before the point: 0.05 * 0.05 has digits "25" and scale 4, padded to
        // "00025", then "0.0025".
        if (texto.size() <= escala) texto.insert(0, escala + 1 - texto.size(), '0');
        texto.insert(texto.size() - escala, 1, '.');
    }
    if (negativo) texto.insert(0, 1, '-');
    return leer(roundedDecimalText(texto, decimales));
}

}  // namespace platform
