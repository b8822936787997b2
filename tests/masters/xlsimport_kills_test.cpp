// The spreadsheet import killed with SIGKILL just before each of its file calls (a probe
// desktop, vendaro_xlsprobe, stopped there, see barridomuertes.h), then the next start and
// the obvious retry: the same sheet imported again, adding its stock. Whatever the point,
// every reference names one article and has one row, each article's stock holds every
// row of the sheet once, and the retry says when it resumed an import cut short.
//
// The same sheet imported with the disk full from each of the import's growing writes on,
// then with room again imported once more in the same desktop: the same checks, every tag
// of the articles and references equals a rebuild, and the stop names the full disk.
#include <set>

#include "masters/importacionxls.h"
#include "platform/core/diskfull.h"
#include "platform/core/faults.h"
#include "tests/datamodel/shopfiles.h"
#include "tests/masters/articulosfixture.h"
#include "tests/masters/barridomuertes.h"
#include "tests/masters/filasnuevas.h"
#include "tests/masters/hojabarrido.h"

namespace masterstest {

namespace {
// Points of each kind a sanitized run visits.
constexpr long kPuntosSaneados = 12;
}  // namespace

class kills : public articles {
protected:
    void SetUp() override
    {
        articles::SetUp();
        articulos({{{"REFERENCIA", std::string("KNOWN1")},
                    {"DESCRIPCIO", std::string("CONOCIDO UNO")},
                    {"IVA", 1},
                    {"EXISTENCIA", 3.0}},
                   {{"REFERENCIA", std::string("KNOWN2")},
                    {"DESCRIPCIO", std::string("CONOCIDO DOS")},
                    {"IVA", 1},
                    {"EXISTENCIA", 3.0}}});
    }
    // The next start: a fresh data module over the shop as the death left it.
    void arrancar() { Rearrancar(dm); }
    // Every reference names one article and has one row of that article; each article's
    // stock is the sheet's once.
    void comprobar()
    {
        std::map<std::string, std::vector<std::string>> articulos;  // reference -> codes
        std::map<std::string, std::string> existencias;
        for (const auto& a : table("datos_a.dbf")) {
            articulos[a.at("REFERENCIA")].push_back(a.at("CODIGO"));
            existencias[a.at("REFERENCIA")] = a.at("EXISTENCIA");
        }
        std::map<std::string, std::vector<std::string>> filas;
        for (const auto& r : table("datos_r.dbf")) filas[r.at("REFERENCIA")].push_back(r.at("CODIGO"));
        const std::map<std::string, double> esperadas = ExistenciasBarrido();
        EXPECT_EQ(articulos.size(), esperadas.size());
        EXPECT_EQ(filas.size(), esperadas.size());
        for (const auto& [referencia, existencia] : esperadas) {
            SCOPED_TRACE(referencia);
            ASSERT_EQ(articulos[referencia].size(), 1u) << "one article holds the reference";
            EXPECT_EQ(filas[referencia], articulos[referencia]) << "one reference row, of that article";
            EXPECT_DOUBLE_EQ(std::stod(existencias[referencia]), existencia) << "every row's stock added once";
        }
    }
};

TEST_F(kills, anImportKilledAtEveryFileCallIsResumedByTheRetryWithEveryRowOnce)
{
    const std::string programa = dir.path();
    const std::string ano = std::to_string(menu->AnoTrabajo);
    int reanudadas = 0;
    arrancar();
    const ResultadoBarrido r = BarrerMuertes(
        menu->DirDatos,
        [&](const std::string& kind, long n) {
            return std::vector<std::string>{VENDARO_XLSPROBE, programa, ano, kind, std::to_string(n)};
        },
        [&](const std::string& punto) {
            arrancar();
            if (punto.rfind("killed", 0) == 0) {
                const masters::ResultadoXls retry = masters::ImportarArticulos(HojaBarrido(), masters::OperacionXls::Anadir,
                                                                               {});
                EXPECT_FALSE(retry.sinTablas || retry.ocupada || retry.filaFallida)
                    << masters::TextoImportacionDetenida(retry).toStdString();
                if (retry.reanudada) {
                    ++reanudadas;
                    EXPECT_TRUE(masters::TextoResultadoXls(retry).startsWith(
                        QStringLiteral("La importación anterior de esta hoja se interrumpió en la fila %1")
                            .arg(*retry.reanudada)));
                }
            }
            comprobar();
            arrancar();
        },
        kPuntosSaneados);
    std::cout << "import kill sweep: " << r.ciclos << " deaths, whole run of " << r.llamadas.at("write") << " writes, "
              << r.llamadas.at("commit") << " commits, " << r.llamadas.at("remove") << " removals; " << reanudadas
              << " retries resumed the sheet\n";
    EXPECT_GT(reanudadas, 0) << "some deaths fell inside the rows and were resumed";
    // A sheet imported whole is a new import the next time: its stock is added again.
    arrancar();
    const masters::ResultadoXls otra = masters::ImportarArticulos(HojaBarrido(), masters::OperacionXls::Anadir, {});
    EXPECT_FALSE(otra.reanudada);
    EXPECT_EQ(otra.nuevos + otra.actualizados, 7);
}

TEST_F(kills, aLongSheetIsCommittedABatchAtATimeNotARowAtATime)
{
    namespace pf = platform::faults;
    arrancar();
    // Enough rows for three batches of new articles, each with its reference row.
    constexpr int kFilas = 1201;
    const std::vector<masters::ArticuloXls> filas = FilasNuevas(kFilas, "LOTE", "EN LOTE", [](int i) { return 1 + i % 7; });
    pf::count();
    const masters::ResultadoXls r = masters::ImportarArticulos(filas, masters::OperacionXls::Anadir, {});
    const long commits = pf::calls(pf::Kind::Commit);
    pf::disarm();
    ASSERT_FALSE(r.sinTablas || r.ocupada || r.filaFallida) << masters::TextoImportacionDetenida(r).toStdString();
    EXPECT_EQ(r.nuevos, kFilas);
    // Each batch commits the article, reference and control files with their indexes, and
    // the progress record after them, and the end commits them once more: a few commits a
    // batch, not several a row.
    std::cout << "import of " << kFilas << " new rows: " << commits << " commits\n";
    constexpr long kLotes = 3, kFicheros = 8;
    EXPECT_GT(commits, 0);
    EXPECT_LE(commits, (kLotes + 1) * kFicheros);
    // Every row landed once, with its reference row.
    std::map<std::string, std::string> existencias;
    for (const auto& a : table("datos_a.dbf")) existencias[a.at("REFERENCIA")] = a.at("EXISTENCIA");
    std::set<std::string> referencias;
    for (const auto& f : table("datos_r.dbf")) EXPECT_TRUE(referencias.insert(f.at("REFERENCIA")).second);
    for (const masters::ArticuloXls& f : filas) {
        EXPECT_EQ(std::stod(existencias[f.referencia]), f.stock.toDouble()) << f.referencia;
        EXPECT_EQ(referencias.count(f.referencia), 1u) << f.referencia;
    }
}

TEST_F(kills, importWhileAnotherDesktopsImportRunsIsRefusedAndChangesNothing)
{
    arrancar();
    const FicherosTienda antes = TomarTienda(menu->DirDatos);
    // The other desktop stopped inside its import, alive: it holds the progress record.
    testsupport::ProgramSession otro({VENDARO_XLSPROBE, dir.path(), std::to_string(menu->AnoTrabajo), "write", "30"});
    ASSERT_EQ(otro.next().rfind("stop write 30 ", 0), 0u);
    const FicherosTienda durante = TomarTienda(menu->DirDatos);
    const masters::ResultadoXls r = masters::ImportarArticulos(HojaBarrido(), masters::OperacionXls::Anadir, {});
    EXPECT_TRUE(r.ocupada);
    EXPECT_EQ(r.nuevos + r.actualizados, 0);
    EXPECT_EQ(masters::TextoImportacionDetenida(r),
              QStringLiteral("Importación en curso :\rOtro puesto está importando artículos en este momento.\r"
                             "Espere a que termine; no se ha importado nada."));
    arrancar();
    EXPECT_EQ(TomarTienda(menu->DirDatos), durante) << "the refused import wrote nothing";
    EXPECT_NE(durante, antes);
    // Once that desktop is gone, the next import resumes its sheet.
    otro.kill();
    const masters::ResultadoXls retry = masters::ImportarArticulos(HojaBarrido(), masters::OperacionXls::Anadir, {});
    EXPECT_TRUE(retry.reanudada);
    comprobar();
}

TEST_F(kills, theDiskFillsAtEachWriteOfAnImportAndImportingItAgainAddsEveryRowOnce)
{
    namespace pf = platform::faults;
    arrancar();
    const FicherosTienda tienda = TomarTienda(menu->DirDatos);
    auto importar = [] { return masters::ImportarArticulos(HojaBarrido(), masters::OperacionXls::Anadir, {}); };
    auto tablasIguales = [&] {
        for (engine::TDvDbf* t : {&dm->TB_ARTICULOS, &dm->TB_REFERENCIA}) shopfiles::expectTagsEqualRebuild(*dm, *t);
    };
    pf::count();
    const masters::ResultadoXls entera = importar();
    const long escrituras = pf::calls(pf::Kind::Write);
    pf::disarm();
    ASSERT_FALSE(entera.sinTablas || entera.ocupada || entera.filaFallida);
    ASSERT_GT(escrituras, 10);
    comprobar();
    tablasIguales();
    const auto [runs, detenidas] = BarrerDiscoLleno(
        menu->DirDatos, tienda, escrituras, [&] { arrancar(); },
        [&](long n) {
            pf::armFull(n);
            const masters::ResultadoXls lleno = importar();
            const long refusadas = pf::failed();
            pf::disarm();
            const bool detenida = lleno.sinTablas || lleno.ocupada || lleno.filaFallida;
            if (detenida) {
                const QString texto = masters::TextoImportacionDetenida(lleno);
                EXPECT_GT(refusadas, 0) << texto.toStdString();
                // Stopped at a row, the rows before stay imported and are counted: the
                // full disk is told as a stop there, not as nothing stored.
                const char* razon = lleno.sinTablas ? platform::kDiskFullText : platform::kDiskFullStopText;
                EXPECT_TRUE(texto.contains(QString::fromUtf8(razon))) << texto.toStdString();
                EXPECT_FALSE(texto.contains(QStringLiteral("otro usuario"))) << texto.toStdString();
                // Room again: the same sheet imported once more, as the form does.
                const masters::ResultadoXls retry = importar();
                EXPECT_FALSE(retry.sinTablas || retry.ocupada || retry.filaFallida)
                    << masters::TextoImportacionDetenida(retry).toStdString();
            }
            comprobar();
            tablasIguales();
            return detenida;
        },
        errors, kPuntosSaneados);
    std::cout << "import disk-full sweep: " << escrituras << " writes, " << runs << " runs, " << detenidas
              << " stopped and were imported again\n";
}

}  // namespace masterstest
