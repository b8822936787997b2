#include "reports/impresora.h"

#include "cash/antesimprimir.h"
#include "masters/menu.h"
#include "platform/qt/printers.h"
#include "platform/qt/report.h"

namespace reports {

void AntesDeImprimir(report::Report& listado, report::ImageElement* logo)
{
    cash::AntesDeImprimir(listado, logo, masters::Menu());
    if (listado.printerIndex < -1 || listado.printerIndex >= static_cast<int>(platform::qt::InstalledPrinters().size()))
        listado.printerIndex = -1;
}

}  // namespace reports
