#pragma once
// Tprn_f_Ctdo_folio: the invoice of a client's cash tickets on Letter paper:
// logos on both header bands, no foot picture and no rate column.
#include "documents/facturaventa.h"

namespace documents::forms {

class Tprn_f_Ctdo_folio : public TFacturaVenta {
public:
    Tprn_f_Ctdo_folio(const TFuentesFactura& fuentes, TEntorno entorno);
    ~Tprn_f_Ctdo_folio() override;
    static TModeloFactura Modelo();
};

// The one instance while it exists.
extern Tprn_f_Ctdo_folio* prn_f_Ctdo_folio_;

}  // namespace documents::forms
