#pragma once
// What the two below-minimum layouts (Tprn_Articulos3, Tprn_Articulos3a) share: the article
// listings' Letter portrait page with the heading "Relación de Artículos bajo Mínimos",
// the five columns description, reference, code, stock and minimum stock, and the quantity
// masks that follow the shop's quantities (with or without decimals). Nothing prints when no
// article passes; the footer is on the last page only.
#include "reports/prn_articulos.h"

namespace reports::forms {

class ListadoBajoMinimos : public ListadoArticulos {
public:
    // "###,##0.00" for both quantity columns when quantities have decimals, else "###,##0".
    void Cantidades(bool decimales);

protected:
    ListadoBajoMinimos(engine::TDvDbf& articulos, const QString& titulo, bool familias);
};

// The mask of a printed quantity: two decimals or none.
QString MascaraCantidad(bool decimales);

}  // namespace reports::forms
