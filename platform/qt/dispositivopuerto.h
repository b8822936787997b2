#pragma once
// What a port may be: a character device (a serial line, a parallel port, a pty), a FIFO or
// a socket. Anything else that a port name may point at through the settings (a table of the
// data folder, a folder, any ordinary file) is refused before it is opened, so a wrong
// setting can never rewrite a file.
#include <string>

namespace platform::qt {

// True when `ruta` (links followed) is a character device, a FIFO or a socket; otherwise
// false and `error` says why (missing, or of another kind).
bool DispositivoAdmitido(const std::string& ruta, std::string* error = nullptr);

// The same test on an open descriptor, for what was opened after the test by path.
bool DescriptorAdmitido(int fd);

}  // namespace platform::qt
