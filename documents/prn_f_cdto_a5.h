#pragma once
// Tprn_f_cdto_a5: the invoice of a client's delivery notes on A5 landscape:
// the client block without the company, each delivery note headed "Albarán nº" as on every other
// paper, and the totals set down at the foot of the last page.
#include "documents/facturaventa.h"

namespace documents::forms {

class Tprn_f_cdto_a5 : public TFacturaVenta {
public:
    Tprn_f_cdto_a5(const TFuentesFactura& fuentes, TEntorno entorno);
    ~Tprn_f_cdto_a5() override;
    static TModeloFactura Modelo();
};

// The one instance while it exists.
extern Tprn_f_cdto_a5* prn_f_cdto_a5_;

}  // namespace documents::forms
