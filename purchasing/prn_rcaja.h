#pragma once
// Tprn_r_Caja: "Relación de Pagos por Caja", the till payments as the selection left them
// filtered, on Letter paper in landscape: two lines per payment (date, flags, supplier and
// name with the four nets; the concept with the four taxes and the total) and the sums at
// the end. The four net titles carry the work year's rates at the time of printing.
#include <array>

#include "platform/core/money.h"
#include "platform/qt/report.h"

namespace shell {
struct TMenuState;
}

namespace purchasing::forms {

class Tprn_r_Caja : public report::Report {
public:
    // `pagos`: TB_PAGOS as filtered; `tasas`: the current rates of tax types 1-4.
    Tprn_r_Caja(report::RecordSource* pagos, const std::array<platform::Money, 4>& tasas, const shell::TMenuState& estado);

    report::ImageElement* QRImage1;
    std::array<report::Label*, 4> TituloNeto;  // "Neto " + rate + "%"
};

}  // namespace purchasing::forms
