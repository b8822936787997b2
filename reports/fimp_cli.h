#pragma once
// TF_IMP_CLI: the client listing's selection form (Tprn_clientes), by code or by name; it
// closes after a print.
#include "reports/consultaimpresa.h"

namespace reports::forms {

class TF_IMP_CLI : public ConsultaImpresa {
    Q_OBJECT
public:
    explicit TF_IMP_CLI(QWidget* parent = nullptr);
};

}  // namespace reports::forms
