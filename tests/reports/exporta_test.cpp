// The accounting export's three files: the worked example byte for byte (the header's
// date aside) and as python3-dbfread and GDAL's ogrinfo read it, the entries and their
// lines, the client accounts and the pesetas case by case, and what the export refuses
// before it touches a file.
#include <QProcess>
#include <cstdio>

#include "platform/core/faults.h"
#include "platform/core/pesetas.h"
#include "tests/reports/exportabytes.h"
#include "tests/reports/exportafixture.h"
#include "tests/support/escalatiempo.h"

namespace {

using reports::FacturasExportadas;
using namespace reportstest::bytes;

}  // namespace

// Ticket invoice 57 of client 25 (DIGITOS 7): a base of 10.00 at 21 % with its 5.2 %
// surcharge, 12.62 in all, gives four lines; the client's row carries its postal code
// without the leading zero and its name in code page 858; the comment file is empty.
EXPORT_TEST(theWorkedExampleGivesTheThreeFilesByteForByte)
{
    escribir(dm->TB_CLIENTES, {{{"CODIGO", 25},
                                {"NOMBRE", platform::utf8ToAnsi("MUÑOZ Y CÍA, S.L.")},
                                {"NIF", std::string("B12345678")},
                                {"DOMICILIO", platform::utf8ToAnsi("C/ MAYOR, 1 - 2º")},
                                {"LOCALIDAD", std::string("BARCELONA")},
                                {"CODPOSTAL", 8001},
                                {"PROVINCIA", std::string("BARCELONA")}}});
    facturas(dm->TB_FAC_CTDO, {{57, 25, 1, {{1, 10.00, 2.10, 0.52}}}});
    const auto c = exportar(ajustes());
    EXPECT_EQ(c.asientos, 1);
    EXPECT_EQ(c.apuntes, 4);
    EXPECT_EQ(c.cuentas, 1);

    const std::string fecha = platform::dateToStr(dia(1)).substr(6, 4) + "0315";
    const std::string concepto = "N/Fact. N\xA7 57/ FS";  // "º" is A7h in code page 858
    const std::string documento = "F. 57/ FS";
    const std::string diario =
        cabeceraDbf(kDiario, 4) +
        linea(1, fecha, concepto, documento, {"4300025", "7000000", 2100, 0, 0, 0, 0, 12.62, 0, 0}) +
        linea(1, fecha, concepto, documento, {"7000000", "4300025", 0, 1664, 0, 0, 0, 0, 10.00, 0}) +
        linea(1, fecha, concepto, documento, {"4770021", "4300025", 0, 349, 57, 1664, 21, 0, 2.10, 10.00}) +
        linea(1, fecha, concepto, documento, {"4770052", "4300025", 0, 87, 57, 0, 0, 0, 0.52, 0}) + "\x1A";
    EXPECT_EQ(sinFecha(bytes(en("xdiario.dbf"))), diario);

    const std::string subcuentas = cabeceraDbf(kSubcuentas, 1) + " " + campoC("4300025", 12) +
                                   campoC(
                                       "MU\xA5OZ Y C\xD6"
                                       "A, S.L.",
                                       40) +
                                   campoC("B12345678", 15) + campoC("C/ MAYOR, 1 - 2\xA7", 35) + campoC("BARCELONA", 25) +
                                   campoC("BARCELONA", 20) + campoC("8001", 5) + "F" + campoC("", 5) + "FF" + " " + "\x1A";
    EXPECT_EQ(sinFecha(bytes(en("xsubcta.dbf"))), subcuentas);
    EXPECT_EQ(sinFecha(bytes(en("xdatasi.dbf"))), cabeceraDbf(kComentarios, 0) + "\x1A");
    EXPECT_TRUE(otros().empty()) << otros().front();
}

