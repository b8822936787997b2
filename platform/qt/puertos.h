#pragma once
// The port names the program writes to and the device file behind each: "COM1".."COM10"
// are the serial lines /dev/ttyS0../dev/ttyS9 and "LPT1".."LPT4" the parallel ports
// /dev/lp0../dev/lp3, unless the terminal's settings name another device for one of them
// (a USB serial adapter, a test's pty). A name outside the table has no device: it is
// refused, never opened as an ordinary file of that name.
#include <map>
#include <string>

namespace platform::qt {

class TablaPuertos {
public:
    // `dispositivos`: port name -> device file, for the ports set apart from their usual
    // device; names outside the table are ignored.
    explicit TablaPuertos(std::map<std::string, std::string> dispositivos = {});

    // The device file of a port name, compared exactly ("com1" is not "COM1"); empty for
    // a name outside the table.
    std::string Dispositivo(const std::string& puerto) const;

    // True for "COM1".."COM10" and "LPT1".."LPT4".
    static bool Conocido(const std::string& puerto);

private:
    std::map<std::string, std::string> dispositivos_;
};

}  // namespace platform::qt
