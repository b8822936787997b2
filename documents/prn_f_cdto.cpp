/*
 * Builds the A4 invoice from an untouched TModeloFactura, the baseline the A5 and Letter invoices
 * change, and registers the instance globally.
 */
#include "documents/prn_f_cdto.h"

namespace documents::forms {

Tprn_f_cdto* prn_f_cdto_ = nullptr;

TModeloFactura Tprn_f_cdto::Modelo() { return {}; }

Tprn_f_cdto::Tprn_f_cdto(const TFuentesFactura& fuentes, TEntorno entorno) : TFacturaVenta(Modelo(), fuentes, entorno)
{
    prn_f_cdto_ = this;
}

Tprn_f_cdto::~Tprn_f_cdto()
{
    if (prn_f_cdto_ == this) prn_f_cdto_ = nullptr;
}

}  // namespace documents::forms
