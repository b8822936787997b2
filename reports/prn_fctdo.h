#pragma once
// Tprn_ft_Ctdo: the listing of the simplified invoices (the invoices of tickets), "NIF/CIF" under the client.
#include "reports/prn_facturas.h"

namespace reports::forms {

class Tprn_ft_Ctdo : public RelacionFacturas {
public:
    explicit Tprn_ft_Ctdo(engine::TDvDbf& tabla);
};

}  // namespace reports::forms
