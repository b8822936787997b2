/*
 * Derives the A5 cash invoice from the base cash model, overriding only paper, zoom and omitted
 * parts.
 */
#include "documents/prn_f_ctdo_a5.h"
#include "documents/prn_f_ctdo.h"

namespace documents::forms {

Tprn_f_Ctdo_a5* prn_f_Ctdo_a5_ = nullptr;

TModeloFactura Tprn_f_Ctdo_a5::Modelo()
{
    // Texts and the credit flag come from the base model, so changes there reach this form too.
    TModeloFactura m = Tprn_f_Ctdo::Modelo();
    m.papel = TModeloFactura::Papel::A5;
    m.columnaTipo = false;
    m.logoCabecera = false;
    m.fotoPie = false;
    m.zoomDiseno = 100;
    return m;
}

Tprn_f_Ctdo_a5::Tprn_f_Ctdo_a5(const TFuentesFactura& fuentes, TEntorno entorno) : TFacturaVenta(Modelo(), fuentes, entorno)
{
    prn_f_Ctdo_a5_ = this;
}

Tprn_f_Ctdo_a5::~Tprn_f_Ctdo_a5()
{
    if (prn_f_Ctdo_a5_ == this) prn_f_Ctdo_a5_ = nullptr;
}

}  // namespace documents::forms
