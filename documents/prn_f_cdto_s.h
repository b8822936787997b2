#pragma once
// Tprn_f_cdtos: the direct invoice of an exempt client's credit sale: the
// total and the client's usual payment method at the foot of every page.
#include "documents/facturadirecta.h"

namespace documents::forms {

class Tprn_f_cdtos : public TFacturaDirecta {
public:
    Tprn_f_cdtos(const TFuentesFactura& fuentes, TEntorno entorno);
    ~Tprn_f_cdtos() override;
};

// The one instance while it exists.
extern Tprn_f_cdtos* prn_f_cdtos_;

}  // namespace documents::forms
