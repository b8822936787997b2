// The wholesaler booking killed with SIGKILL just before each of its file calls (a probe
// desktop, vendaro_bookingprobe, stopped there, see tests/masters/barridomuertes.h), then
// the next start and the obvious retry: the review recovered and booked again. Whatever
// the point, the retry books, every purchase is whole (its header once, each line once),
// every reference names one article and has one row, and each article's stock is the sum
// of the purchase lines stored for it, which is every line of the review once.
//
// The same review booked with the disk full from each of the booking's growing writes on,
// then with room again booked once more in the same desktop: the same checks, every tag of
// the tables the booking writes equals a rebuild, and the failure names the full disk.
#include <set>

#include "platform/core/diskfull.h"
#include "platform/core/exceptions.h"
#include "platform/core/faults.h"
#include "purchasing/contabilizacion.h"
#include "tests/datamodel/shopfiles.h"
#include "tests/masters/barridomuertes.h"
#include "tests/purchasing/importfixture.h"
#include "tests/purchasing/trasvasebarrido.h"

namespace purchasingtest {

using masterstest::records;

namespace {
// Points of each kind a sanitized run visits.
constexpr long kPuntosSaneados = 12;
}  // namespace

class kills : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        EscribirRevisionBarrido(menu->DirDatos);
    }
    // The recovered review booked again, as the form does after "Yes" and "Recuperar";
    // `antes` runs once the tables are open, just before the booking.
    purchasing::ResultadoTrasvase reservar(const std::function<void()>& antes = {})
    {
        for (const auto& [t, tag] : {std::pair{&dm->TB_ARTICULOS, "Datos_a1"}, std::pair{&dm->TB_REFERENCIA, "Datos_2"}}) {
            t->SetHideDeletedRecs(true);
            t->Open();
            t->SetOrderToTag(tag);
        }
        engine::TDvDbf trabajo;
        const purchasing::DatosTrasvase d = AbrirRevisionBarrido(trabajo, menu->DirDatos, menu->AnoTrabajo, "");
        if (antes) antes();
        const purchasing::ResultadoTrasvase r = purchasing::ContabilizarTrasvase(trabajo, d, *dm);
        trabajo.Close();
        dm->TB_REFERENCIA.Close();
        dm->TB_ARTICULOS.Close();
        return r;
    }
    // Each purchase whole, each reference on one article with one row, and each article's
    // stock the sum of its stored lines, every review line once.
    void comprobar()
    {
        std::map<std::string, int> cabeceras;
        for (const auto& c : records(year("datos_pc.dbf"))) ++cabeceras[c.at("N_ALBARAN")];
        std::map<std::string, std::set<std::string>> lineas;
        std::map<std::string, double> suma;  // article code -> quantities of its lines
        int guardadas = 0;
        for (const auto& l : records(year("datos_pd.dbf"))) {
            lineas[l.at("N_ALBARAN")].insert(l.at("LINEA"));
            suma[l.at("CODIGO")] += std::stod(l.at("CANTIDAD"));
            ++guardadas;
        }
        std::map<std::string, int> unaVez;
        for (const auto& [numero, n] : ComprasBarrido()) {
            unaVez[numero] = 1;
            EXPECT_EQ(lineas[numero].size(), static_cast<std::size_t>(n)) << numero << " holds every line";
        }
        EXPECT_EQ(cabeceras, unaVez) << "every purchase's header once";
        EXPECT_EQ(guardadas, static_cast<int>(LineasBarrido().size())) << "every line once";

        std::map<std::string, std::vector<std::string>> articulos;  // main reference -> codes
        std::map<std::string, std::string> existencias;             // code -> stock
        for (const auto& a : records(file("datos_a.dbf"))) {
            if (!a.at("REFERENCIA").empty()) articulos[a.at("REFERENCIA")].push_back(a.at("CODIGO"));
            existencias[a.at("CODIGO")] = a.at("EXISTENCIA");
        }
        for (const auto& [referencia, codigos] : articulos)
            EXPECT_EQ(codigos.size(), 1u) << referencia << " is the main reference of one article";
        std::map<std::string, std::vector<std::string>> filas;
        for (const auto& r : records(file("datos_r.dbf"))) filas[r.at("REFERENCIA")].push_back(r.at("CODIGO"));
        for (const auto& [referencia, existencia] : ExistenciasBarridoTrasvase()) {
            SCOPED_TRACE(referencia);
            ASSERT_EQ(filas[referencia].size(), 1u) << "one reference row";
            const std::string codigo = filas[referencia].front();
            ASSERT_EQ(existencias.count(codigo), 1u) << "the row's article exists";
            // The known articles were made before references were kept in the article.
            if (articulos.count(referencia)) EXPECT_EQ(articulos[referencia].front(), codigo);
            const double stock = existencias[codigo].empty() ? 0 : std::stod(existencias[codigo]);
            EXPECT_DOUBLE_EQ(stock, suma[codigo]) << "the stock is the sum of the article's stored lines";
            EXPECT_DOUBLE_EQ(stock, existencia);
        }
    }
};

