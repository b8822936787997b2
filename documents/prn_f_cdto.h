#pragma once
// Tprn_f_cdto: the invoice of a client's delivery notes on A4, in full.
#include "documents/facturaventa.h"

namespace documents::forms {

class Tprn_f_cdto : public TFacturaVenta {
public:
    Tprn_f_cdto(const TFuentesFactura& fuentes, TEntorno entorno);
    ~Tprn_f_cdto() override;
    static TModeloFactura Modelo();
};

// The one instance while it exists.
extern Tprn_f_cdto* prn_f_cdto_;

}  // namespace documents::forms
