/*
 * Derives the A5 invoice from the default invoice model by dropping parts and adjusting margins
 * and design zoom, then passes it to TFacturaVenta. The instance is reachable through a global
 * pointer until destroyed.
 */
#include "documents/prn_f_cdto_a5.h"

namespace documents::forms {

Tprn_f_cdto_a5* prn_f_cdto_a5_ = nullptr;

TModeloFactura Tprn_f_cdto_a5::Modelo()
{
    TModeloFactura m;
    m.papel = TModeloFactura::Papel::A5;
    m.columnaTipo = false;
    m.logoCabecera = false;
    m.fotoPie = false;
    m.exento = false;
    m.margenesLateralesCero = true;
    m.zoomDiseno = 120;
    return m;
}

Tprn_f_cdto_a5::Tprn_f_cdto_a5(const TFuentesFactura& fuentes, TEntorno entorno) : TFacturaVenta(Modelo(), fuentes, entorno)
{
    prn_f_cdto_a5_ = this;
}

Tprn_f_cdto_a5::~Tprn_f_cdto_a5()
{
    if (prn_f_cdto_a5_ == this) prn_f_cdto_a5_ = nullptr;
}

}  // namespace documents::forms
