/*
 * Builds the direct invoice on TFacturaDirecta with a one-value model given in place, and
 * registers the instance globally.
 */
#include "documents/prn_f_cdto_c.h"

namespace documents::forms {

Tprn_f_cdtoc* prn_f_cdtoc_ = nullptr;

Tprn_f_cdtoc::Tprn_f_cdtoc(const TFuentesFactura& fuentes, TEntorno entorno)
    : TFacturaDirecta(TModeloDirecta{true}, fuentes, entorno)
{
    prn_f_cdtoc_ = this;
}

Tprn_f_cdtoc::~Tprn_f_cdtoc()
{
    if (prn_f_cdtoc_ == this) prn_f_cdtoc_ = nullptr;
}

}  // namespace documents::forms
