#include "datamodel/prn_tk_varios.h"

#include "datamodel/prn_aperturas.h"

namespace datamodel::forms {

TPRN_TICKET_VARIOS* PRN_TICKET_VARIOS = nullptr;

namespace {
// Tops of the lines, mm from the band's top.
constexpr double kTops[24] = {1.3,  5.5,  9.8,  13.4, 17.8, 21.7, 25.3, 29.7, 33.6, 37.8, 42.1, 46.3,
                              50.5, 54.8, 58.8, 62.9, 67.3, 71.2, 75.4, 79.6, 83.9, 87.9, 92.2, 96.4};
}  // namespace

TPRN_TICKET_VARIOS::TPRN_TICKET_VARIOS(report::RecordSource* control)
    : Report(QStringLiteral("Emisión de Tickets")), QRBand1(titleBand())
{
    PRN_TICKET_VARIOS = this;
    setSource(control);
    printIfEmpty = false;
    page.setCustom(76.0, 297.0);
    page.setMargins(0, 0, 2.5, 10.0);
    QRBand1.name = QStringLiteral("QRBand1");
    // As designed; linea_23 and linea_24 lie at its bottom and below, and print only when a
    // caller makes the band taller.
    QRBand1.height = 92.2;
    for (int i = 0; i < 24; ++i) {
        const bool wide = i >= 22;
        const double height = i == 5 ? 4.0 : wide ? 4.4 : 4.5;
        auto& l = QRBand1.add<report::Label>(QStringLiteral("linea_%1").arg(i + 1, 2, 10, QChar(u'0')), wide ? 1.3 : 4.2,
                                             kTops[i], wide ? 66.6 : 60.3, height);
        l.font.family = QStringLiteral("Arial");
        l.font.size = 8;
        l.wordWrap = true;
        l.autoSize = false;
        l.align = i < 4 ? report::Align::Center : report::Align::Right;
        linea[i] = &l;
    }
    // The ticket printer is read at every run; a caller that already set it gets the same again.
    beforePrint = [](report::Report& r) { SetTicketPrinter(r); };
}

TPRN_TICKET_VARIOS::~TPRN_TICKET_VARIOS()
{
    if (PRN_TICKET_VARIOS == this) PRN_TICKET_VARIOS = nullptr;
}

}  // namespace datamodel::forms
