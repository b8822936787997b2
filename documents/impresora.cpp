/*
 * Converts the printer setting to a report's index and an index to a queue name.
 */
#include "documents/impresora.h"

#include <QPrinterInfo>

#include "platform/core/values.h"

namespace documents {

void AsignarImpresora(report::Report& r, const std::string& indice)
{
    const auto n = platform::strToInt(indice);
    // For "-1" the report's index is left untouched.
    if (n != -1) r.printerIndex = static_cast<int>(n);
}

QString NombreImpresora(int indice)
{
    if (indice == -1) return QPrinterInfo::defaultPrinter().printerName();
    const QList<QPrinterInfo> todas = QPrinterInfo::availablePrinters();
    // With three printers installed, only 0 to 2 give a name.
    if (indice < 0 || indice >= todas.size()) return {};
    return todas[indice].printerName();
}

}  // namespace documents
