#pragma once
// Tprn_albaran_cdo_folio: the credit sale's delivery note on Letter paper.
#include "documents/albaranventa.h"

namespace documents::forms {

class Tprn_albaran_cdo_folio : public TAlbaranVenta {
public:
    Tprn_albaran_cdo_folio(const TFuentesVenta& fuentes, TEntorno entorno);
    ~Tprn_albaran_cdo_folio() override;
    static TModeloAlbaran Modelo();
};

// The one instance while it exists.
extern Tprn_albaran_cdo_folio* prn_albaran_cdo_folio;

}  // namespace documents::forms