TEST_F(kills, bookingKilledAtEveryFileCallIsCompletedByItsRecoveryWithEveryLineOnce)
{
    const std::string programa = dir.path();
    const std::string ano = std::to_string(menu->AnoTrabajo);
    int completadas = 0;
    masterstest::Rearrancar(dm);
    const masterstest::ResultadoBarrido r = masterstest::BarrerMuertes(
        menu->DirDatos,
        [&](const std::string& kind, long n) {
            return std::vector<std::string>{VENDARO_BOOKINGPROBE, programa, ano, kind, std::to_string(n)};
        },
        [&](const std::string& punto) {
            masterstest::Rearrancar(dm);
            if (punto.rfind("killed", 0) == 0) {
                const purchasing::ResultadoTrasvase retry = reservar();
                EXPECT_EQ(retry.estado, purchasing::ResultadoTrasvase::Estado::Hecho) << retry.mensaje;
                // A resumed booking says where the one before stopped and what it did there.
                if (!retry.mensaje.empty())
                    EXPECT_EQ(retry.mensaje.rfind("Recuperación del Trasvase : \rEl trasvase anterior de esta "
                                                  "importación se interrumpió en la compra ",
                                                  0),
                              0u)
                        << retry.mensaje;
                if (retry.mensaje.find("había quedado a medias: se ha completado con las líneas que le faltaban") !=
                    std::string::npos)
                    ++completadas;
            }
            comprobar();
            masterstest::Rearrancar(dm);
        },
        kPuntosSaneados);
    std::cout << "booking kill sweep: " << r.ciclos << " deaths, whole run of " << r.llamadas.at("write") << " writes, "
              << r.llamadas.at("commit") << " commits, " << r.llamadas.at("remove") << " removals; " << completadas
              << " retries completed a purchase left with part of its lines\n";
    EXPECT_GT(completadas, 0) << "some deaths fell inside a purchase and its recovery completed it";
    // A review booked whole is refused the next time, as ever.
    masterstest::Rearrancar(dm);
    EXPECT_EQ(reservar().estado, purchasing::ResultadoTrasvase::Estado::Hecho);
    masterstest::Rearrancar(dm);
    const purchasing::ResultadoTrasvase otra = reservar();
    EXPECT_EQ(otra.estado, purchasing::ResultadoTrasvase::Estado::Rehusado);
    EXPECT_NE(otra.mensaje.find("Esta compra ya ha sido contabilidad"), std::string::npos) << otra.mensaje;
}

