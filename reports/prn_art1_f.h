#pragma once
// Tprn_Articulos1F: the article listing with photographs.
#include "reports/prn_articulos.h"

namespace reports::forms {

class Tprn_Articulos1F : public ListadoArticulos {
public:
    explicit Tprn_Articulos1F(engine::TDvDbf& articulos);
};

}  // namespace reports::forms
