#pragma once
// The F12 tickets of the three totals summaries between two dates, as the summary-ticket
// mechanism takes them: the heading and amount lines of the port text and, for "USB", the
// rows of the 76 mm layout (cash totals) or the 24 lines of the free-text ticket (taxes,
// sellers). Amounts in "%8.2n" or "%9.2n".
#include <QString>
#include <array>
#include <cstdint>

#include "cash/ticketresumen.h"
#include "platform/core/values.h"
#include "statistics/totalesfechas.h"

namespace statistics {

// "Caja Total : " + the total "%8.2n" + the currency word of option 26 (`moneda`); false
// with any other value, and the label keeps its text.
bool TextoCajaTotal(platform::Money total, char moneda, QString& texto);

cash::TicketDatos DatosTicketCaja(const TotalesCaja& t, platform::DateTime desde, platform::DateTime hasta);

// The tax name of the ticket by the tax regime (position 13 of the options): "P" " IVA   ",
// "C" " IPSI  ", "I" " IGIC  ", any other none; the chart's: "Iva  ", "IPSI ", "IGIC ".
QString NombreImpuestoTicket(char regimen);
QString NombreImpuestoGrafico(char regimen);

// `tasas`: the work year's four rates, percent x 10,000.
cash::TicketDatos DatosTicketImpuestos(const TotalesImpuestos& t, const std::array<std::int64_t, 4>& tasas, char regimen,
                                       platform::DateTime desde, platform::DateTime hasta);

// "Vend. nn :" (or "Total....:") + cash "%8.2n" + two blanks + credit + " = " + their sum.
QString LineaVendedor(const QString& titulo, platform::Money contado, platform::Money credito);
cash::TicketDatos DatosTicketVendedores(const TotalesVendedores& t);

}  // namespace statistics
