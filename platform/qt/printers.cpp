/*
 * Asks Qt's print support for the printer names and converts each to UTF-8, keeping their order.
 */
#include "platform/qt/printers.h"

#include <QPrinterInfo>

namespace platform::qt {

std::vector<std::string> InstalledPrinters()
{
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
    return names;
}

}  // namespace platform::qt
