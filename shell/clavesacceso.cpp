/*
 * Reads one year's operator keys from the control table, which must already be open; the size of
 * the span decides how many fields are read.
 */
#include "shell/clavesacceso.h"

#include <cstdio>

#include "engine/udvfds.h"

namespace shell {

bool LeerClavesAcceso(engine::TDvDbf& control, int ano, std::span<std::string> claves)
{
    if (!control.FindExact(std::to_string(ano))) return false;
    for (std::size_t i = 0; i < claves.size(); ++i) {
        char campo[16];
        // Fields count from 1 with two digits: index 0 reads ACCESO01, index 9 reads ACCESO10.
        std::snprintf(campo, sizeof campo, "ACCESO%02zu", i + 1);
        claves[i] = control.FieldByName(campo).AsString();
    }
    return true;
}

}  // namespace shell
