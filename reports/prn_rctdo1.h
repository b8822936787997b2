#pragma once
// Tprn_r_Ctdo1: the cash sales with the tax breakdown grouped by payment method (landscape), over
// the per-payment work table: each row shows in "Abonado" the part of its sale paid with the
// group's method and a "*" when the sale was paid with two; the sums follow each group.
#include "reports/prn_resumenventas.h"

namespace reports::forms {

class Tprn_r_Ctdo1 : public ResumenVentas {
public:
    explicit Tprn_r_Ctdo1(engine::TDvDbf& tabla);
};

}  // namespace reports::forms
