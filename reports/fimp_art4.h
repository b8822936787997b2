#pragma once
// TF_IMP_ART4: the article labels' selection form. The ranges by code, description, family
// and reference print one label per article of the article table in the item's order;
// "por &Selección" shows the picking panel, whose list is always in text order and loses an
// entry when it is clicked, and prints the picked articles through "datos_tmp.dbf" in list
// order. `Seleccion1` chooses the layout.
#include "engine/udvfds.h"
#include "reports/consultaimpresa.h"

class QComboBox;

namespace reports::forms {

class CajaEtiqueta;
class PanelSeleccion;

// The item that prints the picked articles.
inline constexpr int kItemEtiquetasSeleccion = 4;

class TF_IMP_ART4 : public ConsultaImpresa {
    Q_OBJECT
public:
    explicit TF_IMP_ART4(QWidget* parent = nullptr);
    ~TF_IMP_ART4() override;

    CajaEtiqueta* pn_etiqueta;
    QComboBox* Seleccion1;
    PanelSeleccion* pn_selec;
    engine::TDvDbf tb_temp;

    // The code of the article the grid stands on, added to the picked list unless there.
    void AnadirSeleccionado();
    // The picked codes in list order.
    QStringList Seleccionados() const;
    // The picking panel shown with "por &Selección" only (and the list emptied then).
    void AlElegir(int item);
    // The chosen layout on the article table, or on the picked articles once they are
    // copied into the work table.
    std::unique_ptr<report::Report> Listado(engine::TDvDbf& articulos, int item);

protected:
    void onAdd() override;     // F2
    void onDelete() override;  // F3

private:
    void construir();
};

}  // namespace reports::forms
