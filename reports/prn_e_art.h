#pragma once
// Tprn_eArticulos: the full listing of the article statistics file, Letter landscape, four
// lines per article (description, code and family; reference, stock and the latest
// purchase and sale; the purchases' and the sales' lowest and highest price with their
// dates, units, amount and average, and the profit), and at the end the sums of the
// amounts bought and sold and of the profit over the articles listed.
#include "reports/listadoestadistica.h"

namespace reports::forms {

class Tprn_eArticulos : public ListadoEstadistica {
public:
    explicit Tprn_eArticulos(engine::TDvDbf& tabla);

    report::Label* LB_CODIGO;
    report::Label* LB_FAM;
    report::ExprField* QRExpr1;  // profit
    report::ExprField* QRExpr2;  // sales
    report::ExprField* QRExpr3;  // purchases

private:
    void QRBand2BeforePrint();
};

}  // namespace reports::forms
