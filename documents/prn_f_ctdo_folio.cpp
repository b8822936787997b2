/*
 * Derives the Letter-paper cash invoice from the base cash model and publishes the newest instance
 * globally.
 */
#include "documents/prn_f_ctdo_folio.h"
#include "documents/prn_f_ctdo.h"

namespace documents::forms {

Tprn_f_Ctdo_folio* prn_f_Ctdo_folio_ = nullptr;

TModeloFactura Tprn_f_Ctdo_folio::Modelo()
{
    TModeloFactura m = Tprn_f_Ctdo::Modelo();
    m.papel = TModeloFactura::Papel::Carta;
    // Replaces the inherited job title; the note and discount texts stay those of the base cash
    // model.
    m.tituloTrabajo = QStringLiteral("Factura Venta Rápida");
    m.columnaTipo = false;
    m.fotoPie = false;
    return m;
}

Tprn_f_Ctdo_folio::Tprn_f_Ctdo_folio(const TFuentesFactura& fuentes, TEntorno entorno)
    : TFacturaVenta(Modelo(), fuentes, entorno)
{
    prn_f_Ctdo_folio_ = this;
}

Tprn_f_Ctdo_folio::~Tprn_f_Ctdo_folio()
{
    if (prn_f_Ctdo_folio_ == this) prn_f_Ctdo_folio_ = nullptr;
}

}  // namespace documents::forms
