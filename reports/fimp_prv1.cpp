/*
 * Adapts the supplier description of MiembroTerceros to print address labels, then hands it to
 * ConsultaImpresa.
 */
#include "reports/fimp_prv1.h"

#include "reports/eti_prv.h"
#include "reports/terceros.h"

namespace reports::forms {

namespace {
Miembro miembro()
{
    // Here the caption is whole, with both quotes in the first piece.
    Miembro m = MiembroTerceros(Tercero::Proveedor, QStringLiteral("Consultas Impresas \"Etiquetas de Proveedores\""), {});
    m.nombre = QStringLiteral("TF_IMP_PRV1");
    m.pistaImprimir = QStringLiteral("Impresión de Etiquetas de Proveedores");
    // Keeps the form open after a print.
    m.sigueAbierta = true;
    m.listado = [](engine::TDvDbf& t, int) { return std::make_unique<Tprn_etiprv>(t); };
    return m;
}
}  // namespace

TF_IMP_PRV1::TF_IMP_PRV1(QWidget* parent) : ConsultaImpresa(miembro(), parent) {}

}  // namespace reports::forms
