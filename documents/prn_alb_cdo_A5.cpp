/*
 * Describes the A5 cash invoice as a set of model values that TAlbaranVenta receives at
 * construction. The constructor then publishes the instance through the global pointer, and the
 * destructor withdraws it.
 */
#include "documents/prn_alb_cdo_A5.h"

namespace documents::forms {

Tprn_albaran_cto_A5* prn_albaran_cto_A5 = nullptr;

// Static because the constructor calls it to build the argument of its base, before the object
// itself exists. Settings not assigned here keep the defaults of TModeloAlbaran.
TModeloAlbaran Tprn_albaran_cto_A5::Modelo()
{
    TModeloAlbaran m;
    m.papel = TModeloAlbaran::Papel::A5;
    m.credito = false;
    m.titulo = QStringLiteral("Factura Simplificada");
    m.tituloTrabajo = QStringLiteral("Ventas - Factura Simplificada");
    m.numero = TModeloAlbaran::Numero::FacturaN;
    m.empresa = TModeloAlbaran::Empresa::Compacta;
    m.cliente = TModeloAlbaran::Cliente::Ninguno;
    m.pagos = false;
    m.fotoPie = false;
    m.tiraLateral = false;
    m.exento = false;
    m.totales = TModeloAlbaran::Totales::SoloEtiquetas;
    m.textoDtos = QStringLiteral("Dto. Incluido.");
    m.mascaraTotalUnico = QStringLiteral("##,###,##0.00 €");
    m.sinTotalUnicoEnOpcion1 = true;
    return m;
}

Tprn_albaran_cto_A5::Tprn_albaran_cto_A5(const TFuentesVenta& fuentes, TEntorno entorno)
    : TAlbaranVenta(Modelo(), fuentes, entorno)
{
    prn_albaran_cto_A5 = this;
}

Tprn_albaran_cto_A5::~Tprn_albaran_cto_A5()
{
    // A later instance may have taken the pointer over; it then stays.
    if (prn_albaran_cto_A5 == this) prn_albaran_cto_A5 = nullptr;
}

}  // namespace documents::forms
