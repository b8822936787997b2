#pragma once
// Tprn_etiprv: the address labels of the suppliers table as it stands (filtered and ordered
// by the selection form).
#include "reports/eti_terceros.h"

namespace reports::forms {

class Tprn_etiprv : public Tprn_etiquetas {
public:
    explicit Tprn_etiprv(engine::TDvDbf& table);
};

}  // namespace reports::forms
