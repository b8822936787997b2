/*
 * Tests by path and by open descriptor share one rule, tipoAdmitido, applied to the mode that stat
 * or fstat gives.
 */
#include "platform/qt/dispositivopuerto.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstring>

namespace platform::qt {

namespace {

bool tipoAdmitido(mode_t modo) { return S_ISCHR(modo) || S_ISFIFO(modo) || S_ISSOCK(modo); }

}  // namespace

bool DispositivoAdmitido(const std::string& ruta, std::string* error)
{
    struct stat st {};
    if (ruta.empty() || ::stat(ruta.c_str(), &st) != 0) {
        // An empty path is never passed to stat, so errno would hold nothing of ours; ENOENT is
        // reported instead.
        if (error) *error = ruta + ": " + std::strerror(ruta.empty() ? ENOENT : errno);
        return false;
    }
    if (tipoAdmitido(st.st_mode)) return true;
    if (error) *error = ruta + ": not a device, FIFO or socket";
    return false;
}

bool DescriptorAdmitido(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && tipoAdmitido(st.st_mode);
}

}  // namespace platform::qt
