#pragma once
// Tprn_Articulos2a: the tariff listing grouped by family.
#include "reports/prn_articulos.h"

namespace reports::forms {

class Tprn_Articulos2a : public ListadoArticulos {
public:
    explicit Tprn_Articulos2a(engine::TDvDbf& articulos);
};

}  // namespace reports::forms
