#include "datamodel/prn_aperturas.h"

#include "datamodel/udatos_settings.h"
#include "platform/core/values.h"

namespace datamodel::forms {

Tprn_apertura::Tprn_apertura(report::RecordSource* control) : Report(QStringLiteral("Apertura del Cajón"))
{
    setSource(control);
    printIfEmpty = true;
    page.setCustom(70.0, 297.0);
    page.setMargins(0, 0, 0, 10.0);
    // The dot stands 0.3 mm into the band. The band is made tall enough to hold it: a page
    // without the dot may reach the printer as a blank page, and the drawer opens only when
    // the printer is sent something to print.
    report::Band& band = summary();
    band.name = QStringLiteral("QRBand1");
    auto& dot = band.add<report::Label>(QStringLiteral("QRLabel1"), 29.9, 0.3, 1.2, 3.5, QStringLiteral("."));
    dot.font.family = QStringLiteral("Arial");
    dot.font.size = 8;
    dot.font.bold = true;
    band.height = dot.top + dot.height;
}

void SetTicketPrinter(report::Report& r)
{
    const std::string idx = MenuSettings().IdxImpresoraTicket();
    const auto n = platform::strToInt(idx);
    if (n != -1) r.printerIndex = static_cast<int>(n);
}

}  // namespace datamodel::forms
