#pragma once
// Tprn_reposicion: the restocking of a family on Letter paper in portrait ("Reposición de
// Artículos"), no logo: per article its reference, description, units, unit cost and
// total cost, and the sum of the costs at the end.
#include "platform/qt/report.h"

namespace shell {
struct TMenuState;
}

namespace statistics::forms {

class Tprn_reposicion : public report::Report {
public:
    // `z`: the work table, in the order it is to print.
    Tprn_reposicion(report::RecordSource* z, const shell::TMenuState& estado);

    report::Label* titulo;
    report::DataField *QRDBText1, *QRDBText2, *uds, *costo, *tt_costo;
    report::ExprField* QTT_COSTO;
};

}  // namespace statistics::forms
