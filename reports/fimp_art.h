#pragma once
// TF_IMP_ART: the article listing's selection form. Besides the ranges by code,
// description, family, reference and secondary reference (narrowed by the four filter
// boxes), "por &Selección" shows a picking panel: the codes typed in `b_codigo` or the
// references in `b_referencia` move the article grid, and a click on the grid picks the
// article under the cursor once. The picked list is copied into "datos_tmp.dbf" at the
// print and printed in list order. With "Fotografias" each article prints with its photo.
#include "engine/udvfds.h"
#include "reports/articulos.h"
#include "reports/panelseleccion.h"

class QCheckBox;
class QListWidget;

namespace platform::qt {
class TDBGrid;
}

namespace report {
class Report;
}

namespace reports::forms {

class TF_IMP_ART : public ConsultaImpresa {
    Q_OBJECT
public:
    explicit TF_IMP_ART(QWidget* parent = nullptr);
    ~TF_IMP_ART() override;

    CajasFiltro* pn_datos;
    QCheckBox* fotos;
    PanelSeleccion* pn_selec;
    // The panel's controls.
    platform::qt::TDBGrid* DBGrid1;
    engine::TDvDbf tb_temp;

    // The code of the article the grid stands on, added to the picked list unless there.
    void AnadirSeleccionado();
    // The picked codes in list order.
    QStringList Seleccionados() const;
    // The picking panel shown with "por &Selección" only (and the list emptied then).
    void AlElegir(int item);
    // The layout of the current item; the picked articles are first copied into the work table.
    std::unique_ptr<report::Report> Listado(engine::TDvDbf& articulos, int item);

protected:
    void onAdd() override;     // F2
    void onDelete() override;  // F3
    void onSearch() override;  // F10 in a filter box searches for "Hasta"

private:
    void construir();
};

}  // namespace reports::forms
