#pragma once
// Tprn_clientes: the clients of the clients table as it stands (filtered and ordered by the
// selection form), "Relación de Clientes".
#include "reports/prn_terceros.h"

namespace reports::forms {

class Tprn_clientes : public Tprn_terceros {
public:
    explicit Tprn_clientes(engine::TDvDbf& table);
};

}  // namespace reports::forms
