#pragma once
// Tprn_albaran_cto_A5: the cash sale's simplified invoice on landscape A5, the company block only.
#include "documents/albaranventa.h"

namespace documents::forms {

class Tprn_albaran_cto_A5 : public TAlbaranVenta {
public:
    Tprn_albaran_cto_A5(const TFuentesVenta& fuentes, TEntorno entorno);
    ~Tprn_albaran_cto_A5() override;
    static TModeloAlbaran Modelo();
};

// The one instance while it exists.
extern Tprn_albaran_cto_A5* prn_albaran_cto_A5;

}  // namespace documents::forms
