#pragma once
// Tprn_Articulos4: the valued inventory, one line per article, the value and stock sums of
// the whole listing at its end.
#include "reports/prn_articulos4.h"

namespace reports::forms {

class Tprn_Articulos4 : public InventarioValorado {
public:
    explicit Tprn_Articulos4(engine::TDvDbf& articulos);
};

}  // namespace reports::forms
