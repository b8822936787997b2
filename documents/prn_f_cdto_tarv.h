#pragma once
// Tprn_f_Cdto_tarven: the invoice of a client's delivery notes on pre-printed
// stationery.
#include "documents/facturapreimpresa.h"

namespace documents::forms {

class Tprn_f_Cdto_tarven : public TFacturaPreimpresa {
public:
    Tprn_f_Cdto_tarven(const TFuentesFactura& fuentes, TEntorno entorno);
    ~Tprn_f_Cdto_tarven() override;
};

// The one instance while it exists.
extern Tprn_f_Cdto_tarven* prn_f_Cdto_tarven_;

}  // namespace documents::forms
