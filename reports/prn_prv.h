#pragma once
// Tprn_proveedores: the suppliers of the suppliers table as it stands (filtered and ordered
// by the selection form), "Relación de Proveedores".
#include "reports/prn_terceros.h"

namespace reports::forms {

class Tprn_proveedores : public Tprn_terceros {
public:
    explicit Tprn_proveedores(engine::TDvDbf& table);
};

}  // namespace reports::forms
