/*
 * Adapts the default invoice model to Letter paper for TFacturaVenta and registers the instance
 * globally.
 */
#include "documents/prn_f_cdto_folio.h"

namespace documents::forms {

Tprn_f_cdto_folio* prn_f_cdto_folio_ = nullptr;

TModeloFactura Tprn_f_cdto_folio::Modelo()
{
    TModeloFactura m;
    m.papel = TModeloFactura::Papel::Carta;
    m.columnaTipo = false;
    m.logoCabecera = false;
    m.fotoPie = false;
    // Discount as full price less amount charged: 3 units at 10 with an `importen` of 27 give 30 -
    // 27 = 3.
    m.dtosNetos = QStringLiteral("sum(PVPn * cantidad)- sum(importen)");
    return m;
}

Tprn_f_cdto_folio::Tprn_f_cdto_folio(const TFuentesFactura& fuentes, TEntorno entorno)
    : TFacturaVenta(Modelo(), fuentes, entorno)
{
    prn_f_cdto_folio_ = this;
}

Tprn_f_cdto_folio::~Tprn_f_cdto_folio()
{
    if (prn_f_cdto_folio_ == this) prn_f_cdto_folio_ = nullptr;
}

}  // namespace documents::forms
