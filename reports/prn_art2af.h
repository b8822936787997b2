#pragma once
// Tprn_Articulos2aF: the tariff listing grouped by family, with photographs.
#include "reports/prn_articulos.h"

namespace reports::forms {

class Tprn_Articulos2aF : public ListadoArticulos {
public:
    explicit Tprn_Articulos2aF(engine::TDvDbf& articulos);
};

}  // namespace reports::forms
