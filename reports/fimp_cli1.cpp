/*
 * Builds the client labels' form from the description MiembroTerceros() gives for clients, setting
 * its name, print button, hint and stay-open flag, and a callback that makes a new Tprn_eticli on
 * the table it receives.
 */
#include "reports/fimp_cli1.h"

#include "reports/eti_cli.h"
#include "reports/terceros.h"

namespace reports::forms {

namespace {
Miembro miembro()
{
    Miembro m = MiembroTerceros(Tercero::Cliente, QStringLiteral("Consultas Impresas \"Etiquetas  Clientes\""), {});
    m.nombre = QStringLiteral("TF_IMP_CLI1");
    m.botonImprimir = QStringLiteral("btn_imrpimir");
    m.pistaImprimir = QStringLiteral("Impresión de Etiquetas de Clientes");
    m.sigueAbierta = true;
    m.listado = [](engine::TDvDbf& t, int) { return std::make_unique<Tprn_eticli>(t); };
    return m;
}
}  // namespace

TF_IMP_CLI1::TF_IMP_CLI1(QWidget* parent) : ConsultaImpresa(miembro(), parent) {}

}  // namespace reports::forms
