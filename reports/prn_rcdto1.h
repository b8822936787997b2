#pragma once
// Tprn_r_Cdto1: the credit sales with the tax breakdown grouped by payment method (landscape),
// over the per-payment work table; the group head prints the method's code and name, the sums
// follow each group.
#include "reports/prn_resumenventas.h"

namespace reports::forms {

class Tprn_r_Cdto1 : public ResumenVentas {
public:
    explicit Tprn_r_Cdto1(engine::TDvDbf& tabla);
};

}  // namespace reports::forms
