/*
 * Puts the line number and reason into one message, keeping both apart.
 */
#include "purchasing/rechazomayorista.h"

namespace purchasing {

LineaErronea::LineaErronea(std::size_t l, const std::string& m)
    : std::runtime_error("Línea " + std::to_string(l) + " del fichero : " + m), linea(l), motivo(m)
{
}

}  // namespace purchasing
