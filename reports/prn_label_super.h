#pragma once
// Tlabel_super ("Etiquetas Super"): description, code and a 48-point price, 37.6 mm a
// label, on a sheet with a 4 mm left margin.
#include "reports/prn_label.h"

namespace reports::forms {

class Tlabel_super : public EtiquetaArticulo {
public:
    explicit Tlabel_super(engine::TDvDbf& articulos);
};

}  // namespace reports::forms
