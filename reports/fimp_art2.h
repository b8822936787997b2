#pragma once
// TF_IMP_ART2: the below-minimum stock listing's selection form. The article listing's
// ranges by code, description, family and reference, narrowed by its filter boxes (here
// `Edit4` to `Edit7`) and, when "Filtrar Artículos del Proveedor" is ticked, to the articles
// whose first supplier is the one typed in `Edit3` or chosen in the supplier search. Every
// item lists the articles whose stock is at or under their minimum; the family items print
// them grouped by family.
#include "reports/articulos.h"

class QCheckBox;

namespace report {
class Report;
}

namespace reports::forms {

class TF_IMP_ART2 : public ConsultaImpresa {
    Q_OBJECT
public:
    explicit TF_IMP_ART2(QWidget* parent = nullptr);

    QCheckBox* fProveedor;
    QLineEdit* Edit3;  // supplier code: editable only while the box is ticked
    QToolButton* btn_buscar_proveedor;
    CajasFiltro* pn_datos;
    datamodel::forms::TFBusca1* FBusca_prv;

    // The range's filter with the below-minimum condition, the filter boxes and the supplier.
    Seleccion Completar(const std::string& filtro) const;
    std::unique_ptr<report::Report> Listado(engine::TDvDbf& articulos, int item);
    // A ticked supplier box left empty is cleared: every supplier is listed.
    void AntesDeFiltrar();

protected:
    void onSearch() override;  // F10: the supplier search in Edit3, "Hasta" in a filter box

private:
    void construir();
    // The supplier box follows the tick: editable and white, or emptied, read-only and silver.
    void proveedorMarcado();
    void buscarProveedor();
};

}  // namespace reports::forms
