/*
 * Builds the client listing's form from the description MiembroTerceros() gives for clients,
 * setting its name and a callback that makes a new Tprn_clientes on the table it receives.
 */
#include "reports/fimp_cli.h"

#include "reports/prn_cli.h"
#include "reports/terceros.h"

namespace reports::forms {

namespace {
Miembro miembro()
{
    Miembro m = MiembroTerceros(Tercero::Cliente, QStringLiteral("Consultas Impresas \"Fichero de Clientes"), {});
    m.nombre = QStringLiteral("TF_IMP_CLI");
    m.listado = [](engine::TDvDbf& t, int) { return std::make_unique<Tprn_clientes>(t); };
    return m;
}
}  // namespace

TF_IMP_CLI::TF_IMP_CLI(QWidget* parent) : ConsultaImpresa(miembro(), parent) {}

}  // namespace reports::forms
