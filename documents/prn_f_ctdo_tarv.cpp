/*
 * Sets the model and job title of a pre-printed cash invoice and publishes the newest instance
 * globally.
 */
#include "documents/prn_f_ctdo_tarv.h"

namespace documents::forms {

Tprn_f_Ctdo_tarven* prn_f_Ctdo_tarven_ = nullptr;

Tprn_f_Ctdo_tarven::Tprn_f_Ctdo_tarven(const TFuentesFactura& fuentes, TEntorno entorno)
    : TFacturaPreimpresa(TModeloPreimpresa{false, QStringLiteral("Factura de Contado")}, fuentes, entorno)
{
    prn_f_Ctdo_tarven_ = this;
}

Tprn_f_Ctdo_tarven::~Tprn_f_Ctdo_tarven()
{
    // A newer instance may already own the pointer.
    if (prn_f_Ctdo_tarven_ == this) prn_f_Ctdo_tarven_ = nullptr;
}

}  // namespace documents::forms
