#pragma once
// Tprn_Articulos1: the article listing: one line per article.
#include "reports/prn_articulos.h"

namespace reports::forms {

class Tprn_Articulos1 : public ListadoArticulos {
public:
    explicit Tprn_Articulos1(engine::TDvDbf& articulos);
};

}  // namespace reports::forms
