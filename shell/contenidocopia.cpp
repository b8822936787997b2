/*
 * Judges by file name alone, with the folders stripped, what a backup takes, and tests articles
 * entries with the same masks that select them for the archive.
 */
#include "shell/contenidocopia.h"

#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/swapjournal.h"

namespace shell {

namespace {
std::string nombreDe(const std::string& ruta) { return std::filesystem::path(ruta).filename().string(); }
}  // namespace

std::vector<std::string> MascarasCopia(bool soloArticulos)
{
    if (soloArticulos) return {"datos_r.*", "datos_a.*"};
    return {"*.*"};
}

bool EntraEnCopia(const std::string& nombre) { return !platform::IsProgramTemporary(nombreDe(nombre)); }

bool EsDeArticulos(const std::string& nombre)
{
    const std::string n = nombreDe(nombre);
    // Datos/datos_a.dbf is tested as datos_a.dbf and fits the second mask; a program temporary is
    // refused even when a mask fits.
    for (const std::string& mascara : MascarasCopia(true))
        if (platform::wildcardMatch(mascara, n)) return EntraEnCopia(nombre);
    return false;
}

}  // namespace shell
