#pragma once
// Tprn_z: the per-article summaries on Letter paper in landscape ("Resumen del Dia (Z"):
// reference, description, size and colour, the units and amounts of cash and credit sales
// and their sum per article, and the five sums at the end. The printing form sets the
// title and whether the size and colour columns print.
#include "platform/qt/report.h"

namespace shell {
struct TMenuState;
}

namespace statistics::forms {

class Tprn_z : public report::Report {
public:
    // `z`: the work table, in the order it is to print.
    Tprn_z(report::RecordSource* z, const shell::TMenuState& estado);

    // Size and colour shown (their titles and texts, the description at 55.4 mm) or hidden
    // (the description widened over their place, 87.1 mm).
    void TallasYColores(bool mostrar);

    report::ImageElement* QRImage1;
    report::Label* titulo;
    report::Label *QRLabel6, *QRLabel7;
    report::DataField *QRDBText1, *QRDBText2, *TALLA, *COLOR, *QRDBText6, *QRDBText5, *TT_CTDO, *TT_CDTO, *TT;
    report::ExprField *QUDS_CTDO, *QUDS_CDTO, *QTT_CTDO, *QTT_CDTO, *QTT;
};

}  // namespace statistics::forms
