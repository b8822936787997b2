#pragma once
// TF_IMP_PRV1: the supplier address labels' selection form (Tprn_etiprv), by code or by
// name, its caption naming the order; it stays open after a print for another range.
#include "reports/consultaimpresa.h"

namespace reports::forms {

class TF_IMP_PRV1 : public ConsultaImpresa {
    Q_OBJECT
public:
    explicit TF_IMP_PRV1(QWidget* parent = nullptr);
};

}  // namespace reports::forms
