/*
 * Prepares the Letter credit note by adjusting a default model before TAlbaranVenta is built from
 * it; the global pointer follows the last instance constructed.
 */
#include "documents/prn_alb_cto_folio.h"

namespace documents::forms {

Tprn_albaran_cdo_folio* prn_albaran_cdo_folio = nullptr;

TModeloAlbaran Tprn_albaran_cdo_folio::Modelo()
{
    TModeloAlbaran m;
    m.papel = TModeloAlbaran::Papel::Carta;
    m.numero = TModeloAlbaran::Numero::AlbaranN;
    m.cliente = TModeloAlbaran::Cliente::SinFaxNiDpto;
    m.pagos = false;
    m.fotoPie = false;
    m.totales = TModeloAlbaran::Totales::SinTotalUnico;
    return m;
}

Tprn_albaran_cdo_folio::Tprn_albaran_cdo_folio(const TFuentesVenta& fuentes, TEntorno entorno)
    : TAlbaranVenta(Modelo(), fuentes, entorno)
{
    prn_albaran_cdo_folio = this;
}

Tprn_albaran_cdo_folio::~Tprn_albaran_cdo_folio()
{
    // Only the registered instance resets the pointer, so the order of destruction does not
    // matter.
    if (prn_albaran_cdo_folio == this) prn_albaran_cdo_folio = nullptr;
}

}  // namespace documents::forms
