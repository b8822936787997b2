#pragma once
// TPRN_TICKET_VARIOS: "Emisión de Tickets", the general 76 mm ticket of up to 24 free lines
// (collection receipts, return vouchers, cash summaries). The caller fills the lines, sets
// their alignment and the band's height, and prints it on the ticket printer.
#include <array>

#include "platform/qt/report.h"

namespace datamodel::forms {

class TPRN_TICKET_VARIOS : public report::Report {
public:
    // `control`: the control table (TB_CONTROL); nothing prints when it is empty.
    explicit TPRN_TICKET_VARIOS(report::RecordSource* control);
    ~TPRN_TICKET_VARIOS() override;

    // The title band holding the lines; callers set its height (mm) to fit what they fill.
    report::Band& QRBand1;
    // linea_01 .. linea_24 (index 0 .. 23).
    std::array<report::Label*, 24> linea{};
    report::Label& linea_n(int n) { return *linea.at(n - 1); }
};

// The one instance while it exists (callers create the layout into it).
extern TPRN_TICKET_VARIOS* PRN_TICKET_VARIOS;

}  // namespace datamodel::forms
