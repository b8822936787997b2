#pragma once
// Tprn_f_cdtoc: the direct invoice of a credit sale: the tax summary at the
// foot of every page.
#include "documents/facturadirecta.h"

namespace documents::forms {

class Tprn_f_cdtoc : public TFacturaDirecta {
public:
    Tprn_f_cdtoc(const TFuentesFactura& fuentes, TEntorno entorno);
    ~Tprn_f_cdtoc() override;
};

// The one instance while it exists.
extern Tprn_f_cdtoc* prn_f_cdtoc_;

}  // namespace documents::forms
