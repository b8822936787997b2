#pragma once
// Tprn_r_Ctdo_S1: the cash sales without the tax breakdown grouped by payment method (portrait),
// over the selected headers: a group starts each time FPAGO changes from one header to the next,
// headed by the name of the first payment's method; "Base" and the sums follow each group.
#include "reports/prn_resumenventas.h"

namespace reports::forms {

class Tprn_r_Ctdo_S1 : public ResumenVentas {
public:
    explicit Tprn_r_Ctdo_S1(engine::TDvDbf& tabla);
};

}  // namespace reports::forms
