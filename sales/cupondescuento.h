#pragma once
// The next-purchase discount coupon printed at the foot of tickets and recorded nowhere: due
// when the year's points mode gives discount vouchers ("D") and the sale's total reaches the
// amount per step. The raw tickets print it as four lines of 40 columns; the Windows tickets
// print it as rows of their own layouts.
#include <array>
#include <cstdint>
#include <string>

namespace sales {

// `total` is compared with `eurosPorTramo` (x 10,000) in ten-thousandths of a euro: a total
// equal to the threshold is enough, one cent less is not.
bool CuponDebido(const std::string& modoPuntos, double total, std::int64_t eurosPorTramo);

// The four lines of the raw tickets, without their line ends: the asterisk line, the
// percentage (`puntosPorTramo` x 10,000, written whole), the validity in days as stored, the
// asterisk line again. Texts in the Windows code page.
std::array<std::string, 4> LineasCupon(std::int64_t puntosPorTramo, const std::string& diasValidezVale);

// The percentage line of the Windows tickets: the whole percentage + " % DTO. EN SU PROXIMA
// COMPRA.".
std::string TextoCuponWin(std::int64_t puntosPorTramo);

}  // namespace sales
