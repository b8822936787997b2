#pragma once
// Tprn_albaran_cdo_A5: the credit sale's delivery note on landscape A5, the client block only.
#include "documents/albaranventa.h"

namespace documents::forms {

class Tprn_albaran_cdo_A5 : public TAlbaranVenta {
public:
    Tprn_albaran_cdo_A5(const TFuentesVenta& fuentes, TEntorno entorno);
    ~Tprn_albaran_cdo_A5() override;
    static TModeloAlbaran Modelo();
};

// The one instance while it exists.
extern Tprn_albaran_cdo_A5* prn_albaran_cdo_A5;

}  // namespace documents::forms
