/*
 * Places a one-line article layout on ListadoEstadistica and sums the units in the summary. The
 * code and family labels are created empty, and a handler on the detail band fills them from the
 * table's current record before each printing.
 */
#include "reports/prn_e_art_a.h"

#include <tuple>

#include "engine/udvfds.h"

namespace reports::forms {

Tprn_eArticulos_a::Tprn_eArticulos_a(engine::TDvDbf& tabla)
    : ListadoEstadistica(tabla, {.apaisado = false,
                                 .fechaDerecha = 192.9,
                                 .fechaTop = 3.4,
                                 .paginaDerecha = 193.1,
                                 .paginaTop = 7.1,
                                 .tituloLeft = 70.6,
                                 .tituloTop = 14.3})
{
    const std::tuple<const char*, double, const char*> titulos[] = {
        {"QRLabel2", 2.4, "Código"},    {"QRLabel3", 25.7, "Artículo"}, {"QRLabel4", 119.9, "Fam."},
        {"QRLabel5", 135.7, "Compras"}, {"QRLabel6", 161.1, "Ventas"},  {"QRLabel7", 182.3, "Stock"}};
    // The titles are UTF-8 bytes with accents, so they need fromUtf8; reading them as Latin-1
    // would garble "Código".
    for (const auto& [nombre, left, texto] : titulos)
        rotulo(pageHeader(), nombre, left, 28.6, QString::fromUtf8(texto), 10, true);

    report::DataBand& b = detail();
    b.height = 4.8;
    LB_CODIGO = &rotulo(b, "LB_CODIGO", 1.3, 0.3, QString());
    auto& descripcion = campo("DESCRIPCIO", 24.3, 0.3, false);
    descripcion.width = 88.1;
    // A fixed width keeps a long description from reaching the family: 24.3 + 88.1 = 112.4, short
    // of 118.5.
    descripcion.autoSize = false;
    lb_fam = &rotulo(b, "lb_fam", 118.5, 0.3, QString());
    campo("UDS_CP", 150.8, 0.3, true);
    campo("UDS_VT", 173.8, 0.3, true);
    campo("EXISTENCIA", 192.3, 0.3, true);
    b.beforePrint = [this](report::BandEvent&) { QRBand2BeforePrint(); };

    summary().height = 5.8;
    QRExpr1 = &suma("QRExpr1", 151.1, 0.0);
    QRExpr2 = &suma("QRExpr2", 173.8, 0.0);
}

void Tprn_eArticulos_a::QRBand2BeforePrint()
{
    // Runs for each article, before the band prints, so the masks are in place when the units are
    // drawn.
    mascarasUnidades();
    LB_CODIGO->caption = QString::number(tabla().FieldByName("CODIGO").AsInteger());
    lb_fam->caption = QString::number(tabla().FieldByName("FAMILIA").AsInteger());
}

}  // namespace reports::forms
