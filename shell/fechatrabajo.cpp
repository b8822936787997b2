/*
 * Turns typed text into a work date and back, stores the date in the menu state and creates the
 * folders it needs. PonerFechaTrabajo has to come before CrearCarpetasFecha, which takes the month
 * from the state.
 */
#include "shell/fechatrabajo.h"

#include <cctype>
#include <cstdio>

#include "shell/carpetasinicio.h"

namespace shell {

namespace {

// The caller must have checked the length, as the range is read without a bounds test.
bool digitos(const std::string& t, std::size_t desde, std::size_t cuantos)
{
    for (std::size_t i = desde; i < desde + cuantos; ++i)
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    return true;
}

}  // namespace

std::optional<platform::DateTime> LeerFechaTrabajo(const std::string& t)
{
    // The length is tested first so that the fixed indexes exist; the digit tests then keep stoi
    // from throwing.
    if (t.size() != 10 || t[2] != '/' || t[5] != '/') return std::nullopt;
    if (!digitos(t, 0, 2) || !digitos(t, 3, 2) || !digitos(t, 6, 4)) return std::nullopt;
    const int dia = std::stoi(t.substr(0, 2)), mes = std::stoi(t.substr(3, 2)), ano = std::stoi(t.substr(6, 4));
    platform::DateTime fecha{};
    if (ano < 1 || !platform::tryEncodeDate(ano, mes, dia, fecha)) return std::nullopt;
    return fecha;
}

std::string TextoFechaTrabajo(platform::DateTime fecha)
{
    int y = 0, m = 0, d = 0;
    platform::decodeDate(fecha, y, m, d);
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", d, m, y);
    return texto;
}

void PonerFechaTrabajo(TMenuState& state, platform::DateTime fecha)
{
    int y = 0, m = 0, d = 0;
    platform::decodeDate(fecha, y, m, d);
    state.FechaTrabajo = fecha;
    state.AnoTrabajo = y;
    state.MesTrabajo = m;
}

bool CrearCarpetasFecha(const TMenuState& state)
{
    CrearCarpetaSiFalta(state.DirDatos);
    // Kept apart from the quarter folder, whose creation does not affect the result.
    const bool anoNuevo = CrearCarpetaSiFalta(CarpetaAno(state));
    if (state.OpcionesGenerales.Si(Opcion::Trimestres)) CrearCarpetaSiFalta(CarpetaTrimestre(state, state.MesTrabajo));
    return anoNuevo;
}

std::string FechaIncorrectaText() { return "FeCha Incorrecta : :\rDebe Introducir la fecha en formato (dd/mm/aaaa)."; }

}  // namespace shell
