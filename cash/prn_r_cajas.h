#pragma once
// Tprn_r_Cajas: "Resumenes de Cajas", the cash records of a range of days on Letter paper
// in landscape, two lines per day and the sums of the fifteen amounts at the end.
#include "platform/qt/report.h"

namespace shell {
struct TMenuState;
}

namespace cash::forms {

class Tprn_r_Cajas : public report::Report {
public:
    // `caja`: the cash records, already filtered to the range.
    Tprn_r_Cajas(report::RecordSource* caja, const shell::TMenuState& estado);

    report::ImageElement* QRImage1;
};

}  // namespace cash::forms
