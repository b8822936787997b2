/*
 * Sets up the A4 cash invoice by filling a model and handing it to TAlbaranVenta; the class adds
 * no layout of its own. Each new instance also registers itself in the global pointer.
 */
#include "documents/prn_alb_cdo.h"

namespace documents::forms {

Tprn_albaran_cto* prn_albaran_cto = nullptr;

TModeloAlbaran Tprn_albaran_cto::Modelo()
{
    TModeloAlbaran m;
    m.credito = false;
    m.titulo = QStringLiteral("Factura Simplificada");
    m.tituloTrabajo = QStringLiteral("Ventas - Factura Simplificada");
    m.cliente = TModeloAlbaran::Cliente::Ninguno;
    m.codPostalEmpresaCinco = true;
    m.textoDtos = QStringLiteral("Dto. Incl.");
    m.exento = false;
    return m;
}

Tprn_albaran_cto::Tprn_albaran_cto(const TFuentesVenta& fuentes, TEntorno entorno)
    : TAlbaranVenta(Modelo(), fuentes, entorno)
{
    prn_albaran_cto = this;
}

Tprn_albaran_cto::~Tprn_albaran_cto()
{
    // Cleared only by the instance it points to, so destroying an older one leaves a newer one
    // registered.
    if (prn_albaran_cto == this) prn_albaran_cto = nullptr;
}

}  // namespace documents::forms
