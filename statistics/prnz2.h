#pragma once
// Tprn_z2: the per-client summaries on Letter paper in portrait ("Resumen del Dia (Z"):
// reference, description, units and amount per row and the two sums at the end. The
// printing form sets the title, the fields of the units and amount and their sums.
#include "platform/qt/report.h"

namespace shell {
struct TMenuState;
}

namespace statistics::forms {

class Tprn_z2 : public report::Report {
public:
    // `z`: the work table, in the order it is to print.
    Tprn_z2(report::RecordSource* z, const shell::TMenuState& estado);

    // The units and amount columns bound to these fields, summed at the end.
    void Importes(const char* unidades, const char* importe);

    report::ImageElement* QRImage1;
    report::Label* titulo;
    report::DataField *QRDBText1, *QRDBText2, *QRDBText5, *TT_CDTO;
    report::ExprField *QUDS_CDTO, *QTT_CDTO;
};

}  // namespace statistics::forms
