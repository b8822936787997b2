#pragma once
// Tlabel_art ("Cod. Barras"): the description and a 26-point price, 33.6 mm a label (no bar
// code is printed).
#include "reports/prn_label.h"

namespace reports::forms {

class Tlabel_art : public EtiquetaArticulo {
public:
    explicit Tlabel_art(engine::TDvDbf& articulos);
};

}  // namespace reports::forms
