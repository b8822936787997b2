#pragma once
// Tlabel_eti ("Articulos"): description, code, reference and a 20-point price, 33.6 mm a
// label.
#include "reports/prn_label.h"

namespace reports::forms {

class Tlabel_eti : public EtiquetaArticulo {
public:
    explicit Tlabel_eti(engine::TDvDbf& articulos);
};

}  // namespace reports::forms
