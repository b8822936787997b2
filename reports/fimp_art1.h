#pragma once
// TF_IMP_ART1: the tariff listing's selection form. The ranges of the article listing
// (code, description, family, reference; no picking) with its filter boxes, the tariff
// 0 to 5 whose price is printed, with or without tax, with or without the cost price, and
// with each article's photograph on request.
#include "reports/articulos.h"

class QCheckBox;

namespace report {
class Report;
}

namespace reports::forms {

class TF_IMP_ART1 : public ConsultaImpresa {
    Q_OBJECT
public:
    explicit TF_IMP_ART1(QWidget* parent = nullptr);

    QLineEdit* tarifa;
    CajasFiltro* pn_datos;
    QCheckBox* d_costo;
    QCheckBox* d_netos;
    QCheckBox* fotos;

    // The digits filter of the bounds follows the item: digits only with the code kind.
    void AlElegir(int item);
    // The layout of the current item with the price of the tariff typed (an empty tariff
    // counts as 0) and the cost column as the boxes say.
    std::unique_ptr<report::Report> Listado(engine::TDvDbf& articulos, int item);

protected:
    void onSearch() override;  // F10 in a filter box searches for "Hasta"
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construir();
};

}  // namespace reports::forms