TEST_F(kills, bookingWhileAnotherDesktopsBookingRunsIsRefusedAndChangesNothing)
{
    masterstest::Rearrancar(dm);
    // The other desktop stopped inside its purchases, alive: it holds the progress record.
    testsupport::ProgramSession otro({VENDARO_BOOKINGPROBE, dir.path(), std::to_string(menu->AnoTrabajo), "write", "200"});
    ASSERT_EQ(otro.next().rfind("stop write 200 ", 0), 0u);
    const masterstest::FicherosTienda durante = masterstest::TomarTienda(menu->DirDatos);
    const purchasing::ResultadoTrasvase r = reservar();
    EXPECT_EQ(r.estado, purchasing::ResultadoTrasvase::Estado::Rehusado);
    EXPECT_EQ(r.mensaje,
              "Trasvase en curso : \rOtro puesto está contabilizando una importación en este momento.\r"
              "Espere a que termine; no se ha contabilizado nada.");
    masterstest::Rearrancar(dm);
    EXPECT_EQ(masterstest::TomarTienda(menu->DirDatos), durante) << "the refused booking wrote nothing";
    // Once that desktop is gone, the recovered review books whole.
    otro.kill();
    EXPECT_EQ(reservar().estado, purchasing::ResultadoTrasvase::Estado::Hecho);
    comprobar();
}

TEST_F(kills, theDiskFillsAtEachWriteOfABookingAndBookingItAgainWritesEveryLineOnce)
{
    namespace pf = platform::faults;
    masterstest::Rearrancar(dm);
    const masterstest::FicherosTienda tienda = masterstest::TomarTienda(menu->DirDatos);
    auto tablasIguales = [&] {
        for (engine::TDvDbf* t : {&dm->TB_ARTICULOS, &dm->TB_REFERENCIA, &dm->TB_COMPRAS_CAB, &dm->TB_COMPRAS_DET})
            shopfiles::expectTagsEqualRebuild(*dm, *t);
    };
    ASSERT_EQ(reservar([] { pf::count(); }).estado, purchasing::ResultadoTrasvase::Estado::Hecho);
    const long escrituras = pf::calls(pf::Kind::Write);
    pf::disarm();
    ASSERT_GT(escrituras, 10);
    comprobar();
    tablasIguales();
    const auto [runs, fallidas] = masterstest::BarrerDiscoLleno(
        menu->DirDatos, tienda, escrituras, [&] { masterstest::Rearrancar(dm); },
        [&](long n) {
            // A failure the booking lets out is shown by the form's guard, as any other error.
            purchasing::ResultadoTrasvase lleno;
            try {
                lleno = reservar([n] { pf::armFull(n); });
            } catch (...) {
                lleno.estado = purchasing::ResultadoTrasvase::Estado::Fallido;
                platform::handleException(std::current_exception());
                EXPECT_EQ(errors, std::vector<std::string>{platform::kDiskFullText});
            }
            const long refusadas = pf::failed();
            pf::disarm();
            const bool fallo = lleno.estado != purchasing::ResultadoTrasvase::Estado::Hecho;
            if (fallo) {
                EXPECT_GT(refusadas, 0) << lleno.mensaje;
                EXPECT_EQ(lleno.estado, purchasing::ResultadoTrasvase::Estado::Fallido) << lleno.mensaje;
                if (errors.empty())
                    EXPECT_NE(lleno.mensaje.find(platform::kDiskFullStopText), std::string::npos) << lleno.mensaje;
                EXPECT_EQ(lleno.mensaje.find("rror #"), std::string::npos) << lleno.mensaje;
                // Room again: the same review booked once more, as the form does.
                const purchasing::ResultadoTrasvase retry = reservar();
                EXPECT_EQ(retry.estado, purchasing::ResultadoTrasvase::Estado::Hecho) << retry.mensaje;
            }
            comprobar();
            tablasIguales();
            return fallo;
        },
        errors, kPuntosSaneados);
    std::cout << "booking disk-full sweep: " << escrituras << " writes, " << runs << " runs, " << fallidas
              << " failed and were booked again\n";
}

}  // namespace purchasingtest
