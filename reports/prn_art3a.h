#pragma once
// Tprn_Articulos3a: the below-minimum listing grouped by family; the family's code and name
// (or "SIN DEFINIR" for a family without record) head its articles.
#include "reports/prn_articulos3.h"

namespace reports::forms {

class Tprn_Articulos3a : public ListadoBajoMinimos {
public:
    explicit Tprn_Articulos3a(engine::TDvDbf& articulos);
};

}  // namespace reports::forms