// What independent readers make of the example's files.
EXPORT_TEST(theFilesReadInDbfreadAndOgrinfo)
{
    escribir(dm->TB_CLIENTES, {{{"CODIGO", 25}, {"NOMBRE", platform::utf8ToAnsi("MUÑOZ")}, {"CODPOSTAL", 8001}}});
    facturas(dm->TB_FAC_CTDO, {{57, 25, 1, {{1, 10.00, 2.10, 0.52}}}});
    exportar(ajustes());
    EXPECT_EQ(dbfread(en("xdiario.dbf"), {"ASIEN", "SUBCTA", "CONTRA", "PTADEBE", "PTAHABER", "FACTURA", "IVA", "EUROHABER",
                                          "BASEEURO", "CONCEPTO", "DOCUMENTO", "MONEDAUSO"}),
              QStringList({"1|4300025|7000000|2100|0|0|0|0|0|N/Fact. Nº 57/ FS|F. 57/ FS|2",
                           "1|7000000|4300025|0|1664|0|0|10|0|N/Fact. Nº 57/ FS|F. 57/ FS|2",
                           "1|4770021|4300025|0|349|57|21|2.1|10|N/Fact. Nº 57/ FS|F. 57/ FS|2",
                           "1|4770052|4300025|0|87|57|0|0.52|0|N/Fact. Nº 57/ FS|F. 57/ FS|2"}));
    EXPECT_EQ(dbfread(en("xdiario.dbf"), {}, true).size(), 32);
    EXPECT_EQ(dbfread(en("xsubcta.dbf"), {"COD", "TITULO", "CODPOSTAL"}), QStringList({"4300025|MUÑOZ|8001"}));
    EXPECT_EQ(dbfread(en("xsubcta.dbf"), {}, true).size(), 12);
    EXPECT_TRUE(dbfread(en("xdatasi.dbf"), {"ASIEN"}).isEmpty());

    if (!std::filesystem::exists("/usr/bin/ogrinfo")) GTEST_SKIP() << "ogrinfo is not installed";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-so"),
                                                 QString::fromStdString(en("xdiario.dbf"))});
    ASSERT_TRUE(p.waitForFinished(testsupport::ScaledMs(60000)));
    const QString salida = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(salida.contains(QStringLiteral("Feature Count: 4"))) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("NUMEROINV: String (10.0)"))) << salida.toStdString();
}

// Three delivery-note invoices and two ticket invoices: "&Todas" numbers the entries 1-3
// for the delivery-note invoices (in the order of their tag) and 4-5 for the tickets; the
// other two choices skip the other table and start at 1.
EXPORT_TEST(theEntriesAreNumberedAcrossBothTablesAsChosen)
{
    escribir(dm->TB_CLIENTES, {{{"CODIGO", 1}, {"NOMBRE", std::string("UNO")}}});
    facturas(dm->TB_FAC_CDTO,
             {{1234, 1, 0, {{1, 100, 21, 0}}}, {1201, 1, 2, {{2, 50, 5, 0}, {3, 10, 0.4, 0}}}, {1300, 1, 3, {}}});
    facturas(dm->TB_FAC_CTDO, {{57, 1, 1, {{1, 10, 2.1, 0.52}}}, {58, 1, 4, {{1, 1, 0.21, 0}}}});
    struct Caso {
        FacturasExportadas cuales;
        QStringList asientos;  // ASIEN|DOCUMENTO of each line
        long apuntes;
    };
    const std::vector<Caso> casos = {
        {FacturasExportadas::Todas,
         {"1|F. 1201/ F", "1|F. 1201/ F", "1|F. 1201/ F", "1|F. 1201/ F", "2|F. 1234/ F", "2|F. 1234/ F", "2|F. 1234/ F",
          "3|F. 1300/ F", "3|F. 1300/ F", "4|F. 57/ FS", "4|F. 57/ FS", "4|F. 57/ FS", "4|F. 57/ FS", "5|F. 58/ FS",
          "5|F. 58/ FS", "5|F. 58/ FS"},
         16},
        {FacturasExportadas::Tickets,
         {"1|F. 57/ FS", "1|F. 57/ FS", "1|F. 57/ FS", "1|F. 57/ FS", "2|F. 58/ FS", "2|F. 58/ FS", "2|F. 58/ FS"},
         7},
        {FacturasExportadas::Albaranes,
         {"1|F. 1201/ F", "1|F. 1201/ F", "1|F. 1201/ F", "1|F. 1201/ F", "2|F. 1234/ F", "2|F. 1234/ F", "2|F. 1234/ F",
          "3|F. 1300/ F", "3|F. 1300/ F"},
         9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.cuales));
        const auto n = exportar(ajustes(), c.cuales);
        EXPECT_EQ(n.asientos, c.cuales == FacturasExportadas::Todas ? 5 : c.cuales == FacturasExportadas::Tickets ? 2 : 3);
        EXPECT_EQ(n.apuntes, c.apuntes);
        EXPECT_EQ(dbfread(en("xdiario.dbf"), {"ASIEN", "DOCUMENTO"}), c.asientos);
    }
    // The delivery-note invoice's CONCEPTO keeps its whole series tag, its DOCUMENTO is cut.
    EXPECT_EQ(dbfread(en("xdiario.dbf"), {"CONCEPTO", "FACTURA"}).at(0), QStringLiteral("N/Fact. Nº 1201/ FA|0"));
}

