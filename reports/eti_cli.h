#pragma once
// Tprn_eticli: the address labels of the clients table as it stands (filtered and ordered
// by the selection form).
#include "reports/eti_terceros.h"

namespace reports::forms {

class Tprn_eticli : public Tprn_etiquetas {
public:
    explicit Tprn_eticli(engine::TDvDbf& table);
};

}  // namespace reports::forms
