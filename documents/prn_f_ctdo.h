#pragma once
// Tprn_f_Ctdo: the invoice of a client's cash tickets on A4.
#include "documents/facturaventa.h"

namespace documents::forms {

class Tprn_f_Ctdo : public TFacturaVenta {
public:
    Tprn_f_Ctdo(const TFuentesFactura& fuentes, TEntorno entorno);
    ~Tprn_f_Ctdo() override;
    static TModeloFactura Modelo();
};

// The one instance while it exists.
extern Tprn_f_Ctdo* prn_f_Ctdo_;

}  // namespace documents::forms
