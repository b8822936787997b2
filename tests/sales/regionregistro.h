#pragma once
// Where another desktop's lock on one record of a table file lies, read from the file's own
// header: what a second process is told to lock to hold that record.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "engine/reclocks.h"

namespace salestest {

// The lock region of record `registro` of the table file `ruta`, as "offset length".
inline std::pair<std::string, std::string> RegionDeRegistro(const std::string& ruta, int registro)
{
    std::ifstream f(ruta, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto u16 = [&b](std::size_t i) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(b[i]) | static_cast<unsigned char>(b[i + 1]) << 8);
    };
    const std::uint16_t cabecera = u16(8);
    const std::uint16_t longitud = u16(10);
    return {std::to_string(engine::RecordLockOffset(cabecera, longitud, registro)), std::to_string(longitud)};
}

}  // namespace salestest
