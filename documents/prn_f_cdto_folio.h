#pragma once
// Tprn_f_cdto_folio: the invoice of a client's delivery notes on Letter paper:
// the logo on the first page only, no foot picture and no rate column.
#include "documents/facturaventa.h"

namespace documents::forms {

class Tprn_f_cdto_folio : public TFacturaVenta {
public:
    Tprn_f_cdto_folio(const TFuentesFactura& fuentes, TEntorno entorno);
    ~Tprn_f_cdto_folio() override;
    static TModeloFactura Modelo();
};

// The one instance while it exists.
extern Tprn_f_cdto_folio* prn_f_cdto_folio_;

}  // namespace documents::forms