// Every line of each kind: the accounts, amounts, base, rate and invoice number the
// accounting program reads from it, a negative surcharge too, and an invoice without taxes.
EXPORT_TEST(eachLineCarriesItsAccountsAndAmounts)
{
    escribir(dm->TB_CLIENTES, {{{"CODIGO", 0}, {"NOMBRE", std::string("CONTADO")}}});
    facturas(dm->TB_FAC_CDTO, {{7, 0, 0, {{2, 50, 5, -0.5}, {3, 10, 0.4, 0}}}, {8, 0, 0, {{4, 3, 0, 0}}}});
    exportar(ajustes(), FacturasExportadas::Albaranes);
    EXPECT_EQ(dbfread(en("xdiario.dbf"), {"SUBCTA", "CONTRA", "EURODEBE", "EUROHABER", "BASEEURO", "PTADEBE", "PTAHABER",
                                          "BASEIMPO", "FACTURA", "IVA"}),
              QStringList({"4300000|7000001|64.9|0|0|10798|0|0|0|0", "7000001|4300000|0|60|0|0|9983|0|0|0",
                           "4770010|4300000|0|5|50|0|832|8319|7|10", "4770014|4300000|0|-0.5|0|0|-83|0|7|0",
                           "4770004|4300000|0|0.4|10|0|67|1664|7|4", "4300000|7000001|3|0|0|499|0|0|0|0",
                           "7000001|4300000|0|3|0|0|499|0|0|0"}));
}

EXPORT_TEST(clientAccountsAndPesetasCaseByCase)
{
    const struct {
        int digitos;
        std::int64_t cliente;
        const char* cuenta;
    } cuentas[] = {{7, 25, "4300025"},        {7, 123456, "43123456"}, {7, 0, "4300000"}, {12, 1, "430000000001"},
                   {10, 12345, "4300012345"}, {8, 999999, "43999999"}, {3, 25, "4325"},   {2, 5, "435"}};
    for (const auto& c : cuentas) EXPECT_EQ(reports::CuentaCliente(c.digitos, c.cliente), c.cuenta) << c.cliente;

    const struct {
        double euros;
        std::int64_t pesetas;
    } pesetas[] = {{10.00, 1664}, {0.01, 2},  {0, 0},      {-10.00, -1664},
                   {12.62, 2100}, {0.52, 87}, {3.00, 499}, {601.01, 100000}};
    for (const auto& p : pesetas)
        EXPECT_EQ(platform::EurosAPesetas(platform::Money::fromDouble(p.euros)), p.pesetas) << p.euros;
}

