#pragma once
// A port written as a raw byte stream: a parallel port, a serial line taken as a printer
// port, a FIFO or a local socket standing in for one. Only those are opened: an ordinary
// file or a folder is refused and left as it was, and a missing device is an error rather
// than a new file. A terminal device gets raw output, so CR LF reach the printer as they
// were sent.
#include <string>

namespace platform::qt {

class TPuertoRaw {
public:
    TPuertoRaw() = default;
    ~TPuertoRaw();
    TPuertoRaw(const TPuertoRaw&) = delete;
    TPuertoRaw& operator=(const TPuertoRaw&) = delete;

    // Opens the device file (connects to it when it is a socket). False and Error() when it
    // cannot be opened or is not a device, a FIFO or a socket.
    bool Abrir(const std::string& dispositivo);
    // Sends every byte; a device that takes none for `esperaMs` milliseconds fails the write
    // (a printer switched off must not hold the counter for ever).
    bool Escribir(const std::string& bytes, int esperaMs = 5000);
    // Closes the device; false when closing failed.
    bool Cerrar();

    bool Abierto() const { return fd_ >= 0; }
    const std::string& Error() const { return error_; }

private:
    bool fallo(const std::string& que);
    bool conectar(const std::string& ruta);
    int fd_ = -1;
    std::string error_;
};

}  // namespace platform::qt
