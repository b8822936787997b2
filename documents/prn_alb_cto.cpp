#include "documents/prn_alb_cto.h"

namespace documents::forms {

Tprn_albaran_cdo* prn_albaran_cdo = nullptr;

TModeloAlbaran Tprn_albaran_cdo::Modelo()
{
    TModeloAlbaran m;
    // The full member: every other one is told by what it changes here.
    m.mascaraImporte = QStringLiteral("##,###,##0.000");
    m.mascaraPvf = QStringLiteral("##,###,##0.00");
    return m;
}

Tprn_albaran_cdo::Tprn_albaran_cdo(const TFuentesVenta& fuentes, TEntorno entorno)
    : TAlbaranVenta(Modelo(), fuentes, entorno)
{
    prn_albaran_cdo = this;
}

Tprn_albaran_cdo::~Tprn_albaran_cdo()
{
    if (prn_albaran_cdo == this) prn_albaran_cdo = nullptr;
}

}  // namespace documents::forms
