#pragma once
// Tprn_apertura: "Apertura del Cajón", a 70 mm page that carries one dot. Printing it on the
// ticket printer is how a cash drawer hanging on that printer is opened.
#include "platform/qt/report.h"

namespace datamodel::forms {

class Tprn_apertura : public report::Report {
public:
    // `control`: the control table (TB_CONTROL); the page prints also when it is empty.
    explicit Tprn_apertura(report::RecordSource* control);
};

// Sets the report's printer from the ticket-printer setting of the main window, unless that
// is "-1" (the default printer). A setting that is not a whole number raises EConvertError.
void SetTicketPrinter(report::Report& r);

}  // namespace datamodel::forms
