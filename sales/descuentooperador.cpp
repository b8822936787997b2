/*
 * Caps a typed discount at a limit parsed strictly from text.
 */
#include "sales/descuentooperador.h"

#include <charconv>

namespace sales {

namespace {

int Entero(const std::string& texto)
{
    const std::size_t a = texto.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return 0;
    std::string_view s(texto.data() + a, texto.find_last_not_of(" \t\r\n") - a + 1);
    // from_chars takes no plus sign, so one is dropped; "+-5" keeps it and reads as 0.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    int n = 0;
    const auto [fin, error] = std::from_chars(s.data(), s.data() + s.size(), n);
    // Leftover characters or overflow give 0, as with "7.5".
    return error == std::errc() && fin == s.data() + s.size() ? n : 0;
}

}  // namespace

double DescuentoPermitido(double tecleado, bool restringido, const std::string& maximo)
{
    if (!restringido) return tecleado;
    const int tope = Entero(maximo);
    // Negative discounts pass unchanged.
    return tecleado > tope ? tope : tecleado;
}

}  // namespace sales
