#pragma once
// Tprn_r_Cdto_S: the credit sales without the tax breakdown, one list (portrait); "S" or "N" after
// the number tells whether the delivery note was invoiced.
#include "reports/prn_resumenventas.h"

namespace reports::forms {

class Tprn_r_Cdto_S : public ResumenVentas {
public:
    explicit Tprn_r_Cdto_S(engine::TDvDbf& tabla);
};

}  // namespace reports::forms
