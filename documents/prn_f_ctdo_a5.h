#pragma once
// Tprn_f_Ctdo_a5: the invoice of a client's cash tickets on A5 landscape, twin
// of the delivery-note one; it keeps its side margins.
#include "documents/facturaventa.h"

namespace documents::forms {

class Tprn_f_Ctdo_a5 : public TFacturaVenta {
public:
    Tprn_f_Ctdo_a5(const TFuentesFactura& fuentes, TEntorno entorno);
    ~Tprn_f_Ctdo_a5() override;
    static TModeloFactura Modelo();
};

// The one instance while it exists.
extern Tprn_f_Ctdo_a5* prn_f_Ctdo_a5_;

}  // namespace documents::forms
