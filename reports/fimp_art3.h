#pragma once
// TF_IMP_ART3: the valued inventory's selection form. The below-minimum listing's ranges
// and filter boxes (no supplier), two more items (secondary reference, and the tax types,
// whose bounds are article codes and whose listing groups by tax type), the valuation
// "Costos/Ventas", "Costos" or "Ventas" that chooses the value columns and sums, and the
// stock condition: stock above `valor_e`, every article, or stock under `valor_e1`.
#include "reports/articulos.h"

class QButtonGroup;
class QSpinBox;

namespace report {
class Report;
}

namespace reports::forms {

class TF_IMP_ART3 : public ConsultaImpresa {
    Q_OBJECT
public:
    explicit TF_IMP_ART3(QWidget* parent = nullptr);

    static constexpr int kItemImpuestos = 6;

    CajasFiltro* pn_datos;
    QGroupBox* Seleccion1;  // valuation
    QGroupBox* seleccion2;  // stock condition
    QSpinBox* valor_e;
    QSpinBox* valor_e1;

    int ValoracionElegida() const;
    int CondicionElegida() const;

    // The range's filter with the filter boxes and the stock condition.
    Seleccion Completar(const std::string& filtro) const;
    std::unique_ptr<report::Report> Listado(engine::TDvDbf& articulos, int item);
    // A reference upper bound is padded with blanks, or cut, to 13 characters.
    void AntesDeFiltrar();

protected:
    void onSearch() override;  // F10 in a filter box searches for "Hasta"
    void showEvent(QShowEvent* e) override;

private:
    void construir();
    QButtonGroup* valoracion_;
    QButtonGroup* stock_;
};

}  // namespace reports::forms
