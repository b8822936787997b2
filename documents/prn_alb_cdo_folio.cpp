/*
 * Configures the Letter cash page through the model passed to TAlbaranVenta, and keeps the global
 * pointer on the latest instance built.
 */
#include "documents/prn_alb_cdo_folio.h"

namespace documents::forms {

Tprn_albaran_cto_folio* prn_albaran_cto_folio = nullptr;

TModeloAlbaran Tprn_albaran_cto_folio::Modelo()
{
    // `titulo` and `textoDtos` are not assigned, unlike in the A4 and A5 cash models, so this page
    // takes their defaults.
    TModeloAlbaran m;
    m.papel = TModeloAlbaran::Papel::Carta;
    m.credito = false;
    m.tituloTrabajo = QStringLiteral("Ventas - Tickets");
    m.numero = TModeloAlbaran::Numero::AlbaranN;
    m.empresa = TModeloAlbaran::Empresa::Fija;
    m.cliente = TModeloAlbaran::Cliente::Ninguno;
    m.pagos = false;
    m.fotoPie = false;
    m.exento = false;
    m.totales = TModeloAlbaran::Totales::SinTotalUnico;
    return m;
}

Tprn_albaran_cto_folio::Tprn_albaran_cto_folio(const TFuentesVenta& fuentes, TEntorno entorno)
    : TAlbaranVenta(Modelo(), fuentes, entorno)
{
    prn_albaran_cto_folio = this;
}

Tprn_albaran_cto_folio::~Tprn_albaran_cto_folio()
{
    // Without the comparison, destroying an older instance would unregister the newer one.
    if (prn_albaran_cto_folio == this) prn_albaran_cto_folio = nullptr;
}

}  // namespace documents::forms
