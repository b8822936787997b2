#pragma once
// Tprn_eArticulos_a: the short listing of the article statistics file, Letter portrait, one
// line per article (code, description, family, units bought, units sold and stock) and at
// the end the sums of the units bought and sold.
#include "reports/listadoestadistica.h"

namespace reports::forms {

class Tprn_eArticulos_a : public ListadoEstadistica {
public:
    explicit Tprn_eArticulos_a(engine::TDvDbf& tabla);

    report::Label* LB_CODIGO;
    report::Label* lb_fam;
    report::ExprField* QRExpr1;  // units bought
    report::ExprField* QRExpr2;  // units sold

private:
    void QRBand2BeforePrint();
};

}  // namespace reports::forms
