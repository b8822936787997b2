#include "platform/qt/puertoraw.h"

#include "platform/qt/dispositivopuerto.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

namespace platform::qt {

namespace {

// A FIFO or socket whose reader has gone raises SIGPIPE on a write, which would end the
// program; while a port is written the signal is held back on this thread and a pending
// one dropped, so the write fails with EPIPE instead.
class SinSigpipe {
public:
    SinSigpipe()
    {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigset_t pendientes;
        sigpending(&pendientes);
        yaPendiente_ = sigismember(&pendientes, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe, &antes_);
    }
    ~SinSigpipe()
    {
        if (!yaPendiente_) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            const timespec nada{0, 0};
            while (sigtimedwait(&pipe, nullptr, &nada) > 0) {}
        }
        pthread_sigmask(SIG_SETMASK, &antes_, nullptr);
    }
    SinSigpipe(const SinSigpipe&) = delete;
    SinSigpipe& operator=(const SinSigpipe&) = delete;

private:
    sigset_t antes_;
    bool yaPendiente_ = false;
};

}  // namespace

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
    // Only a device, a FIFO or a socket is a port: a setting naming an ordinary file or a
    // folder is refused before anything is opened, so no file is ever rewritten.
    struct stat st {};
    if (!DispositivoAdmitido(dispositivo, &error_)) return false;
    if (::stat(dispositivo.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return conectar(dispositivo);
    // Non-blocking: a serial line without carrier would otherwise hold the open.
    fd_ = ::open(dispositivo.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return fallo(dispositivo);
    // What was opened is what was checked (the path may have changed in between).
    if (!DescriptorAdmitido(fd_)) {
        ::close(fd_);
        fd_ = -1;
        error_ = dispositivo + ": not a device, FIFO or socket";
        return false;
    }
    if (::isatty(fd_)) {
        termios t{};
        if (::tcgetattr(fd_, &t) == 0) {
            t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
            t.c_cflag |= CLOCAL;
            ::tcsetattr(fd_, TCSANOW, &t);
        }
    }
    return true;
}

bool TPuertoRaw::conectar(const std::string& ruta)
{
    sockaddr_un dir{};
    dir.sun_family = AF_UNIX;
    if (ruta.size() >= sizeof(dir.sun_path)) {
        errno = ENAMETOOLONG;
        return fallo(ruta);
    }
    std::memcpy(dir.sun_path, ruta.c_str(), ruta.size() + 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return fallo(ruta);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&dir), sizeof(dir)) != 0 && errno != EINPROGRESS) {
        fallo(ruta);
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

bool TPuertoRaw::Escribir(const std::string& bytes, int esperaMs)
{
    if (fd_ < 0) {
        error_ = "port not open";
        return false;
    }
    const SinSigpipe sinSigpipe;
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
        pollfd p{fd_, POLLOUT, 0};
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
