#pragma once
// Tprn_Articulos1a: the article listing grouped by family.
#include "reports/prn_articulos.h"

namespace reports::forms {

class Tprn_Articulos1a : public ListadoArticulos {
public:
    explicit Tprn_Articulos1a(engine::TDvDbf& articulos);
};

}  // namespace reports::forms
