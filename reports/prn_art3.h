#pragma once
// Tprn_Articulos3: the articles at or under their minimum stock, one line each.
#include "reports/prn_articulos3.h"

namespace reports::forms {

class Tprn_Articulos3 : public ListadoBajoMinimos {
public:
    explicit Tprn_Articulos3(engine::TDvDbf& articulos);
};

}  // namespace reports::forms
