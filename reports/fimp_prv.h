#pragma once
// TF_IMP_PRV: the supplier listing's selection form (Tprn_proveedores), by code or by name,
// its caption naming the order; it closes after a print.
#include "reports/consultaimpresa.h"

namespace reports::forms {

class TF_IMP_PRV : public ConsultaImpresa {
    Q_OBJECT
public:
    explicit TF_IMP_PRV(QWidget* parent = nullptr);
};

}  // namespace reports::forms
