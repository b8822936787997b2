#pragma once
// Tprn_albaran_cto: the cash sale's simplified invoice on A4: the company block, no client.
#include "documents/albaranventa.h"

namespace documents::forms {

class Tprn_albaran_cto : public TAlbaranVenta {
public:
    Tprn_albaran_cto(const TFuentesVenta& fuentes, TEntorno entorno);
    ~Tprn_albaran_cto() override;
    static TModeloAlbaran Modelo();
};

// The one instance while it exists.
extern Tprn_albaran_cto* prn_albaran_cto;

}  // namespace documents::forms
