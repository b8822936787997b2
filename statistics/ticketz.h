#pragma once
// The 40-column summary ticket of the per-article summaries: a title, a rule, one row per
// work-table record in the table's current order (units of both kinds, the description
// in 24 columns and the amount), a rule, the total line and seven empty lines.
#include <QString>
#include <functional>
#include <string>

#include "cash/ticketresumen.h"

namespace engine {
class TDvDbf;
}

namespace statistics {

// One row: Str(units, 6, 2), a blank, the description cut or padded to 24, Str(amount, 9, 2).
QString ImprimirLineaTicket(double unidades, const std::string& descripcion, double importe);

// The ticket's lines from the open work table, from its first record in its current order,
// each row written by `fila` from the current record.
using FilaTicket = std::function<QString(engine::TDvDbf& tabla)>;
cash::TicketDatos DatosTicket(engine::TDvDbf& tabla, const QString& titulo, const QString& total, const FilaTicket& fila);

// The ticket's lines from the open work table, from its first record in its current order.
cash::TicketDatos DatosTicketZ(engine::TDvDbf& tabla, const QString& titulo, const QString& total);

}  // namespace statistics
