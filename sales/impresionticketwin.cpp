/*
 * Sends a layout to the replacement function when one is set, otherwise to the report's own print,
 * and turns a refusal or an exception into false.
 */
#include "sales/impresionticketwin.h"

#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/report.h"
#include "sales/ticketpuerto.h"

namespace sales {

namespace {
ImpresionTicketWin& impresion()
{
    static ImpresionTicketWin f;
    return f;
}
}  // namespace

void SetImpresionTicketWin(ImpresionTicketWin imprimir) { impresion() = std::move(imprimir); }

bool ImprimirTicketWin(report::Report& diseno)
{
    QString error;
    bool impreso = false;
    try {
        impreso = impresion() ? impresion()(diseno, &error) : diseno.print(&error);
    } catch (...) {
        // Returning from here skips the message box below, which is kept for a print that failed
        // without raising.
        platform::handleException(std::current_exception());
        return false;
    }
    // The printer's own error text is preferred; the standard one fills in when it is empty.
    if (!impreso)
        platform::qt::MD()->MessageDlg(error.isEmpty() ? textos_ticket::ErrorImpresora() : error, platform::qt::mtError,
                                       platform::qt::mbOK);
    return impreso;
}

}  // namespace sales
