/*
 * Converts a sale amount into points, dividing before multiplying: 250000 / 100000 * 3 gives 6,
 * not 7.
 */
#include "masters/puntos.h"

namespace masters {

std::int64_t PuntosGanados(std::int64_t importe, std::int64_t eurosPorTramo, std::int64_t puntosPorTramo)
{
    if (eurosPorTramo <= 0) return 0;
    return importe / eurosPorTramo * puntosPorTramo;
}

}  // namespace masters
