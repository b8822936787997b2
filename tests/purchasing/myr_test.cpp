// The purchase import from a .MYR file, driven from the goods receipt as a person does: F5,
// the file chosen, the messages answered; then the shop's files read back as their bytes
// hold them (purchase header and lines, articles, references).
#include <filesystem>
#include <fstream>

#include "purchasing/fcompras.h"
#include "purchasing/importmyr.h"
#include "shell/opciones.h"
#include "tests/purchasing/commitsdecompra.h"
#include "tests/purchasing/importfixture.h"

using purchasing::forms::TF_Compras;
using purchasingtest::shown;

namespace {

// One sale line of another shop's file.
struct RegistroMYR {
    long long linea = 1;
    std::string referencia, descripcio;
    double cantidad = 1, costo = 0, pvp = 0;
    // Neither value reaches the articles. The import creates its article with family 1 and tax
    // type 1, and the known article keeps its own, so a default leaking from the file would show.
    // The tax type does reach the purchase lines, as IVA 2.
    long long familia = 5, tipoIva = 2;
    // The record is written in full and then marked deleted, so the reader meets it in the table
    // and has to skip it.
    bool borrado = false;
};

// The order matters: aFileThatCannotBeBookedChangesNothing removes DTO_EU and PVP_EU by their
// positions, 11 and 13 counting from 0. A field added or moved before them means changing those
// numbers too.
const std::vector<std::string> kCamposMYR = {"N_ALBARAN,C,6,0", "N_LINEA,N,4,0",     "FECHA,D,8,0",       "CODIGO,N,6,0",
                                             "FAMILIA,N,3,0",   "REFERENCIA,C,13,0", "DESCRIPCIO,C,64,0", "CANTIDAD,N,7,2",
                                             "T_IVA,N,1,0",     "IVA,N,2,0",         "DTO,N,2,0",         "DTO_EU,N,9,2",
                                             "COSTO_EU,N,9,2",  "PVP_EU,N,9,2",      "IMPORTE_EU,N,11,2"};

// A .MYR table written as the other shop's program writes it (OEM text).
void ficheroMYR(const std::string& ruta, const std::vector<RegistroMYR>& registros,
                const std::vector<std::string>& campos = kCamposMYR)
{
    // The table is created only when it is not found, so one left at the same path would be opened
    // with its old layout and records.
    std::filesystem::remove(ruta);
    engine::TDvDbf t;
    t.DbfFields = campos;
    t.TableLanguage = engine::TDvTableLanguage::tlOem;
    t.CreateIfNotFound = true;
    t.SetDbfFileName(ruta);
    t.Open();
    for (const RegistroMYR& r : registros) {
        t.Append();
        // The same sale number goes into every record, and no test expects it back: the purchase
        // takes its number from the file's name.
        t.FieldByName("N_ALBARAN").SetAsString("000042");
        t.FieldByName("N_LINEA").SetAsInteger(r.linea);
        t.FieldByName("FAMILIA").SetAsInteger(r.familia);
        t.FieldByName("REFERENCIA").SetAsString(r.referencia);
        t.FieldByName("DESCRIPCIO").SetAsString(r.descripcio);
        t.FieldByName("CANTIDAD").SetAsFloat(r.cantidad);
        t.FieldByName("T_IVA").SetAsInteger(r.tipoIva);
        t.FieldByName("COSTO_EU").SetAsFloat(r.costo);
        // PVP_EU is missing from the cut-down layouts of the refusal test, so it is looked for
        // before it is written. DTO_EU, the other field dropped there, is not filled here at all.
        if (t.FindField("PVP_EU")) t.FieldByName("PVP_EU").SetAsFloat(r.pvp);
        t.Post();
        // Deleted after its Post, so that the record exists in the table before it is marked.
        if (r.borrado) t.Delete();
    }
    t.Close();
}

// A known reference, an unknown one twice (created, then updated) and a deleted record.
std::vector<RegistroMYR> tienda()
{
    // Tests pick these records by index, so their order counts. The two lines of 5550009 bring 2 +
    // 1 units, which is the stock of 3 expected of the new article. A cost of 10 becomes 11.60
    // with the 1.16 factor, and a price of 15 becomes 12.93 net.
    return {
        {.linea = 1, .referencia = "8410001", .descripcio = "ACEITE", .cantidad = 3, .costo = 10, .pvp = 15},
        {.linea = 2, .referencia = "5550009", .descripcio = "GALLETAS", .cantidad = 2, .costo = 2, .pvp = 3},
        {.linea = 3, .referencia = "9990001", .descripcio = "BORRADO", .cantidad = 9, .costo = 1, .pvp = 2, .borrado = true},
        {.linea = 4, .referencia = "5550009", .descripcio = "GALLETAS", .cantidad = 1, .costo = 2, .pvp = 3}};
}

}  // namespace

