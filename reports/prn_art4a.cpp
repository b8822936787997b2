/*
 * Builds a single group whose head holds the elements for both ways of grouping, and lets Agrupar
 * choose between them. Agrupar finds those elements by name, so the grouping can be changed after
 * construction.
 */
#include "reports/prn_art4a.h"

namespace reports::forms {

Tprn_Articulos4a::Tprn_Articulos4a(engine::TDvDbf& articulos)
    : InventarioValorado(articulos, QStringLiteral("ArtÍculos"), QStringLiteral("Ds."), QStringLiteral("Stock"))
{
    QRGroup1 = &detail().addGroup(QStringLiteral("TB_ARTICULOS.FAMILIA"));
    report::Band& cabeza = QRGroup1->header;
    cabeza.name = QStringLiteral("QRGroup1");
    cabeza.height = 5.1;
    auto negrita = [](report::TextElement& e) -> report::TextElement& {
        e.font.size = 8;
        e.font.bold = true;
        return e;
    };
    negrita(cabeza.add<report::DataField>(QStringLiteral("QRDBText5"), 0.7, 0.5, 20.0, 4.2, fuente(),
                                          QStringLiteral("FAMILIA")));
    // This caption and QRDBText4 start at the same point, so only one of them may be enabled at a
    // time.
    negrita(
        cabeza.add<report::Label>(QStringLiteral("QRLabel4"), 21.8, 0.5, 60.0, 4.2, QStringLiteral("- TIPO DE IMPUESTO")));
    negrita(cabeza.add<report::DataField>(QStringLiteral("QRDBText4"), 21.8, 0.5, 150.0, 4.2, fuente(),
                                          QStringLiteral("D_FAMILIA")));
    QRGroup1->footer.name = QStringLiteral("QRBand4");
    sumas(QRGroup1->footer, QStringLiteral("Qcosto"), QStringLiteral("Qventa"), QStringLiteral("qexistencia"), true);
    summary().name = QStringLiteral("QRBand3");
    sumas(summary(), QStringLiteral("qcosto1"), QStringLiteral("qventa1"), QString(), false);
    // Has to come after the three head elements are added, since Agrupar looks them up and uses
    // them at once.
    Agrupar(false);
    Valorar(Valoracion::CostosVentas);
}

// The key and the head change together; otherwise groups broken by IVA would be headed by a
// family. It does not sort the table itself.
void Tprn_Articulos4a::Agrupar(bool porImpuesto)
{
    QRGroup1->key.compile(porImpuesto ? QStringLiteral("TB_ARTICULOS.IVA") : QStringLiteral("TB_ARTICULOS.FAMILIA"));
    auto* valor = element<report::DataField>(QStringLiteral("QRDBText5"));
    valor->field = porImpuesto ? QStringLiteral("IVA") : QStringLiteral("FAMILIA");
    auto* nombre = element<report::DataField>(QStringLiteral("QRDBText4"));
    nombre->field = porImpuesto ? QString() : QStringLiteral("D_FAMILIA");
    nombre->enabled = !porImpuesto;
    element<report::Label>(QStringLiteral("QRLabel4"))->enabled = porImpuesto;
}

}  // namespace reports::forms
