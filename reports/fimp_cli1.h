#pragma once
// TF_IMP_CLI1: the client address labels' selection form (Tprn_eticli), by code or by name;
// it stays open after a print for another range.
#include "reports/consultaimpresa.h"

namespace reports::forms {

class TF_IMP_CLI1 : public ConsultaImpresa {
    Q_OBJECT
public:
    explicit TF_IMP_CLI1(QWidget* parent = nullptr);
};

}  // namespace reports::forms
