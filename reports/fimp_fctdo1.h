#pragma once
// TF_IMP_FCTDO: the listing of the simplified invoices (the invoices of tickets).
#include "reports/facturasform.h"

namespace reports::forms {

class TF_IMP_FCTDO : public ListadoFacturas {
    Q_OBJECT
public:
    explicit TF_IMP_FCTDO(QWidget* parent = nullptr);
};

}  // namespace reports::forms
