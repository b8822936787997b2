#pragma once
// Tprn_Articulos2F: the tariff listing with photographs.
#include "reports/prn_articulos.h"

namespace reports::forms {

class Tprn_Articulos2F : public ListadoArticulos {
public:
    explicit Tprn_Articulos2F(engine::TDvDbf& articulos);
};

}  // namespace reports::forms
