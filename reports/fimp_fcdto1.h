#pragma once
// TF_IMP_FCDTO: the listing of the invoices of delivery notes; its date bounds take digits and "/" only.
#include "reports/facturasform.h"

namespace reports::forms {

class TF_IMP_FCDTO : public ListadoFacturas {
    Q_OBJECT
public:
    explicit TF_IMP_FCDTO(QWidget* parent = nullptr);
};

}  // namespace reports::forms