// Drives the import through the real form with the file dialog replaced. ElegirFicheroMYR gives
// access to a chooser shared by all forms, so SetUp saves it and TearDown puts it back; importar
// installs its own for each run and leaves it in place afterwards.
class myr : public purchasingtest::ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // Set before importar builds a form, which must then show the import button.
        menu->OpcionesGenerales.Poner(shell::Opcion::Perfil, 'M');
        elegir_ = TF_Compras::ElegirFicheroMYR();
    }
    void TearDown() override
    {
        TF_Compras::ElegirFicheroMYR() = elegir_;
        ImportTest::TearDown();
    }
    std::function<QString(QWidget*)> elegir_;
    // F5 on the goods receipt with `ruta` chosen in the file dialog.
    void importar(const std::string& ruta)
    {
        // The path is captured by value because the chooser stays installed after this function
        // returns, when the reference would no longer be good.
        TF_Compras::ElegirFicheroMYR() = [ruta](QWidget*) { return QString::fromStdString(ruta); };
        TF_Compras f;
        showActive(f);
        // A failed ASSERT leaves only this function; the calling test goes on and then fails on
        // its own checks of the messages.
        ASSERT_TRUE(purchasingtest::hijo<QPushButton>(f, "btn_exportar")->isVisible());
        EXPECT_EQ(purchasingtest::hijo<QPushButton>(f, "btn_exportar")->toolTip(),
                  "Importar entrada de Mercancias desde un fichero externos (diskete)");
        key(f, Qt::Key_F5);
        QApplication::processEvents();
        purchasingtest::Captura(f, QStringLiteral("compras_myr"));
        f.close();
    }
    std::string carpeta() const { return dir.path() + "/disquete"; }
};

TEST_F(myr, theFileIsBookedAsOnePurchaseNamedAfterIt)
{
    std::filesystem::create_directories(carpeta());
    // Trimming comes before cutting. Without its two leading blanks the name is
    // TIENDA-CENTRO-0042, whose first 15 characters are TIENDA-CENTRO-0; cutting first would leave
    // only TIENDA-CENTRO.
    const std::string ruta = carpeta() + "/  TIENDA-CENTRO-0042.MYR";
    ficheroMYR(ruta, tienda());
    importar(ruta);
    ASSERT_EQ(boxes.texts(), QStringList({"Proceso Finalizado."}));
    // The name without its extension, trimmed and cut to 15; the work date; supplier 1.
    EXPECT_EQ(filas(year("datos_pc.dbf"), {"N_ALBARAN", "FECHA", "PROVEEDOR", "C_PROVEEDO"}),
              (std::vector<std::string>{"TIENDA-CENTRO-0|20240315|1|1"}));
    // The file's own line numbers, unit costs by 1.16, net prices the price / 1.16 to the cent.
    EXPECT_EQ(filas(year("datos_pd.dbf"), {"N_ALBARAN", "LINEA", "CODIGO", "REFERENCIA", "CANTIDAD", "FAMILIA", "COSTO_EU",
                                           "COSTOI_EU", "VENTAO_EU", "VENTAF_EU", "VENTAFI_EU", "IVA"}),
              (std::vector<std::string>{
                  "TIENDA-CENTRO-0|1|1|8410001|3.00|0|10.000|11.600|12.930|12.930|15.000|2",
                  "TIENDA-CENTRO-0|2|3|5550009|2.00|1|2.000|2.320|2.590|2.590|3.000|2",
                  "TIENDA-CENTRO-0|4|3|5550009|1.00|1|2.000|2.320|2.590|2.590|3.000|2",
              }));
    // The known article repriced and restocked; the unknown one created once (family 1, tax
    // type 1, supplier 1) and stocked by both its lines; the deleted record left out.
    EXPECT_EQ(filas(file("datos_a.dbf"), {"CODIGO", "REFERENCIA", "DESCRIPCIO", "FAMILIA", "IVA", "PROVEEDOR", "COSTO_EU",
                                          "COSTOI_EU", "PVP0_EU", "PVP1_EU", "PVP5_EU", "PVP_EU", "EXISTENCIA"}),
              (std::vector<std::string>{
                  "1||ACEITE OLIVA|0|1|1|10.000|11.600|15.000|15.000|15.000|12.930|3.00",
                  "2||ARROZ LARGO|0|2|0|1.000|1.100|2.200|0.000|0.000|0.000|0.00",
                  "3|5550009|GALLETAS|1|1|1|2.000|2.320|3.000|3.000|3.000|2.590|3.00",
              }));
    // The reference that comes twice in the file is registered once, and the deleted record's
    // 9990001 not at all.
    EXPECT_EQ(filas(file("datos_r.dbf"), {"CODIGO", "REFERENCIA"}),
              (std::vector<std::string>{"1|8410001", "2|8410002", "3|5550009"}));
}

