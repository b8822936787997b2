#pragma once
// Points earned by a sale: each whole step of the amount earns the points of one step.
#include <cstdint>

namespace masters {

// `importe` and `eurosPorTramo` in ten-thousandths (x 10,000), `puntosPorTramo` whole
// points. The steps are truncated; a step of 0 or less earns nothing, so a shop that set
// no step amount gives no points rather than failing.
std::int64_t PuntosGanados(std::int64_t importe, std::int64_t eurosPorTramo, std::int64_t puntosPorTramo);

}  // namespace masters
