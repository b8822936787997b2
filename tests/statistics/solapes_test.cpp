// The per-family summary of a year's shop printed from its form, on each of its pages:
// families whose sums pass a hundred millions, every line the widest its work table holds,
// and no two texts running together, no number cut, nothing off the printable width.
#include "tests/support/solapes.h"
#include "statistics/fcajaffm.h"
#include "tests/reports/reportsfixture.h"
#include "tests/statistics/familiasfixture.h"

namespace statstest {

class overlap : public family {};

TEST_F(overlap, family_summary_of_each_page)
{
    // 200 families, one line each on tickets and on delivery notes: 9.999,99 units at a
    // net cost of 20,00 sold for 987.654,32.
    std::vector<LineaFamilia> ls;
    for (int n = 1; n <= 200; ++n)
        ls.push_back({0, 100000 + n, n, "REF" + std::to_string(n), 9999.99, 20.00, 24.20, 987654.32, 999999.99});
    lineas(dm->TB_CTDO_DET, ls);
    lineas(dm->TB_CDTO_DET, ls);
    auto f = abrir<statistics::forms::Tf_cajaffm>();
    calcular(*f, 0, 0);
    ASSERT_FALSE(f->Btn_Imprimir->isHidden());
    // The grids with a year's figures, for a person to look at.
    if (const QString carpeta = qEnvironmentVariable("VENDARO_CAPTURAS"); !carpeta.isEmpty())
        for (QWidget* pagina : {f->pag_contado, f->pag_credito}) {
            f->solapas->setCurrentWidget(pagina);
            QCoreApplication::processEvents();
            f->grab().save(carpeta + QStringLiteral("/familias_%1.png").arg(pagina->objectName()));
        }
    reportstest::Pages pages;
    for (QWidget* pagina : {f->pag_contado, f->pag_credito}) {
        f->solapas->setCurrentWidget(pagina);
        QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
    }
    ASSERT_EQ(pages.shown.size(), 2u);
    for (const report::PreparedReport& r : pages.shown) {
        testsupport::GuardarPaginas(r, r.pages.front().texts().contains(QStringLiteral("OPERACIONES - TICKETS"))
                                           ? QStringLiteral("familias_tickets")
                                           : QStringLiteral("familias_albaranes"));
        EXPECT_TRUE(r.pages.back().texts().contains(QStringLiteral("197.530.864,00"))) << "the year's sales";
        const QStringList fallos = testsupport::FallosDeDibujo(r);
        EXPECT_TRUE(fallos.isEmpty()) << fallos.mid(0, 12).join(QStringLiteral("\n")).toStdString();
    }
}

}  // namespace statstest
