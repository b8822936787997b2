#pragma once
// Tprn_r_Cdto: the credit sales with the tax breakdown, one list (landscape); a "*" in "Dto."
// marks a delivery note with a discount. The pending delivery notes print on it too.
#include "reports/prn_resumenventas.h"

namespace reports::forms {

class Tprn_r_Cdto : public ResumenVentas {
public:
    explicit Tprn_r_Cdto(engine::TDvDbf& tabla);
};

}  // namespace reports::forms
