/*
 * Writes, removes and looks for the annual closing's mark in the data folder. Only the presence of
 * the file is tested, not its text.
 */
#include "shell/marcacierre.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/files.h"

namespace shell {

namespace {
std::string marca(const std::string& carpeta) { return (std::filesystem::path(carpeta) / kMarcaCierre).string(); }
}  // namespace

bool MarcarCierreEnCurso(const std::string& carpetaDatos, int articulos)
{
    const std::string ruta = marca(carpetaDatos);
    // O_TRUNC lets a new run write over the mark that an interrupted one left.
    const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const std::string texto = "Cierre del ejercicio en curso: " + std::to_string(articulos) + " articulos\r\n";
    // A short write counts as a failure. fsync makes the contents durable, and the folder sync
    // below does the same for the file's name.
    const bool ok = ::write(fd, texto.data(), texto.size()) == static_cast<ssize_t>(texto.size()) && ::fsync(fd) == 0;
    ::close(fd);
    return ok && !platform::syncFolder(carpetaDatos);
}

void QuitarMarcaCierre(const std::string& carpetaDatos)
{
    // The folder is synced only when a mark was really removed; with none there, nothing changed.
    if (::unlink(marca(carpetaDatos).c_str()) == 0) platform::syncFolder(carpetaDatos);
}

bool CierreInterrumpido(const std::string& carpetaDatos)
{
    if (!platform::fileExists(marca(carpetaDatos))) return false;
    // A closing at work on another desktop holds the articles alone.
    return !platform::openByOther(platform::findExisting(carpetaDatos + "/datos_a.dbf"));
}

std::string AvisoCierreInterrumpido()
{
    return "Aviso - Cierre del Ejercicio interrumpido:\rEl último cierre del ejercicio no llegó a terminar: "
           "algunos artículos\rconservan su stock inicial anterior. Ejecute de nuevo el Cierre Anual\r"
           "(Mantenimiento) para completarlo.";
}

}  // namespace shell
