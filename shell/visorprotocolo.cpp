/*
 * Builds the byte strings for a customer display; it opens no port, so sending them is the
 * caller's part.
 */
#include "shell/visorprotocolo.h"

namespace shell {

std::string TramaVisor(std::initializer_list<LineaVisor> lineas)
{
    std::string t = "\x1b@\x0c";
    for (const LineaVisor& l : lineas) {
        t += "\x1bQ";
        t += l.linea;
        t += l.texto;
        t += '\r';
    }
    return t;
}

std::string TramaBorradoVisor() { return "\x0c"; }

}  // namespace shell
