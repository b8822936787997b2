#pragma once
// Tprn_Articulos2: the tariff listing: one line per article.
#include "reports/prn_articulos.h"

namespace reports::forms {

class Tprn_Articulos2 : public ListadoArticulos {
public:
    explicit Tprn_Articulos2(engine::TDvDbf& articulos);
};

}  // namespace reports::forms
