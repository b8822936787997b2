#include "reports/prn_e_art.h"

#include <array>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/udvfds.h"
#include "reports/formatotienda.h"

namespace reports::forms {

namespace {

const QColor kPlata(0xC0, 0xC0, 0xC0);

// Where the amounts bought and sold and their sums end: a few millimetres right of the
// places first drawn (212.4, 211.9 and 211.6), so that 999.999,99 keeps a blank from the units
// before it and a sum of nine digits from its caption.
constexpr double kImportes = 215.0;

// One figure of a block: its field, where its text starts or ends, and whether it is an
// amount (masked) rather than a date.
struct Cifra {
    const char* campo;
    double x;
    bool importe;
};

}  // namespace

Tprn_eArticulos::Tprn_eArticulos(engine::TDvDbf& tabla)
    : ListadoEstadistica(tabla, {.apaisado = true,
                                 .fechaDerecha = 256.4,
                                 .fechaTop = 1.3,
                                 .paginaDerecha = 256.6,
                                 .paginaTop = 5.0,
                                 .tituloLeft = 100.3,
                                 .tituloTop = 18.5})
{
    rotulo(pageHeader(), "QRLabel2", 2.4, 27.5, QStringLiteral("Artículo"), 10, true);

    report::DataBand& b = detail();
    b.height = 18.3;
    auto& descripcion = campo("DESCRIPCIO", 1.1, 0.3, false);
    descripcion.width = 86.5;
    descripcion.autoSize = false;
    LB_CODIGO = &rotulo(b, "LB_CODIGO", 1.3, 4.0, QString(), 10);
    LB_FAM = &rotulo(b, "LB_FAM", 37.3, 4.0, QString(), 10);
    auto& cabeza = rotulo(b, "QRLabel3", 1.9, 9.0, QStringLiteral("Referencia    Exist.     Ult. Compra   Ult. Venta"), 10);
    cabeza.width = 88.0;
    cabeza.autoSize = false;
    cabeza.background = kPlata;
    campo("REFERENCIA", 1.9, 13.5, false);
    campo("EXISTENCIA", 40.5, 13.5, true);
    campo("ULT_CP", 44.7, 13.5, false);
    campo("ULT_VT", 66.9, 13.5, false);

    const QString compras = QStringLiteral(
        "[Compras]     Mínimo                            Máximo                         Total                    Medio   "
        "                          ");
    const QString ventas = QStringLiteral(
        "[Ventas]        Mínimo                            Máximo                         Total                    Medio  "
        "        Beneficio                   ");
    for (const auto& [nombre, top, texto] : {std::tuple{"QRLabel4", 0.0, compras}, std::tuple{"QRLabel5", 9.0, ventas}}) {
        auto& l = rotulo(b, nombre, 91.0, top, texto, 10);
        l.width = 167.5;
        // The sales heading is a little wider than its box: centred, it runs past both
        // edges instead of losing "[Ventas]".
        l.align = report::Align::Center;
        l.background = kPlata;
    }
    const QString importe = reports::MascaraImporte();
    const std::array<Cifra, 7> compra = {{{"CP_MI", 114.0, true},
                                          {"FECHACP_MI", 117.2, false},
                                          {"CP_MA", 153.7, true},
                                          {"FECHACP_MA", 156.6, false},
                                          {"UDS_CP", 199.4, true},
                                          {"IMP_CP", kImportes, true},
                                          {"CP_MED", 230.1, true}}};
    const std::array<Cifra, 7> venta = {{{"VT_MI", 114.3, true},
                                         {"FECHAVT_MI", 116.9, false},
                                         {"VT_MA", 153.7, true},
                                         {"FECHAVT_MA", 155.8, false},
                                         {"UDS_VT", 199.2, true},
                                         {"IMP_VT", kImportes, true},
                                         {"VT_MED", 230.2, true}}};
    for (const auto& [cifras, top] : {std::pair{compra, 4.5}, std::pair{venta, 13.5}})
        for (const Cifra& c : cifras) {
            // The units take their mask from the option at each article.
            const bool unidades = std::string_view(c.campo).starts_with("UDS_");
            campo(c.campo, c.x, top, c.importe, 8, c.importe && !unidades ? importe : QString());
        }
    // The profit too is an amount: with its two decimals and thousands, as its sum prints.
    campo("T_BENEFICIO", 255.6, 13.5, true, 8, importe);
    b.beforePrint = [this](report::BandEvent&) { QRBand2BeforePrint(); };

    report::Band& s = summary();
    s.height = 10.3;
    rotulo(s, "QRLabel6", 175.9, 0.3, QStringLiteral("TT.Compras :"), 8, true);
    QRExpr3 = &suma("QRExpr3", kImportes, 0.0);
    rotulo(s, "QRLabel7", 178.9, 4.5, QStringLiteral("TT.Ventas :"), 8, true);
    QRExpr2 = &suma("QRExpr2", kImportes, 4.5);
    rotulo(s, "QRLabel8", 216.4, 4.5, QStringLiteral("Beneficios :"), 8, true);
    QRExpr1 = &suma("QRExpr1", 255.0, 4.5);
}

void Tprn_eArticulos::QRBand2BeforePrint()
{
    mascarasUnidades();
    LB_CODIGO->caption = QStringLiteral("[Cód : %1]").arg(tabla().FieldByName("CODIGO").AsInteger());
    LB_FAM->caption = QStringLiteral("[Fam : %1]").arg(tabla().FieldByName("FAMILIA").AsInteger());
}

}  // namespace reports::forms
