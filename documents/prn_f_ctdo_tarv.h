#pragma once
// Tprn_f_Ctdo_tarven: the invoice of a client's cash tickets on pre-printed
// stationery.
#include "documents/facturapreimpresa.h"

namespace documents::forms {

class Tprn_f_Ctdo_tarven : public TFacturaPreimpresa {
public:
    Tprn_f_Ctdo_tarven(const TFuentesFactura& fuentes, TEntorno entorno);
    ~Tprn_f_Ctdo_tarven() override;
};

// The one instance while it exists.
extern Tprn_f_Ctdo_tarven* prn_f_Ctdo_tarven_;

}  // namespace documents::forms
