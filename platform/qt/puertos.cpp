/*
 * Resolves a port name to a device path from a fixed table and a map of overrides kept per object.
 * The table alone decides which names exist; an override can only change the device behind one.
 */
#include "platform/qt/puertos.h"

#include <array>

namespace platform::qt {

namespace {

struct Puerto {
    const char* nombre;
    const char* dispositivo;
};

constexpr std::array<Puerto, 14> kPuertos = {{
    {"COM1", "/dev/ttyS0"},
    {"COM2", "/dev/ttyS1"},
    {"COM3", "/dev/ttyS2"},
    {"COM4", "/dev/ttyS3"},
    {"COM5", "/dev/ttyS4"},
    {"COM6", "/dev/ttyS5"},
    {"COM7", "/dev/ttyS6"},
    {"COM8", "/dev/ttyS7"},
    {"COM9", "/dev/ttyS8"},
    {"COM10", "/dev/ttyS9"},
    {"LPT1", "/dev/lp0"},
    {"LPT2", "/dev/lp1"},
    {"LPT3", "/dev/lp2"},
    {"LPT4", "/dev/lp3"},
}};

const Puerto* buscar(const std::string& nombre)
{
    for (const Puerto& p : kPuertos)
        if (nombre == p.nombre) return &p;
    return nullptr;
}

}  // namespace

TablaPuertos::TablaPuertos(std::map<std::string, std::string> dispositivos)
{
    // An empty path is dropped, so the port keeps its usual device.
    for (auto& [nombre, dispositivo] : dispositivos)
        if (Conocido(nombre) && !dispositivo.empty()) dispositivos_[nombre] = std::move(dispositivo);
}

std::string TablaPuertos::Dispositivo(const std::string& puerto) const
{
    const Puerto* p = buscar(puerto);
    if (!p) return {};
    // With COM1 set to /dev/ttyUSB0, COM1 gives that path while COM2 still gives /dev/ttyS1.
    const auto propio = dispositivos_.find(puerto);
    return propio != dispositivos_.end() ? propio->second : std::string(p->dispositivo);
}

bool TablaPuertos::Conocido(const std::string& puerto) { return buscar(puerto) != nullptr; }

}  // namespace platform::qt
