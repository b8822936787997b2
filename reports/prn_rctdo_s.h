#pragma once
// Tprn_r_Ctdo_S: the cash sales without the tax breakdown, one list (portrait); "S" or "N" after
// the number tells whether the sale was invoiced.
#include "reports/prn_resumenventas.h"

namespace reports::forms {

class Tprn_r_Ctdo_S : public ResumenVentas {
public:
    explicit Tprn_r_Ctdo_S(engine::TDvDbf& tabla);
};

}  // namespace reports::forms
