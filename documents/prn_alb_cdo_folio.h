#pragma once
// Tprn_albaran_cto_folio: the cash sale's page on Letter paper, a delivery note whose company
// block always prints.
#include "documents/albaranventa.h"

namespace documents::forms {

class Tprn_albaran_cto_folio : public TAlbaranVenta {
public:
    Tprn_albaran_cto_folio(const TFuentesVenta& fuentes, TEntorno entorno);
    ~Tprn_albaran_cto_folio() override;
    static TModeloAlbaran Modelo();
};

// The one instance while it exists.
extern Tprn_albaran_cto_folio* prn_albaran_cto_folio;

}  // namespace documents::forms
