#pragma once
// The choice of label layout on the article label forms: "Etiqueta :" and the drop-down
// `Seleccion1` with "Articulos", "Cod. Barras" and "Etiquetas Super". The box takes no typed
// text: a layout is always chosen, so a print always has a layout to print with.
#include <QWidget>
#include <memory>

#include "reports/prn_label.h"

class QComboBox;

namespace reports::forms {

class CajaEtiqueta : public QWidget {
    Q_OBJECT
public:
    explicit CajaEtiqueta(QWidget* parent = nullptr);
    QComboBox* Seleccion1;
    // The layout chosen, on `articulos`.
    std::unique_ptr<EtiquetaArticulo> Crear(engine::TDvDbf& articulos) const;
};

// The layout of item `modelo` of the drop-down (0 Tlabel_eti, 1 Tlabel_art, 2 Tlabel_super).
std::unique_ptr<EtiquetaArticulo> CrearEtiqueta(int modelo, engine::TDvDbf& articulos);

}  // namespace reports::forms
