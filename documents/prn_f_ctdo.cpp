/*
 * Describes the cash invoice as a model handed to the shared sale invoice, and keeps the newest
 * instance in a global pointer.
 */
#include "documents/prn_f_ctdo.h"

namespace documents::forms {

Tprn_f_Ctdo* prn_f_Ctdo_ = nullptr;

// Static, because the constructor calls it before the base class exists.
TModeloFactura Tprn_f_Ctdo::Modelo()
{
    TModeloFactura m;
    m.credito = false;
    m.tituloTrabajo = QStringLiteral("Factura de Contado");
    m.textoNota = QStringLiteral("Factura Simplificada nº");
    m.textoDtos = QStringLiteral("Dtos.Incluidos");
    m.exento = false;
    m.totalUnicoSoloRanuras = true;
    return m;
}

Tprn_f_Ctdo::Tprn_f_Ctdo(const TFuentesFactura& fuentes, TEntorno entorno) : TFacturaVenta(Modelo(), fuentes, entorno)
{
    prn_f_Ctdo_ = this;
}

Tprn_f_Ctdo::~Tprn_f_Ctdo()
{
    if (prn_f_Ctdo_ == this) prn_f_Ctdo_ = nullptr;
}

}  // namespace documents::forms
