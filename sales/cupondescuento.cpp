/*
 * Decides whether the coupon is due and words it from the arguments alone; percentages are cut to
 * whole numbers, 55000 giving 5.
 */
#include "sales/cupondescuento.h"

#include <cmath>

namespace sales {

bool CuponDebido(const std::string& modoPuntos, double total, std::int64_t eurosPorTramo)
{
    // Without rounding, a product just under the threshold through binary error would lose the
    // coupon.
    return modoPuntos == "D" && std::llround(total * 10000.0) >= eurosPorTramo;
}

std::array<std::string, 4> LineasCupon(std::int64_t puntosPorTramo, const std::string& diasValidezVale)
{
    // 13 blanks and 14 asterisks centre the line.
    const std::string estrellas = std::string(13, ' ') + std::string(14, '*');
    return {estrellas, std::string(9, ' ') + std::to_string(puntosPorTramo / 10000) + " % DTO EN SU PROXIMA COMPRA.",
            "         VALIDEZ " + diasValidezVale + " DIAS.", estrellas};
}

std::string TextoCuponWin(std::int64_t puntosPorTramo)
{
    return std::to_string(puntosPorTramo / 10000) + " % DTO. EN SU PROXIMA COMPRA.";
}

}  // namespace sales