TEST_F(myr, aSecondImportIsRefusedBeforeAnyArticleChanges)
{
    std::filesystem::create_directories(carpeta());
    const std::string ruta = carpeta() + "/0042.MYR";
    ficheroMYR(ruta, tienda());
    importar(ruta);
    ASSERT_EQ(boxes.texts(), QStringList({"Proceso Finalizado."}));
    // The shop reprices the article since; the same file again changes nothing.
    dm->TB_ARTICULOS.Open();
    ASSERT_TRUE(dm->TB_ARTICULOS.FindExact("1"));
    dm->TB_ARTICULOS.Edit();
    // Different from the 15 the file carries, so a second import that reached the articles before
    // being refused would put 15 back and change the table.
    dm->TB_ARTICULOS.FieldByName("PVP0_EU").SetAsFloat(16.5);
    dm->TB_ARTICULOS.Post();
    dm->TB_ARTICULOS.Close();
    boxes.seen.clear();
    // Taken after the repricing, so the comparison covers the second import alone.
    const std::vector<std::string> antes = ficheros();
    importar(ruta);
    // The closing message appears after a refusal too, so it does not by itself show that anything
    // was booked.
    EXPECT_EQ(boxes.texts(),
              QStringList({shown("Venta Registrada :\rEl albaran de Compra nº 0042\rYa esta registrado en la base de datos"),
                           "Proceso Finalizado."}));
    EXPECT_TRUE(ficheros() == antes);
}

TEST_F(myr, onlyTheWholePurchaseNumberIsADuplicate)
{
    struct Caso {
        const char* cabecera;  // a purchase header already there, without lines
        bool importa;
    };
    // The file's number is 12. 123 starts with it and 1 is the start of it, so a partial match in
    // either direction would wrongly refuse the import.
    for (const Caso& c : {Caso{"123", true}, Caso{"1", true}, Caso{"12", false}}) {
        SCOPED_TRACE(c.cabecera);
        // Each case needs a shop without the earlier one's purchases: the first case books number
        // 12, and the second expects to book 12 again.
        OtraTienda();
        add(dm->TB_COMPRAS_CAB, {{{"N_ALBARAN", std::string(c.cabecera)}}});
        std::filesystem::create_directories(carpeta());
        const std::string ruta = carpeta() + "/12.MYR";
        ficheroMYR(ruta, {tienda()[0]});
        importar(ruta);
        const QStringList esperados =
            c.importa ? QStringList({"Proceso Finalizado."})
                      : QStringList({shown("Venta Registrada :\rEl albaran de Compra nº 12\rYa esta registrado en la base "
                                           "de datos"),
                                     "Proceso Finalizado."});
        EXPECT_EQ(boxes.texts(), esperados);
        // The header was planted without lines, so the count comes from the import alone: one line
        // for the single record, or none when refused.
        EXPECT_EQ(masterstest::records(year("datos_pd.dbf")).size(), c.importa ? 1u : 0u);
    }
}

