#pragma once
// Tprn_ft_Cdto: the listing of the invoices of delivery notes, "CIF/NIF" under the client.
#include "reports/prn_facturas.h"

namespace reports::forms {

class Tprn_ft_Cdto : public RelacionFacturas {
public:
    explicit Tprn_ft_Cdto(engine::TDvDbf& tabla);
};

}  // namespace reports::forms
