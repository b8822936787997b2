/*
 * Turns two typed bounds and a choice of payments into one filter string, or into a refusal
 * message with the filter left empty. FiltroSeleccion trims both bounds, fills in the blank ones,
 * parses the lower and then the upper, checks their order, and only then writes the filter. The
 * first check that fails decides the message. No state is kept between calls.
 */
#include "purchasing/seleccioncaja.h"

#include <cctype>

#include "engine/filtertext.h"

namespace purchasing {

namespace textos_seleccion {
const char* ProveedorMayor() { return "El Proveedor Inicial no puede ser mayor que el final"; }
const char* FechaMayor() { return "La Fecha Inicial no puede ser mayor que la Final"; }
const char* ProveedorNoValido(bool inicial)
{
    return inicial ? "Proveedor Inicial no válido :\rEscriba solo el código del proveedor, con cifras."
                   : "Proveedor Final no válido :\rEscriba solo el código del proveedor, con cifras.";
}
const char* FechaNoValida(bool inicial)
{
    return inicial ? "Fecha Inicial no válida :\rEscriba una fecha que exista, como dd/mm/aaaa."
                   : "Fecha Final no válida :\rEscriba una fecha que exista, como dd/mm/aaaa.";
}
}  // namespace textos_seleccion

namespace {

std::string recortado(const std::string& s)
{
    // Only spaces are trimmed, so a tab stays and makes the bound fail to parse.
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool cifras(const std::string& s, std::size_t desde, std::size_t hasta)
{
    // An empty range is refused, which is how the missing day of "/5/2024" is caught.
    if (hasta <= desde) return false;
    for (std::size_t i = desde; i < hasta; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// A supplier code of up to nine digits (the field holds six; a wider bound still bounds).
std::optional<long long> codigo(const std::string& texto)
{
    // The nine-digit limit also keeps std::stoll in range; a sign fails the digit test.
    if (texto.size() > 9 || !cifras(texto, 0, texto.size())) return std::nullopt;
    return std::stoll(texto);
}

const char* finalPagado(PagosListados que, bool porFecha)
{
    switch (que) {
    case PagosListados::Realizados: return porFecha ? "  .AND. pagado ='S'" : " .AND. pagado ='S'";
    // Any mark other than 'S' counts as pending.
    case PagosListados::Pendientes: return porFecha ? "  .AND. pagado <>'S'" : " .AND. pagado <>'S'";
    case PagosListados::Todos: break;
    }
    return "";
}

}  // namespace

std::optional<platform::DateTime> FechaEscrita(const std::string& texto)
{
    const std::string t = recortado(texto);
    const auto a = t.find('/');
    const auto b = a == std::string::npos ? a : t.find('/', a + 1);
    // "5/12/2024" gives a = 1 and b = 4, leaving 9 - 4 - 1 = 4 characters of year. A third slash
    // falls in the year part and fails the digit test below.
    if (b == std::string::npos || a > 2 || b - a - 1 > 2 || t.size() - b - 1 != 4) return std::nullopt;
    if (!cifras(t, 0, a) || !cifras(t, a + 1, b) || !cifras(t, b + 1, t.size())) return std::nullopt;
    platform::DateTime fecha;
    // 31/02/2024 passes the digit tests and is refused here.
    if (!platform::tryEncodeDate(std::stoi(t.substr(b + 1)), std::stoi(t.substr(a + 1, b - a - 1)),
                                 std::stoi(t.substr(0, a)), fecha))
        return std::nullopt;
    return fecha;
}

FiltroPagos FiltroSeleccion(SeleccionPor por, PagosListados que, const std::string& desde, const std::string& hasta,
                            platform::DateTime fechaTrabajo)
{
    FiltroPagos r;
    const std::string d = recortado(desde), h = recortado(hasta);
    if (por == SeleccionPor::Proveedor) {
        const auto inicial = codigo(d.empty() ? "0" : d);
        if (!inicial) return {{}, textos_seleccion::ProveedorNoValido(true)};
        // A lower bound of 10000000 with a blank upper one is refused by the order check, since it
        // exceeds 9999999.
        const auto final = codigo(h.empty() ? "9999999" : h);
        if (!final) return {{}, textos_seleccion::ProveedorNoValido(false)};
        if (*inicial > *final) return {{}, textos_seleccion::ProveedorMayor()};
        r.filtro = "proveedor>=" + engine::FilterNumberLiteral(static_cast<double>(*inicial), 0) +
                   " .AND. proveedor<=" + engine::FilterNumberLiteral(static_cast<double>(*final), 0) +
                   finalPagado(que, false);
        return r;
    }
    // Each blank date takes the work date on its own, so a lower date after the work date needs an
    // upper one typed too.
    const auto inicial = d.empty() ? std::optional(fechaTrabajo) : FechaEscrita(d);
    if (!inicial) return {{}, textos_seleccion::FechaNoValida(true)};
    const auto final = h.empty() ? std::optional(fechaTrabajo) : FechaEscrita(h);
    if (!final) return {{}, textos_seleccion::FechaNoValida(false)};
    if (*inicial > *final) return {{}, textos_seleccion::FechaMayor()};
    r.filtro = "Fecha>=" + engine::FilterDateLiteral(*inicial) + " .AND. Fecha<=" + engine::FilterDateLiteral(*final) +
               finalPagado(que, true);
    return r;
}

}  // namespace purchasing
