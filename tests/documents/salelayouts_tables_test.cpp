// A credit sale recorded through the data module's own tables in a scratch data folder and
// printed from them: the layout reads the shop's datasets as the sale screen leaves them.
#include <QApplication>
#include <QTemporaryDir>

#include "datamodel/_func3.h"
#include "documents/fuentestablas.h"
#include "documents/prn_alb_cto.h"
#include "tests/datamodel/dmtablas_fixture.h"
#include "tests/documents/ventafixture.h"

using namespace documents;
using namespace documents::forms;

namespace {

// Its own test program: the suite name is the one of the in-memory sale layouts.
class salelayouts : public dmtest::ShopTest {};

}  // namespace

TEST_F(salelayouts, CreditSaleFromTheShopsTables)
{
    control({{"N_CREDITO", 0},
             {"EMPRESA", "FERRETERIA LOPEZ"},
             {"CIF", "B12345678"},
             {"POBLACION", "ALCALA"},
             {"COD_POSTAL", 8001},
             {"PROVINCIA", "MADRID"},
             {"TELEFONO", 918887766},
             {"FACT_1", "PIE UNO"}});
    add(dm->TB_CLIENTES,
        {{"CODIGO", 6}, {"NOMBRE", "ONG AYUDA"}, {"NIF", "G11111111"}, {"CODPOSTAL", 8001}, {"EXCENTO", "S"}});
    const std::int64_t a = article({{"REFERENCIA", "8412345678905"},
                                    {"DESCRIPCIO", "MARTILLO"},
                                    {"IVA", 1},
                                    {"PVP0_EU", 12.1},
                                    {"PVP_EU", 10.0},
                                    {"EXISTENCIA", 100.0}});
    engine::TDvDbf& cab = dm->TB_CDTO_CAB;
    engine::TDvDbf& det = dm->TB_CDTO_DET;
    dm->SiguienteLinea = 0;
    add(cab, {{"CLIENTE", 6}, {"FECHA", date(3, 2, 2014)}});
    const std::string numero = AllTrim(cab.FieldByName("C_ALBARAN").AsString());
    det.Open();
    det.SetFilterTo("VAL(N_ALBARAN) = " + numero);
    for (int i = 0; i < 30; ++i)
        add(det, {{"CODIGO", static_cast<long long>(a)},
                  {"REFERENCIA", "8412345678905"},
                  {"CANTIDAD", 2.0},
                  {"DESCRIPCIO", "MARTILLO"},
                  {"PVP", 12.1},
                  {"PVPN", 10.0}});
    add(det, {{"CODIGO", static_cast<long long>(a)}, {"REFERENCIA", "**"}, {"DESCRIPCIO", "ENTREGA EN OBRA"}});
    cab.Edit();
    dm->RecalcularTotalesCredito();
    cab.Post();
    ASSERT_TRUE(dm->TB_CONTROL.FindExact(std::to_string(menu.ano)));
    const std::string total = disk(cab, "TOTAL_EU");

    shell::TMenuState ajustes;
    ajustes.OpcionesGenerales.Asignar("NNNNNNNNNNNNPNNNNNNNNNNNNNNNNN");
    ajustes.TiposIva = {210000, 100000, 0, 0};
    ajustes.ImprimirMembrete = "S";
    ajustes.SerieFA = "A";
    QTemporaryDir carpeta;
    TFuentesTablas tablas(*dm, true);
    Tprn_albaran_cdo r(tablas.fuentes(), {ajustes, carpeta.path()});
    r.Ajustar({});
    const QString file = carpeta.filePath(QStringLiteral("albaran.pdf"));
    QString error;
    ASSERT_TRUE(r.exportPdf(file, &error)) << error.toStdString();
    const QStringList p = doctest::paginas(doctest::pdfTexto(file));
    ASSERT_GE(p.size(), 1);
    const QString todo = p.join(QString());
    for (const QString& s :
         {QStringLiteral("FERRETERIA LOPEZ"), QStringLiteral("ONG AYUDA"), QStringLiteral("G11111111"),
          QStringLiteral("08001"), QStringLiteral("PIE UNO"), QStringLiteral("Nº : A-") + QString::fromStdString(numero),
          QStringLiteral("Venta Exenta de Impuesto"), QStringLiteral("ENTREGA EN OBRA")})
        EXPECT_TRUE(todo.contains(s)) << s.toStdString() << "\n" << todo.toStdString();
    EXPECT_TRUE(todo.contains(QRegularExpression(QStringLiteral("ALCALA a lunes, 3\\s+de febrero\\s+de\\s+2014"))));
    // The exempt client's lines as the module priced them, 30 of them, and the text line without
    // its reference.
    EXPECT_EQ(todo.count(QStringLiteral("8412345678905")), 30);
    EXPECT_FALSE(todo.contains(QStringLiteral("**")));
    // The sale's total at the foot of the last page only.
    const QString totalTexto = QString::fromStdString(total).replace(u'.', u',');
    EXPECT_TRUE(p.last().contains(QStringLiteral("TOTAL"))) << p.last().toStdString();
    EXPECT_TRUE(p.last().contains(totalTexto)) << totalTexto.toStdString() << "\n" << p.last().toStdString();
    for (int i = 0; i + 1 < p.size(); ++i) EXPECT_FALSE(p[i].contains(QStringLiteral("Importe Base")));
    // The walk leaves the line table usable for the screen.
    EXPECT_FALSE(det.ControlsDisabled());
}
