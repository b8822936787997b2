#include "platform/qt/puertoraw.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace platform::qt {

TPuertoRaw::~TPuertoRaw()
{
    if (fd_ >= 0) ::close(fd_);
}

bool TPuertoRaw::fallo(const std::string& que)
{
    error_ = que + ": " + std::strerror(errno);
    return false;
}

bool TPuertoRaw::Abrir(const std::string& dispositivo)
{
    Cerrar();
    error_.clear();
    // Non-blocking: a serial line without carrier would otherwise hold the open.
    fd_ = ::open(dispositivo.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return fallo(dispositivo);
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd_, 0) != 0) {
        fallo(dispositivo);
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    if (::isatty(fd_)) {
        termios t {};
        if (::tcgetattr(fd_, &t) == 0) {
            t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
            t.c_cflag |= CLOCAL;
            ::tcsetattr(fd_, TCSANOW, &t);
        }
    }
    return true;
}

bool TPuertoRaw::Escribir(const std::string& bytes, int esperaMs)
{
    if (fd_ < 0) {
        error_ = "port not open";
        return false;
    }
    // The bound runs from the last byte taken, so a slow printer finishes a long text while a
    // device that keeps saying "not now" without taking a byte fails in time.
    auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(esperaMs);
    std::size_t hecho = 0;
    while (hecho < bytes.size()) {
        const auto queda = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
        if (queda.count() <= 0) {
            error_ = "write: the device takes no data";
            return false;
        }
        const ssize_t n = ::write(fd_, bytes.data() + hecho, bytes.size() - hecho);
        if (n > 0) {
            hecho += static_cast<std::size_t>(n);
            limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(esperaMs);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return fallo("write");
        pollfd p {fd_, POLLOUT, 0};
        const int r = ::poll(&p, 1, static_cast<int>(queda.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return fallo("poll");
        if (r == 0) {
            error_ = "write: the device takes no data";
            return false;
        }
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
            errno = EIO;
            return fallo("write");
        }
    }
    return true;
}

bool TPuertoRaw::Cerrar()
{
    if (fd_ < 0) return true;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return fallo("close");
    return true;
}

}  // namespace platform::qt