// Names and addresses longer than their columns are cut; the account of a client with no
// invoice is there too, every client in the order of the table.
EXPORT_TEST(namesAreCutAndEveryClientIsListed)
{
    escribir(dm->TB_CLIENTES, {{{"CODIGO", 3}, {"NOMBRE", std::string(50, 'N')}, {"DOMICILIO", std::string(50, 'D')}},
                               {{"CODIGO", 1}, {"NOMBRE", std::string("B")}},
                               {{"CODIGO", 2}, {"NOMBRE", std::string("C")}}});
    facturas(dm->TB_FAC_CTDO, {{57, 1, 1, {{1, 10, 2.1, 0}}}});
    const auto n = exportar(ajustes());
    EXPECT_EQ(n.asientos, 1);
    EXPECT_EQ(n.cuentas, 3);
    EXPECT_EQ(dbfread(en("xsubcta.dbf"), {"COD", "TITULO", "DOMICILIO", "CODPOSTAL"}),
              QStringList({"4300001|B||0", "4300002|C||0", "4300003|" + QString(40, 'N') + "|" + QString(35, 'D') + "|0"}));
}

// An export that finds no invoice among those chosen says so and writes nothing: the
// previous export's three files stay as they were (the sub-accounts too) and nothing else
// is left in the folder.
EXPORT_TEST(anExportThatFindsNoInvoiceWritesNothing)
{
    escribir(dm->TB_CLIENTES, {{{"CODIGO", 1}, {"NOMBRE", std::string("UNO")}}});
    facturas(dm->TB_FAC_CTDO, {{57, 1, 1, {{1, 10, 2.1, 0}}}});
    exportar(ajustes());
    const std::vector<std::string> antes = losTres();
    escribir(dm->TB_CLIENTES, {{{"CODIGO", 2}, {"NOMBRE", std::string("DOS")}}});  // would change xsubcta
    auto filtrar = [this](const char* cdto, const char* ctdo) {
        return [this, cdto, ctdo] {
            dm->TB_FAC_CDTO.SetFilterTo(cdto);
            dm->TB_FAC_CTDO.SetFilterTo(ctdo);
        };
    };
    const struct {
        const char* que;
        FacturasExportadas cuales;
        std::function<void()> alEmpezar;
    } casos[] = {
        {"delivery-note invoices chosen, none there", FacturasExportadas::Albaranes, {}},
        {"all chosen, none within the bounds", FacturasExportadas::Todas, filtrar("FACTURA>100", "FACTURA>100")},
        {"tickets chosen, none within the bounds", FacturasExportadas::Tickets, filtrar("", "FACTURA>100")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        try {
            exportar(ajustes(), c.cuales, c.alEmpezar);
            ADD_FAILURE() << "exported";
        } catch (const reports::ErrorExportacion& e) {
            EXPECT_EQ(e.what(), reports::TextoSinFacturas());
        }
        EXPECT_EQ(losTres(), antes);
        EXPECT_TRUE(otros().empty());
    }
}

// What the export refuses before any file is touched: the previous export's files stay as
// they were and nothing else is left in the folder.
EXPORT_TEST(refusalsTouchNoFile)
{
    escribir(dm->TB_CLIENTES, {{{"CODIGO", 1}, {"NOMBRE", std::string("UNO")}}});
    facturas(dm->TB_FAC_CTDO, {{57, 1, 1, {{1, 10, 2.1, 0}}}});
    exportar(ajustes());
    const std::vector<std::string> antes = losTres();
    struct Caso {
        const char* que;
        std::function<void(reports::AjustesContables&)> cambio;
        const char* mensaje;
    };
    const std::vector<Caso> casos = {
        {"digits empty", [](auto& a) { a.digitos = "  "; }, "no es un número"},
        {"digits not a number", [](auto& a) { a.digitos = "7a"; }, "no es un número"},
        {"13 digits: two clients could share an account", [](auto& a) { a.digitos = "13"; },
         "dos clientes podrían quedar en la misma cuenta"},
        {"a tax account of 13", [](auto& a) { a.ctaIva[2] = "4770000000001"; }, "La Cuenta Contable IVA Tipo 3"},
        {"no folder", [](auto& a) { a.ubicacion = " "; }, "No se ha indicado la carpeta"},
        {"a folder that is not there", [this](auto& a) { a.ubicacion = carpeta + "/falta"; }, "No existe la carpeta"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        reports::AjustesContables a = ajustes();
        c.cambio(a);
        try {
            exportar(a);
            ADD_FAILURE() << "exported";
        } catch (const reports::ErrorExportacion& e) {
            EXPECT_NE(platform::ansiToUtf8(e.what()).find(c.mensaje), std::string::npos) << e.what();
        }
        EXPECT_EQ(losTres(), antes);
        EXPECT_TRUE(otros().empty());
    }
}

// A folder named with "\" and in another case finds the existing folder and its old files
// (named in capitals), which the new ones replace under their names.
EXPORT_TEST(theFolderAndOldFilesAreFoundWhateverTheirCase)
{
    std::filesystem::create_directories(carpeta + "/Enlace/SP");
    for (const char* f : {"XDIARIO.DBF", "XSubCta.dbf", "XDatAsi.dbf"}) std::ofstream(carpeta + "/Enlace/SP/" + f) << "old";
    escribir(dm->TB_CLIENTES, {{{"CODIGO", 1}, {"NOMBRE", std::string("UNO")}}});
    facturas(dm->TB_FAC_CTDO, {{57, 1, 1, {{1, 10, 2.1, 0}}}});
    reports::AjustesContables a = ajustes();
    a.ubicacion = "  " + carpeta + "\\enlace\\sp\\  ";
    exportar(a);
    std::vector<std::string> nombres;
    for (const auto& e : std::filesystem::directory_iterator(carpeta + "/Enlace/SP"))
        nombres.push_back(e.path().filename().string());
    std::sort(nombres.begin(), nombres.end());
    EXPECT_EQ(nombres, (std::vector<std::string>{"XDIARIO.DBF", "XDatAsi.dbf", "XSubCta.dbf"}));
    EXPECT_EQ(dbfread(carpeta + "/Enlace/SP/XSubCta.dbf", {"COD"}), QStringList({"4300001"}));
}

// A folder that cannot be written (the disk refusing every write): the export is refused
// with the reason, the previous export's files are unchanged and no new file is left.
EXPORT_TEST(anUnwritableFolderLeavesThePreviousExport)
{
    escribir(dm->TB_CLIENTES, {{{"CODIGO", 1}, {"NOMBRE", std::string("UNO")}}});
    facturas(dm->TB_FAC_CTDO, {{57, 1, 1, {{1, 10, 2.1, 0}}}});
    exportar(ajustes());
    const std::vector<std::string> antes = losTres();
    facturas(dm->TB_FAC_CTDO, {{58, 1, 2, {{1, 20, 4.2, 0}}}});
    for (long n : {1L, 4L, 9L}) {
        SCOPED_TRACE(n);
        try {
            exportar(ajustes(), FacturasExportadas::Todas, [n] {
                platform::faults::arm(platform::faults::Kind::Write, n, platform::winerr::kAccessDenied, true);
            });
            ADD_FAILURE() << "exported";
        } catch (const reports::ErrorExportacion& e) {
            EXPECT_NE(platform::ansiToUtf8(e.what()).find("No se pueden escribir los ficheros"), std::string::npos)
                << e.what();
        }
        platform::faults::disarm();
        EXPECT_EQ(losTres(), antes);
        EXPECT_TRUE(otros().empty()) << otros().front();
    }
    if (::geteuid() != 0) {  // the superuser writes into read-only folders
        std::filesystem::permissions(carpeta, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_THROW(exportar(ajustes()), reports::ErrorExportacion);
        std::filesystem::permissions(carpeta, std::filesystem::perms::owner_all);
        EXPECT_EQ(losTres(), antes);
    }
}
