#pragma once
// Tprn_albaran_cdo: the A4 delivery note of a credit sale, with the company and client blocks,
// the payment lines, the exemption label and the shop's side strip and foot picture.
#include "documents/albaranventa.h"

namespace documents::forms {

class Tprn_albaran_cdo : public TAlbaranVenta {
public:
    Tprn_albaran_cdo(const TFuentesVenta& fuentes, TEntorno entorno);
    ~Tprn_albaran_cdo() override;
    static TModeloAlbaran Modelo();
};

// The one instance while it exists.
extern Tprn_albaran_cdo* prn_albaran_cdo;

}  // namespace documents::forms