TEST_F(myr, aFileThatCannotBeBookedChangesNothing)
{
    const std::string errores = "Operación con Errores :\rNo se ha podido realizar la importación\r";
    const std::string protegido = errores + "Compruebe que el fichero no esta protegido!";
    std::vector<std::string> sinPrecio = kCamposMYR;
    // Position 13 is PVP_EU. Removing it first leaves DTO_EU still at position 11 for the next
    // layout.
    sinPrecio.erase(sinPrecio.begin() + 13);
    std::vector<std::string> sinDos = sinPrecio;
    sinDos.erase(sinDos.begin() + 11);
    struct Caso {
        const char* que;
        std::string nombre;
        std::function<void(const std::string&)> escribir;
        std::string mensaje;
    };
    std::vector<RegistroMYR> sinReferencia = tienda();
    // Index 1 is the second record, the one the message names. The first record is good, so the
    // case also shows that nothing is booked before a later record is found bad.
    sinReferencia[1].referencia = "";
    std::vector<RegistroMYR> costoEnorme = tienda();
    // 900000.00 takes exactly the nine characters of COSTO_EU, so the file can hold the cost and
    // the refusal comes from the article's side. The message says record 4, so the deleted third
    // record is counted.
    costoEnorme[3].costo = 900000;
    const Caso casos[] = {
        {"no es una tabla", "ROTO.MYR",
         [](const std::string& r) { std::ofstream(r, std::ios::binary) << "esto no es una tabla dBase"; }, protegido},
        {"tabla cortada", "CORTADO.MYR",
         [](const std::string& r) {
             ficheroMYR(r, tienda());
             // Shorter than the 32 bytes that open a dBase header, so not even the table's
             // description can be read whole.
             std::filesystem::resize_file(r, 20);
         },
         protegido},
        {"sin el campo pvp_eu", "SINPVP.MYR", [&](const std::string& r) { ficheroMYR(r, tienda(), sinPrecio); },
         errores + "El fichero SINPVP no es un fichero de líneas de venta :\rLe falta el campo PVP_EU."},
        {"sin dos campos", "SINDOS.MYR", [&](const std::string& r) { ficheroMYR(r, tienda(), sinDos); },
         errores + "El fichero SINDOS no es un fichero de líneas de venta :\rLe faltan los campos DTO_EU, PVP_EU."},
        {"sin referencia", "SINREF.MYR", [&](const std::string& r) { ficheroMYR(r, sinReferencia); },
         errores + "El registro 2 del fichero SINREF no es válido :\rNo tiene referencia."},
        {"costo que no cabe", "CARO.MYR", [&](const std::string& r) { ficheroMYR(r, costoEnorme); },
         errores + "El registro 4 del fichero CARO no es válido :\rSu costo no cabe en el artículo."},
        {"comillas", "A'B\".MYR", [](const std::string& r) { ficheroMYR(r, tienda()); },
         errores + "Texto no válido :\rNo puede contener a la vez comillas simples y dobles."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        OtraTienda();
        std::filesystem::create_directories(carpeta());
        const std::string ruta = carpeta() + "/" + c.nombre;
        c.escribir(ruta);
        // Taken once the file to import has been written, so that only what the import does can
        // make a difference.
        const std::vector<std::string> antes = ficheros();
        importar(ruta);
        // The error is the only message: unlike a duplicate purchase, these failures do not end
        // with "Proceso Finalizado."
        EXPECT_EQ(boxes.texts(), QStringList({shown(c.mensaje.c_str())}));
        EXPECT_TRUE(ficheros() == antes);
    }
}

TEST_F(myr, thePurchaseIsCommittedOnceWholeWhateverItsLines)
{
    struct Caso {
        std::string nombre;
        std::vector<RegistroMYR> registros;
        long commitsDeLaCompra = 0;  // from its last line's post to the form's end
    };
    std::vector<RegistroMYR> una = {tienda()[0]};
    Caso casos[] = {{"TRES.MYR", tienda()}, {"UNA.MYR", una}};
    for (Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        OtraTienda();
        std::filesystem::create_directories(carpeta());
        const std::string ruta = carpeta() + "/" + c.nombre;
        ficheroMYR(ruta, c.registros);
        // Runs the import while recording the posts of the purchase's header and lines, each with
        // the commits counted up to then; total is the count at the end.
        const auto [e, total] = purchasingtest::CommitsDeCompra::Mientras(*dm, [&] { importar(ruta); });
        ASSERT_EQ(boxes.texts(), QStringList({"Proceso Finalizado."}));
        const std::string compra = purchasing::NumeroCompraDeFichero(ruta);
        // TRES.MYR has four records, but the deleted one gives no line.
        const std::size_t lineas = c.nombre == "UNA.MYR" ? 1 : 3;
        // One entry for the header and one for each line. This must stop the test on a mismatch,
        // because e[0] and e.back() are read below.
        ASSERT_EQ(e.size(), 1 + lineas);
        EXPECT_EQ(e[0].que, 'C');
        // Nothing is committed while the purchase is written: each line sees the commits
        // its header saw, the articles' batch among them.
        EXPECT_GT(e[0].commits, 0);
        for (const auto& x : e) {
            EXPECT_EQ(x.compra, compra);
            EXPECT_EQ(x.commits, e[0].commits);
        }
        // Kept in the case itself, which the loop takes by reference, so that both figures can be
        // compared after it.
        c.commitsDeLaCompra = total - e.back().commits;
        EXPECT_GT(c.commitsDeLaCompra, 0);
    }
    // Three lines must cost as many commits as one; a commit made per line, even if held back to
    // the end, would make the first figure larger.
    EXPECT_EQ(casos[0].commitsDeLaCompra, casos[1].commitsDeLaCompra);
}
