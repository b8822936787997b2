/*
 * Fixes the model of a direct invoice and publishes the newest instance in a global pointer until
 * its destruction.
 */
#include "documents/prn_f_cdto_s.h"

namespace documents::forms {

Tprn_f_cdtos* prn_f_cdtos_ = nullptr;

Tprn_f_cdtos::Tprn_f_cdtos(const TFuentesFactura& fuentes, TEntorno entorno)
    : TFacturaDirecta(TModeloDirecta{false}, fuentes, entorno)
{
    prn_f_cdtos_ = this;
}

Tprn_f_cdtos::~Tprn_f_cdtos()
{
    if (prn_f_cdtos_ == this) prn_f_cdtos_ = nullptr;
}

}  // namespace documents::forms
