/*
 * Takes the description MiembroTerceros makes for suppliers, adds its own name and listing, and
 * builds the ConsultaImpresa form from it.
 */
#include "reports/fimp_prv.h"

#include "reports/prn_prv.h"
#include "reports/terceros.h"

namespace reports::forms {

namespace {
Miembro miembro()
{
    // The caption comes in two pieces, its closing quote apart.
    Miembro m = MiembroTerceros(Tercero::Proveedor, QStringLiteral("Consultas Impresas \"Fichero de Proveedores"),
                                QStringLiteral("\""));
    m.nombre = QStringLiteral("TF_IMP_PRV");
    m.listado = [](engine::TDvDbf& t, int) { return std::make_unique<Tprn_proveedores>(t); };
    return m;
}
}  // namespace

TF_IMP_PRV::TF_IMP_PRV(QWidget* parent) : ConsultaImpresa(miembro(), parent) {}

}  // namespace reports::forms
