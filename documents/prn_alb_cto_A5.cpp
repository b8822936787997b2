/*
 * Turns the A5 credit note into model values for TAlbaranVenta, which is constructed from them,
 * and tracks the current instance in a global pointer.
 */
#include "documents/prn_alb_cto_A5.h"

namespace documents::forms {

Tprn_albaran_cdo_A5* prn_albaran_cdo_A5 = nullptr;

// Changes only what differs from the model's defaults; `credito` is not touched, whereas the cash
// models set it to false.
TModeloAlbaran Tprn_albaran_cdo_A5::Modelo()
{
    TModeloAlbaran m;
    m.papel = TModeloAlbaran::Papel::A5;
    m.numero = TModeloAlbaran::Numero::AlbaranN;
    m.empresa = TModeloAlbaran::Empresa::Ninguna;
    m.cliente = TModeloAlbaran::Cliente::Compacto;
    m.pagos = false;
    m.fotoPie = false;
    m.tiraLateral = false;
    m.totales = TModeloAlbaran::Totales::SoloEtiquetas;
    m.textoDtos = QStringLiteral("Dtos. Incluidos");
    return m;
}

Tprn_albaran_cdo_A5::Tprn_albaran_cdo_A5(const TFuentesVenta& fuentes, TEntorno entorno)
    : TAlbaranVenta(Modelo(), fuentes, entorno)
{
    prn_albaran_cdo_A5 = this;
}

Tprn_albaran_cdo_A5::~Tprn_albaran_cdo_A5()
{
    if (prn_albaran_cdo_A5 == this) prn_albaran_cdo_A5 = nullptr;
}

}  // namespace documents::forms
