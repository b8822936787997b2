#pragma once
// Tprn_r_Ctdo: the cash sales with the tax breakdown, one list (landscape); a "*" in "Dto." marks
// a sale with a discount.
#include "reports/prn_resumenventas.h"

namespace reports::forms {

class Tprn_r_Ctdo : public ResumenVentas {
public:
    explicit Tprn_r_Ctdo(engine::TDvDbf& tabla);
};

}  // namespace reports::forms
