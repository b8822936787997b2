#pragma once
// How the sale screens' 76 mm layouts reach the Windows ticket printer: printed straight, with
// no preview, on the printer the layout names. A printer that is missing or refuses the job,
// or a printer setting that is not a number, is told to the cashier and never raises past
// the screen. A test sends the layouts to PDF files instead.
#include <QString>
#include <functional>

namespace report {
class Report;
}

namespace sales {

using ImpresionTicketWin = std::function<bool(report::Report& diseno, QString* error)>;
// Replaces the print system (an empty function puts it back).
void SetImpresionTicketWin(ImpresionTicketWin imprimir);

// Runs the layout and prints it; false (and the cashier told) when it did not print.
bool ImprimirTicketWin(report::Report& diseno);

}  // namespace sales
