#pragma once
// Tprn_Articulos4a: the valued inventory in groups, by family or by tax type. A head before
// each group (`QRDBText5` the group's value, then the family's name `QRDBText4` or the
// caption "- TIPO DE IMPUESTO" `QRLabel4`), the group's value and stock sums after it, and
// the value sums of the whole listing at its end.
#include "reports/prn_articulos4.h"

namespace reports::forms {

class Tprn_Articulos4a : public InventarioValorado {
public:
    explicit Tprn_Articulos4a(engine::TDvDbf& articulos);

    // Groups by FAMILIA (headed by the family's name) or, `porImpuesto`, by IVA.
    void Agrupar(bool porImpuesto);

    report::Group* QRGroup1;
};

}  // namespace reports::forms
