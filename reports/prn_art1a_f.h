#pragma once
// Tprn_Articulos1aF: the article listing grouped by family, with photographs and their paths.
#include "reports/prn_articulos.h"

namespace reports::forms {

class Tprn_Articulos1aF : public ListadoArticulos {
public:
    explicit Tprn_Articulos1aF(engine::TDvDbf& articulos);
};

}  // namespace reports::forms
