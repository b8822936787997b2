/*
 * Sets the model and job title of a pre-printed invoice and publishes the newest instance
 * globally.
 */
#include "documents/prn_f_cdto_tarv.h"

namespace documents::forms {

Tprn_f_Cdto_tarven* prn_f_Cdto_tarven_ = nullptr;

Tprn_f_Cdto_tarven::Tprn_f_Cdto_tarven(const TFuentesFactura& fuentes, TEntorno entorno)
    : TFacturaPreimpresa(TModeloPreimpresa{true, QStringLiteral("Factura de Creditos")}, fuentes, entorno)
{
    prn_f_Cdto_tarven_ = this;
}

Tprn_f_Cdto_tarven::~Tprn_f_Cdto_tarven()
{
    // A newer instance may already own the pointer.
    if (prn_f_Cdto_tarven_ == this) prn_f_Cdto_tarven_ = nullptr;
}

}  // namespace documents::forms
