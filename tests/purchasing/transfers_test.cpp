// The stock transfers' routines between two shops: the set written with the stock taken
// out once however many times the writing is tried, read whole and checked before it
// touches the receiving shop, and applied line by line.
#include <string>
#include <vector>

#include "platform/core/diskfull.h"
#include "platform/core/faults.h"
#include "purchasing/traspasoaplicacion.h"
#include "purchasing/traspasoconjunto.h"
#include "purchasing/traspasolectura.h"
#include "purchasing/traspasosalida.h"
#include "tests/purchasing/transfersfixture.h"

using purchasing::PasoSalida;
using purchasingtest::Articulo;
using purchasingtest::records;
using purchasingtest::transfers;

// Exercises the transfer routines without the form: GenerarDisco writes the set and takes the
// stock out, LeerDisco checks and loads it in the receiving shop, and AplicarTraspaso turns the
// loaded lines into stock, articles and references. The working table TB_TRASPASO links these
// steps, and marks on its lines record direction and progress so that an interrupted run can be
// repeated without moving stock twice. Callbacks and armed disk faults interrupt the routines at
// chosen points. Tables are normally closed before the shop's files are read back, and the last
// tests cover how shops are chosen and messages worded.
TEST_F(transfers, theSetCarriesTheLinesAndReferencesAndTheStockGoesOut)
{
    prepararA();
    const purchasing::ResultadoSalida r = purchasing::GenerarDisco(*dm, salida());
    ASSERT_TRUE(r.hecho) << r.error;
    // Counts the lines whose stock this call took out, which the retry tests below rely on.
    EXPECT_EQ(r.descontadas, 2);

    const std::string lineas = purchasingtest::dbfread(
        unidad + "/datos_tz.dbf",
        {"CODIGO",  "REFERENCIA", "REF_SECUN", "DESCRIPCIO", "CANTIDAD", "COSTO_EU",  "COSTOI_EU", "PVP_EU",
         "PVP0_EU", "PVP1_EU",    "PVP5_EU",   "PVPN1_EU",   "PVPN5_EU", "PROVEEDOR", "TIENDA_O",  "TIENDA_D",
         "FECHA",   "DISCO",      "DISCO1",    "OF_INICIO",  "OF_PVP",   "NUEVO"});
    EXPECT_EQ(lineas,
              "CODIGO=1|REFERENCIA=R1|REF_SECUN=S1|DESCRIPCIO=TORNILLO DE ACERO|CANTIDAD=3.0|COSTO_EU=0.0|COSTOI_EU=0.0|"
              "PVP_EU=4.3|PVP0_EU=7.0|PVP1_EU=0.0|PVP5_EU=0.0|PVPN1_EU=0.0|PVPN5_EU=0.0|PROVEEDOR=7|TIENDA_O=TIENDA 01|"
              "TIENDA_D=TIENDA 20|FECHA=2025-11-09|DISCO=5|DISCO1=0|OF_INICIO=None|OF_PVP=0.0|NUEVO=\n"
              "CODIGO=2|REFERENCIA=R2|REF_SECUN=|DESCRIPCIO=TUERCA|CANTIDAD=2.0|COSTO_EU=0.0|COSTOI_EU=0.0|"
              "PVP_EU=2.5|PVP0_EU=3.0|PVP1_EU=0.0|PVP5_EU=0.0|PVPN1_EU=0.0|PVPN5_EU=0.0|PROVEEDOR=8|TIENDA_O=TIENDA 01|"
              "TIENDA_D=TIENDA 20|FECHA=2025-11-09|DISCO=5|DISCO1=0|OF_INICIO=None|OF_PVP=0.0|NUEVO=\n");
    // The second file lists each sent article's references under the sender's code: three for R1
    // and one for R2, four records in all.
    EXPECT_EQ(purchasingtest::dbfread(unidad + "/datos_tr.dbf", {"CODIGO", "REFERENCIA", "DESCRIPCIO"}),
              "CODIGO=1|REFERENCIA=R1|DESCRIPCIO=TORNILLO DE ACERO\n"
              "CODIGO=1|REFERENCIA=S1|DESCRIPCIO=TORNILLO DE ACERO\n"
              "CODIGO=1|REFERENCIA=X1|DESCRIPCIO=TORNILLO DE ACERO\n"
              "CODIGO=2|REFERENCIA=R2|DESCRIPCIO=TUERCA\n");
    // Only the lines' file travels with an index; the references' file goes without one.
    EXPECT_TRUE(std::filesystem::exists(unidad + "/datos_tz.mdx"));
    EXPECT_FALSE(std::filesystem::exists(unidad + "/datos_tr.mdx"));

    cerrar();
    EXPECT_EQ(existencias(), (std::map<std::string, std::string>{{"R1", "7.00"}, {"R2", "3.00"}}));
    EXPECT_TRUE(lineasTrabajo().empty());
    for (const char* copia : {"S_datos_tz_2025_11_9_19.dbf", "S_datos_tr_2025_11_9_19.dbf", "S_datos_tz_2025_11_9_19.mdx"})
        EXPECT_TRUE(std::filesystem::exists(raizA + "/traspasos/" + copia)) << copia;
    // The shop's own copy must match the set byte for byte, not just hold the same lines.
    EXPECT_EQ(bytes(raizA + "/traspasos").at(raizA + "/traspasos/S_datos_tz_2025_11_9_19.dbf"),
              bytes(unidad).at(unidad + "/datos_tz.dbf"));
}

TEST_F(transfers, anArticleSentOnTwoLinesLosesBothAndItsReferencesGoTwice)
{
    prepararA();
    // X1 is another reference of R1, so two lines now draw on the same article.
    linea("X1", 1, "0");
    ASSERT_TRUE(purchasing::GenerarDisco(*dm, salida()).hecho);
    cerrar();
    // 10 less 3 for the first line and 1 for the second leaves 6.00.
    EXPECT_EQ(existencias().at("R1"), "6.00");
    // The references are written per line and not per article: R1's three go twice and R2's one
    // once, 3 + 3 + 1 = 7.
    EXPECT_EQ(records(unidad + "/datos_tr.dbf").size(), 7u);
}

// A writing that fails after the files are written, and F9 again: each line's stock goes
// out once, and the second writing sends every line.
TEST_F(transfers, aWritingTriedAgainTakesTheStockOutOnce)
{
    struct Caso {
        PasoSalida paso;
        int linea;
        int descontadasAntes;
    };
    // The expected counts follow the order of the work: none while the files are checked, one when
    // the second line's stock is due, and both by the time the lines are emptied or the copies
    // made.
    const Caso casos[] = {{PasoSalida::Comprobacion, 0, 0},
                          {PasoSalida::Existencias, 2, 1},
                          {PasoSalida::Vaciado, 0, 2},
                          {PasoSalida::Copias, 0, 2}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.paso));
        prepararA();
        // GenerarDisco calls this at each step, and the exception thrown from it stands for a disk
        // pulled out there. It must come back as a result with `hecho` false and not escape to the
        // caller.
        const purchasing::ResultadoSalida fallo = purchasing::GenerarDisco(*dm, salida(), [&](PasoSalida p, int linea) {
            if (p == c.paso && linea == c.linea) throw platform::Exception("disco extraído");
        });
        EXPECT_FALSE(fallo.hecho);
        EXPECT_NE(fallo.error.find("disco extraído"), std::string::npos) << fallo.error;
        EXPECT_EQ(fallo.descontadas, c.descontadasAntes);
        if (c.paso == PasoSalida::Existencias) {
            EXPECT_NE(fallo.error.find("la línea 2 (Referencia R2)"), std::string::npos);
        }
        // Line entry finds its orders again.
        EXPECT_EQ(dm->TB_REFERENCIA.CurrentTag(), "DATOS_2");
        // Besides the order, the range limit set on the references while writing has to be lifted
        // on failure, or line entry would see only part of them.
        EXPECT_FALSE(dm->TB_REFERENCIA.IsWhileOn());
        EXPECT_EQ(dm->TB_TRASPASO.CurrentTag(), "DATOS_1");

        // Failing at the copies, the lines were already sent and emptied: nothing is left
        // for F9.
        if (c.paso != PasoSalida::Copias) {
            const purchasing::ResultadoSalida otra = purchasing::GenerarDisco(*dm, salida());
            ASSERT_TRUE(otra.hecho) << otra.error;
            // Both attempts together take out two lines' stock. In the Existencias case the first
            // does one and the second the other; in the Comprobacion case the second does both.
            EXPECT_EQ(otra.descontadas + fallo.descontadas, 2);
        }
        cerrar();
        EXPECT_EQ(existencias(), (std::map<std::string, std::string>{{"R1", "7.00"}, {"R2", "3.00"}}));
        // The set holds both lines even when one had lost its stock in the first attempt: a line
        // marked as taken out is still sent.
        EXPECT_EQ(records(unidad + "/datos_tz.dbf").size(), 2u);
        EXPECT_TRUE(lineasTrabajo().empty());
        // The next case starts on a new shop A.
        datamodel::DM_TABLAS = nullptr;
        // The global pointer is cleared first so that it does not point at a destroyed data
        // module, and the module goes before its files are deleted because it may still hold them
        // open.
        dm.reset();
        std::filesystem::remove_all(raizA + "/Datos");
    }
}

namespace {

// A command's message when the disk refused a commit at step `donde`: the disk's write
// error told as the full disk that stopped it there.
void expectCommitRehusado(const std::string& error, const std::string& donde)
{
    // The message has two parts joined by a carriage return, the step where the work stopped and
    // the reason, so a caller gives only the step's wording.
    EXPECT_EQ(error, "Se detuvo en " + donde + " :\r" + platform::kDiskFullStopText);
}

}  // namespace

// The disk refuses the commit of the stock taken out: the writing stops and says so
// instead of emptying the lines as if the stock were saved; F9 again sends the lines
// without taking their stock out twice.
TEST_F(transfers, aStockCommitTheDiskRefusesStopsTheWritingAndKeepsTheLines)
{
    prepararA();
    // The fault is armed on reaching the last line, and the first commit after that is refused. By
    // then both lines have been through the stock step, so what fails is saving their result.
    const purchasing::ResultadoSalida fallo = purchasing::GenerarDisco(*dm, salida(), [](PasoSalida p, int linea) {
        if (p == PasoSalida::Existencias && linea == 2) platform::faults::arm(platform::faults::Kind::Commit, 1);
    });
    // Disarmed before the checks so that the second writing meets a working disk.
    platform::faults::disarm();
    EXPECT_FALSE(fallo.hecho);
    expectCommitRehusado(fallo.error, "el guardado de las existencias");
    EXPECT_EQ(purchasing::LineasDelTraspaso(dm->TB_TRASPASO).size(), 2u);
    // The copies are made after the stock is saved, so a stop at that commit must leave none.
    EXPECT_FALSE(std::filesystem::exists(raizA + "/traspasos/S_datos_tz_2025_11_9_19.dbf"));

    const purchasing::ResultadoSalida otra = purchasing::GenerarDisco(*dm, salida());
    ASSERT_TRUE(otra.hecho) << otra.error;
    // Zero because both lines were already marked as taken out in the first attempt; the second
    // only sends them.
    EXPECT_EQ(otra.descontadas, 0);
    cerrar();
    EXPECT_EQ(existencias(), (std::map<std::string, std::string>{{"R1", "7.00"}, {"R2", "3.00"}}));
    EXPECT_TRUE(lineasTrabajo().empty());
}

// A folder that cannot take the files: the writing's error, and no stock moves.
TEST_F(transfers, aFolderThatCannotBeWrittenMovesNoStock)
{
    prepararA();
    purchasing::DatosSalida d = salida();
    // The path given as a folder is an ordinary file, so nothing can be created beneath it.
    d.carpeta = unidad + "/fichero";
    std::ofstream(d.carpeta) << "no es una carpeta";
    const purchasing::ResultadoSalida r = purchasing::GenerarDisco(*dm, d);
    EXPECT_FALSE(r.hecho);
    EXPECT_EQ(r.descontadas, 0);
    cerrar();
    EXPECT_EQ(existencias(), (std::map<std::string, std::string>{{"R1", "10.00"}, {"R2", "5.00"}}));
    ASSERT_EQ(lineasTrabajo().size(), 2u);
    // An empty NUEVO means that no line was marked as taken out, so a later writing will still
    // deduct both.
    for (const auto& l : lineasTrabajo()) EXPECT_EQ(l.at("NUEVO"), "");
}

// --- Receiving -------------------------------------------------------------------------

namespace {

// Writes `texto` over field `campo` of record `registro` (from 1) of a .dbf, as damage.
void danar(const std::string& path, const std::string& campo, int registro, const std::string& texto)
{
    // The whole file is read into memory to find the field's position, and the same stream then
    // writes in place. Reading through the buffer iterators leaves the stream's state untouched,
    // so the later seek still works.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto u16 = [&](std::size_t at) {
        // Each byte passes through unsigned char because a plain char of 0x80 or more may be
        // negative and would spoil the sum.
        return static_cast<std::size_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
    };
    // In a .dbf header, bytes 8 and 9 give the header's length and bytes 10 and 11 the length of
    // one record.
    const std::size_t cabecera = u16(8), largo = u16(10);
    // Starts at 1 because each record opens with its one-byte delete flag.
    std::size_t offset = 1;
    // Field descriptors take 32 bytes each from byte 32 on, and 0x0D ends them. `campo` must be
    // one of the file's fields, as the offset is only right when the loop stops at a match.
    for (std::size_t d = 32; b[d] != '\x0D'; d += 32) {
        // The name fills 11 bytes padded with zeros; going through c_str cuts it at the first zero
        // so that it compares equal to the plain name.
        if (std::string(b.substr(d, 11).c_str()) == campo) break;
        // Byte 16 of a descriptor is the field's width, so the widths of the fields before the
        // wanted one add up to its offset.
        offset += static_cast<unsigned char>(b[d + 16]);
    }
    // Records count from 1: for record 2 the position is the header, plus one record length, plus
    // the field's offset.
    f.seekp(static_cast<std::streamoff>(cabecera + (registro - 1) * largo + offset));
    // Only as many bytes as `texto` has are replaced; the rest of the field keeps its contents.
    f.write(texto.data(), static_cast<std::streamsize>(texto.size()));
}

}  // namespace

TEST_F(transfers, theSetUpdatesKnownArticlesAndCreatesTheOthers)
{
    // Leaves a set of three lines written by shop A and the receiving shop open, ready to read.
    enviar();
    const purchasing::ResultadoLectura l = purchasing::LeerDisco(*dm, entrada());
    ASSERT_TRUE(l.hecho) << l.error;
    EXPECT_EQ(l.lineas, 3);
    for (const char* copia : {"E_datos_tz_2025_11_9.dbf", "E_datos_tr_2025_11_9.dbf", "E_datos_tz_2025_11_9.mdx"})
        EXPECT_TRUE(std::filesystem::exists(raizB + "/traspasos/" + copia)) << copia;
    ASSERT_EQ(lineasTrabajo().size(), 3u);
    // Reading marks the lines E, and this is what later tells incoming lines from ones typed to be
    // sent.
    for (const auto& row : lineasTrabajo()) EXPECT_EQ(row.at("NUEVO"), "E");
    EXPECT_EQ(purchasing::SentidoDeLineas(dm->TB_TRASPASO), purchasing::SentidoLineas::Entrada);

    const purchasing::ResultadoAplicacion r = purchasing::AplicarTraspaso(*dm, menu->AnoTrabajo);
    ASSERT_TRUE(r.hecho) << r.error;
    // R1 and R2 match articles that shop B already has, R2 through a secondary reference, while R3
    // is unknown there and is created.
    EXPECT_EQ(r.actualizados, 2);
    EXPECT_EQ(r.nuevos, 1);
    // The application switches the data module to the received references and changes table orders
    // as it works; all of it must be back as line entry expects.
    EXPECT_FALSE(dm->ReferenciasDeTraspaso);
    EXPECT_EQ(dm->TB_ARTICULOS.CurrentTag(), "DATOS_A1");
    EXPECT_EQ(dm->TB_REFERENCIA.CurrentTag(), "DATOS_2");
    cerrar();

    auto a = articulos();
    ASSERT_EQ(a.size(), 3u);
    const auto& uno = a.at("R1");
    EXPECT_EQ(uno.at("CODIGO"), "41");
    // Shop B's 1 plus the 3 received.
    EXPECT_EQ(uno.at("EXISTENCIA"), "4.00");
    EXPECT_EQ(uno.at("DESCRIPCIO"), "TORNILLO DE ACERO");
    EXPECT_EQ(uno.at("REF_SECUN"), "S1");
    EXPECT_EQ(uno.at("PVP_EU"), "4.300");
    EXPECT_EQ(uno.at("PVP0_EU"), "7.000");
    EXPECT_EQ(uno.at("COSTO_EU"), "0.000");
    EXPECT_EQ(uno.at("PVP1_EU"), "0.000");
    EXPECT_EQ(uno.at("OF_INICIO"), "");
    EXPECT_EQ(uno.at("OF_PVP"), "0.000");
    EXPECT_EQ(uno.at("PROVEEDOR"), "3");  // the receiving article keeps its supplier
    // Found by its secondary reference: the references swap as the line has them.
    const auto& dos = a.at("R2");
    // Shop B knew this article as Z2 with code 42 and a stock of 4. It keeps the code, takes R2 as
    // its main reference, and 4 + 2 makes 6.00.
    EXPECT_EQ(dos.at("CODIGO"), "42");
    EXPECT_EQ(dos.at("REF_SECUN"), "");
    EXPECT_EQ(dos.at("EXISTENCIA"), "6.00");
    // Unknown: the next code of B, the sender's supplier, the quantity as stock.
    const auto& tres = a.at("R3");
    EXPECT_EQ(tres.at("CODIGO"), "43");
    EXPECT_EQ(tres.at("R_CODIGO"), "43");
    EXPECT_EQ(tres.at("EXISTENCIA"), "6.00");
    EXPECT_EQ(tres.at("PROVEEDOR"), "12");
    EXPECT_EQ(tres.at("PVP_EU"), "7.440");
    // The counter moves with the new article; if it stayed at 42 the next one created would get a
    // code already in use.
    EXPECT_EQ(counter("N_ARTICULO"), "43");

    // References are added and none removed: Z2 still leads to article 42 beside the new R2, and
    // the received ones point to shop B's codes, not the sender's.
    const std::multimap<std::string, std::string> esperadas = {{"R1", "41"}, {"S1", "41"}, {"X1", "41"}, {"Z2", "42"},
                                                               {"R2", "42"}, {"R3", "43"}, {"S3", "43"}, {"X3", "43"}};
    EXPECT_EQ(referencias(), esperadas);
    EXPECT_TRUE(lineasTrabajo().empty());
    // The received references are needed only until the last line is applied, so the file goes
    // when the application ends well.
    EXPECT_FALSE(std::filesystem::exists(year("datos_tr.dbf")));

    // The same set read and applied again raises the stock again.
    abrir();
    ASSERT_TRUE(purchasing::LeerDisco(*dm, entrada()).hecho);
    // The routines themselves do not stop a repeated set; asking about it is left to
    // RecibirConjunto.
    ASSERT_TRUE(purchasing::AplicarTraspaso(*dm, menu->AnoTrabajo).hecho);
    cerrar();
    a = articulos();
    // Still three articles: R3, created the first time, is now found and updated. Its stock goes
    // from 6 to 12 and R1's from 4 to 7.
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(a.at("R1").at("EXISTENCIA"), "7.00");
    EXPECT_EQ(a.at("R3").at("EXISTENCIA"), "12.00");
}

// A set that is damaged, not a set, or not whole: refused with the line at fault, and
// the receiving shop's files keep every byte.
TEST_F(transfers, aBadSetIsRefusedAndTheShopKeepsEveryByte)
{
    struct Caso {
        const char* nombre;
        // The member has the same name as the free function `danar`, but the lambdas in the table
        // are outside this struct's scope, so their calls reach the free function.
        std::function<void(const std::string& unidad)> danar;
        const char* error;
    };
    // Each case spoils one thing and expects the exact message. The CODIGO case passes a length of
    // 2 with its zero bytes, since a string built from the bare literal would be empty and change
    // nothing.
    const Caso casos[] = {
        {"cantidad", [](const std::string& u) { danar(u + "/datos_tz.dbf", "CANTIDAD", 2, "12a"); },
         "El fichero datos_tz.dbf : línea 2 (registro 2): el campo CANTIDAD no se puede leer."},
        {"disco", [](const std::string& u) { danar(u + "/datos_tz.dbf", "DISCO", 1, "9"); },
         "El fichero datos_tz.dbf : línea 1 (registro 1): la opción de tarifa (DISCO) \"9\" no es ninguna de \"0\" a "
         "\"7\"."},
        {"fecha", [](const std::string& u) { danar(u + "/datos_tz.dbf", "FECHA", 3, "20251340"); },
         "El fichero datos_tz.dbf : línea 3 (registro 3): el campo FECHA no se puede leer."},
        {"sin referencia", [](const std::string& u) { danar(u + "/datos_tz.dbf", "REFERENCIA", 2, "  "); },
         "El fichero datos_tz.dbf : línea 2 (registro 2): no tiene referencia."},
        {"codigo", [](const std::string& u) { danar(u + "/datos_tz.dbf", "CODIGO", 1, std::string("\0\0", 2)); },
         "El fichero datos_tz.dbf : línea 1 (registro 1): el campo CODIGO no se puede leer."},
        {"cortado",
         [](const std::string& u) {
             const auto p = u + "/datos_tz.dbf";
             // Cutting the end off leaves the header promising three records while the third is no
             // longer whole, which is how the reading notices.
             std::filesystem::resize_file(p, std::filesystem::file_size(p) - 200);
         },
         "El fichero datos_tz.dbf : el registro 3 está incompleto."},
        {"sin referencias", [](const std::string& u) { std::filesystem::remove(u + "/datos_tr.dbf"); },
         "El fichero datos_tr.dbf : no existe."},
        {"sin lineas", [](const std::string& u) { std::filesystem::remove(u + "/datos_tz.dbf"); },
         "El fichero datos_tz.dbf : no existe."},
        {"otra tabla", [](const std::string& u) { std::filesystem::copy_file(u + "/datos_tr.dbf", u + "/DATOS_TZ.DBF"); },
         "El fichero datos_tz.dbf : sus campos no son los de un fichero de traspaso."},
    };
    enviar();
    cerrar();
    const std::string buena = raizA + "/buena";
    // One good set is kept aside and restored for every case, so the damage of one does not carry
    // over to the next.
    std::filesystem::copy(unidad, buena);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::filesystem::remove_all(unidad);
        std::filesystem::copy(buena, unidad);
        // The proper lines' file is removed first so that the only candidate is the references'
        // file under an upper-case name. The refusal over its fields then also shows that names
        // are matched without regard to case.
        if (std::string(c.nombre) == "otra tabla") std::filesystem::remove(unidad + "/datos_tz.dbf");
        c.danar(unidad);
        abrir();
        // Taken after the tables are open, so that anything opening them writes is not blamed on
        // the reading.
        const auto antes = bytes(raizB);
        const purchasing::ResultadoLectura r = purchasing::LeerDisco(*dm, entrada());
        EXPECT_FALSE(r.hecho);
        EXPECT_EQ(r.error, c.error);
        // Copies in the traspasos folder count too: a refused set must not leave one, or it would
        // later pass for a set already received.
        EXPECT_EQ(bytes(raizB), antes);
        EXPECT_EQ(purchasing::SentidoDeLineas(dm->TB_TRASPASO), purchasing::SentidoLineas::Ninguno);
        cerrar();
    }
}

// The disk refuses the commit of the articles applied: the application stops and says
// so, keeps the received references, and the next one finds nothing left to apply twice.
TEST_F(transfers, anApplicationWhoseCommitTheDiskRefusesStopsAndSaysSo)
{
    enviar();
    ASSERT_TRUE(purchasing::LeerDisco(*dm, entrada()).hecho);
    const std::size_t lineas = purchasing::LineasDelTraspaso(dm->TB_TRASPASO).size();
    // Each line commits its stock journal's slot as it goes: the refusal comes after the
    // last line's, at the articles' commit.
    const purchasing::ResultadoAplicacion r = purchasing::AplicarTraspaso(*dm, menu->AnoTrabajo, [lineas](int linea) {
        namespace pf = platform::faults;
        // Counting from the last line but one measures how many commits a single line makes. If it
        // is one, `calls` gives 1 at the last line and the fault is armed for the second commit:
        // the last line's own passes and the articles' is refused.
        if (static_cast<std::size_t>(linea) == lineas - 1) pf::count();
        if (static_cast<std::size_t>(linea) == lineas) pf::arm(pf::Kind::Commit, pf::calls(pf::Kind::Commit) + 1);
    });
    platform::faults::disarm();
    EXPECT_FALSE(r.hecho);
    expectCommitRehusado(r.error, "el guardado de los artículos");
    // The references stay until an application ends well, because the next attempt still needs
    // them.
    EXPECT_TRUE(std::filesystem::exists(purchasing::ReferenciasRecibidas(*dm)));

    const purchasing::ResultadoAplicacion otra = purchasing::AplicarTraspaso(*dm, menu->AnoTrabajo);
    ASSERT_TRUE(otra.hecho) << otra.error;
    cerrar();
    const auto a = articulos();
    // 1 + 3 applied once; a second application of the line would have shown 7.00.
    EXPECT_EQ(a.at("R1").at("EXISTENCIA"), "4.00");
    EXPECT_EQ(a.at("R3").at("EXISTENCIA"), "6.00");
    EXPECT_TRUE(lineasTrabajo().empty());
}

// An application that stops at a line names it and keeps it and the rest; the second one
// finishes, each line applied once.
TEST_F(transfers, anApplicationStoppedAtALineKeepsTheRestForTheNextOne)
{
    enviar();
    ASSERT_TRUE(purchasing::LeerDisco(*dm, entrada()).hecho);
    const purchasing::ResultadoAplicacion r = purchasing::AplicarTraspaso(*dm, menu->AnoTrabajo, [](int linea) {
        if (linea == 2) throw platform::Exception("Registro Bloqueado [Red Local]");
    });
    EXPECT_FALSE(r.hecho);
    EXPECT_EQ(r.error, "Se detuvo en la línea 2 (Referencia R2) :\rRegistro Bloqueado [Red Local]");
    // The switch to the received references must be undone on failure as well, or later searches
    // would look in the wrong file.
    EXPECT_FALSE(dm->ReferenciasDeTraspaso);
    EXPECT_EQ(purchasing::LineasDelTraspaso(dm->TB_TRASPASO).size(), 2u);
    EXPECT_EQ(purchasing::SentidoDeLineas(dm->TB_TRASPASO), purchasing::SentidoLineas::Entrada);
    // A line whose article was done before a death: only its references are still to come.
    dm->TB_TRASPASO.Go(purchasing::LineasDelTraspaso(dm->TB_TRASPASO).front());
    // Confirms that the record about to be marked is R2's before its state is changed.
    ASSERT_EQ(dm->TB_TRASPASO.FieldByName("REFERENCIA").AsString(), "R2");
    purchasing::Marcar(dm->TB_TRASPASO, purchasing::kMarcaArticulo);

    const purchasing::ResultadoAplicacion otra = purchasing::AplicarTraspaso(*dm, menu->AnoTrabajo);
    ASSERT_TRUE(otra.hecho) << otra.error;
    EXPECT_EQ(otra.nuevos, 1);
    cerrar();
    const auto a = articulos();
    EXPECT_EQ(a.at("R1").at("EXISTENCIA"), "4.00");
    // The article is still listed as Z2 with 4.00 because the mark makes the second run skip the
    // article's update, renaming included.
    EXPECT_EQ(a.at("Z2").at("EXISTENCIA"), "4.00");  // marked done: its stock is not moved again
    EXPECT_EQ(a.at("R3").at("EXISTENCIA"), "6.00");
    // The skipped article still gets its new reference: R2 now leads to code 42.
    EXPECT_EQ(referencias().find("R2")->second, "42");
    EXPECT_TRUE(lineasTrabajo().empty());
}

TEST_F(transfers, aTypedLineTakesItsArticleAndTheChoicesAndAChosenOneItsCost)
{
    tienda(raizA);
    articulo(purchasingtest::primero());
    abrir();
    engine::TDvDbf& a = dm->TB_ARTICULOS;
    engine::TDvDbf& t = dm->TB_TRASPASO;
    // The line is filled from the article table's current record, so the table has to be on the
    // article first.
    a.First();
    const auto campo = [&t](const char* nombre) {
        std::string s = t.FieldByName(nombre).AsString();
        // Strips the padding blanks. For an all-blank field find_last_not_of returns npos, adding
        // 1 wraps it to 0, and the whole string is erased, leaving an empty one.
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    };
    t.Append();
    purchasing::LlenarLineaTraspaso(t, a, {5, true, "TIENDA 03", "TIENDA 20", platform::encodeDate(2025, 11, 12)});
    EXPECT_EQ(campo("DISCO"), "5");
    EXPECT_EQ(campo("DISCO1"), "1");
    EXPECT_EQ(t.FieldByName("CODIGO").AsInteger(), a.FieldByName("CODIGO").AsInteger());
    EXPECT_EQ(campo("REFERENCIA"), "R1");
    EXPECT_EQ(campo("REF_SECUN"), "S1");
    EXPECT_EQ(campo("DESCRIPCIO"), "TORNILLO DE ACERO");
    EXPECT_EQ(campo("TIENDA_O"), "TIENDA 03");
    EXPECT_EQ(campo("TIENDA_D"), "TIENDA 20");
    EXPECT_EQ(t.FieldByName("FECHA").AsDateTime().value, platform::encodeDate(2025, 11, 12).value);
    EXPECT_EQ(t.FieldByName("COSTO_EU").AsFloat(), 0.0);  // a typed line is priced when posted
    // Cancelled rather than posted, so the second half starts with no stored line.
    t.Cancel();

    t.Append();
    purchasing::LlenarLineaElegida(t, a);
    EXPECT_EQ(campo("REFERENCIA"), "R1");
    EXPECT_EQ(campo("DESCRIPCIO"), "TORNILLO DE ACERO");
    // A line picked from the articles takes the article's cost at once, unlike the typed one
    // above, which stays at 0.0 until it is posted.
    EXPECT_EQ(t.FieldByName("COSTO_EU").AsFloat(), 2.0);
    EXPECT_EQ(campo("DISCO"), "");  // the choices are taken when the line is
    t.Cancel();
    cerrar();
}

TEST_F(transfers, theLinesNameTheShopTheyWereTypedFor)
{
    // Shops count from zero in code and from one in their names, so index 0 is TIENDA 01 and index
    // 19 TIENDA 20.
    EXPECT_EQ(purchasing::NombreTienda(0), "TIENDA 01");
    EXPECT_EQ(purchasing::NombreTienda(purchasing::kTiendas - 1), "TIENDA 20");
    tienda(raizA);
    articulo(purchasingtest::primero());
    abrir();
    engine::TDvDbf& t = dm->TB_TRASPASO;
    // With no lines there is no shop to name, and -1 says so.
    EXPECT_EQ(purchasing::TiendaDeLineas(t), -1);
    linea("R1", 1, "0", false, "TIENDA 07");
    EXPECT_EQ(purchasing::TiendaDeLineas(t), 6);
    t.Edit();
    // One past the last shop: a name outside the list gives -1, the same as no lines, instead of
    // an index out of range.
    t.FieldByName("TIENDA_D").SetAsString("TIENDA 21");
    t.Post();
    EXPECT_EQ(purchasing::TiendaDeLineas(t), -1);
    cerrar();
}

// A writing sends to the shop chosen now; with none chosen, to the one the lines were typed
// for, and to the first shop when the lines name none.
TEST_F(transfers, aWritingSendsToTheShopChosenElseTheLinesShop)
{
    tienda(raizA);
    articulo(purchasingtest::primero());
    abrir();
    engine::TDvDbf& t = dm->TB_TRASPASO;
    struct Caso {
        int elegida, destino;
    };
    // Index 0 is a real choice and only -1 means that none was made; with no lines to look at, -1
    // falls back to the first shop.
    for (const Caso c : {Caso{3, 3}, Caso{0, 0}, Caso{-1, 0}}) EXPECT_EQ(purchasing::TiendaDestino(c.elegida, t), c.destino);
    linea("R1", 1, "0", false, "TIENDA 07");
    // The choice wins over the lines' TIENDA 07, even when it is 0; only -1 takes the lines' index
    // 6.
    for (const Caso c : {Caso{3, 3}, Caso{0, 0}, Caso{19, 19}, Caso{-1, 6}})
        EXPECT_EQ(purchasing::TiendaDestino(c.elegida, t), c.destino) << c.elegida;
    t.Edit();
    t.FieldByName("TIENDA_D").SetAsString("TIENDA 21");
    t.Post();
    // A shop name that is not in the list counts as naming none, so -1 gives the first shop again.
    for (const Caso c : {Caso{5, 5}, Caso{-1, 0}})
        EXPECT_EQ(purchasing::TiendaDestino(c.elegida, t), c.destino) << c.elegida;
    cerrar();
}

TEST_F(transfers, aFailedWritingOrReadingSaysTheDiskMayBeFaultyThenWhy)
{
    purchasing::ResultadoSalida salida;
    salida.error = "Copias:\rsin sitio";
    // The fixed text comes first and the routine's own error last, after a carriage return, so the
    // cause stays readable whatever it is.
    EXPECT_EQ(purchasing::TextoFalloSalida(salida),
              "Proceso de Salida CON ERRORES!!\rSe ha producido un error en la generacion del disco. Puede ser debido "
              "a\run disco defectuoso, cambie el disco y repita la operacion\rCopias:\rsin sitio");
    purchasing::ResultadoLectura lectura;
    lectura.error = "No es un traspaso";
    EXPECT_EQ(purchasing::TextoFalloLectura(lectura),
              "Proceso de Entrada CON ERRORES!!\rSe ha producido un error en la recuperacion de datos.\rEl disco parece "
              "estar defectuoso!\rNo es un traspaso");
}

TEST_F(transfers, linesOfOneDirectionKeepTheShopFromStartingTheOther)
{
    tienda(raizA);
    articulo(purchasingtest::primero());
    abrir();
    engine::TDvDbf& t = dm->TB_TRASPASO;
    EXPECT_EQ(purchasing::LineasPendientes(t, true), "");
    EXPECT_EQ(purchasing::LineasPendientes(t, false), "");
    linea("R1", 1, "0");
    // The flag is true when an outgoing transfer is to start: pending outgoing lines allow more of
    // the same and refuse only an incoming one.
    EXPECT_EQ(purchasing::LineasPendientes(t, true), "");
    EXPECT_EQ(purchasing::LineasPendientes(t, false),
              "Error en la operación!!\rHay mercancias pendientes de salir,\rFinalice primero la salida de mercancias.");
    t.First();
    purchasing::Marcar(t, purchasing::kMarcaEntrada);
    const std::string entrada =
        "Error en la operación!!\rHay mercancias pendientes de entrar,\rFinalice primero la entrada de mercancias.";
    // Incoming lines refuse both directions, their own included, because a second set read on top
    // would mix with the one not yet applied.
    EXPECT_EQ(purchasing::LineasPendientes(t, true), entrada);
    EXPECT_EQ(purchasing::LineasPendientes(t, false), entrada);
    cerrar();
}

TEST_F(transfers, aStoppedApplicationAndASetReceivedBeforeAreToldInWords)
{
    purchasing::ResultadoAplicacion r;
    r.error = "Línea 2:\rbloqueada";
    EXPECT_EQ(purchasing::TextoFalloAplicacion(r),
              "Proceso de Entrada CON ERRORES!!\rLínea 2:\rbloqueada\rLas líneas sin aplicar siguen en pantalla.");
    EXPECT_EQ(purchasing::PreguntaRecibidaIgual("/media/usb", "E_datos_tz_2025_11_9_1.dbf"),
              "Este traspaso ya se ha recibido:\rlos datos de /media/usb son los de la copia E_datos_tz_2025_11_9_1.dbf "
              "de traspasos.\rSi lo recibe otra vez las existencias subirán otra vez.\r¿Desea recibirlo otra vez?");
}

// A set never received is read without a question; one received before only when the
// question is answered yes, each time it is asked.
TEST_F(transfers, aSetReceivedBeforeIsReadAgainOnlyWhenTheQuestionSaysYes)
{
    enviar();
    std::vector<std::string> preguntas;
    // Builds an answerer that records each question and replies as told. `si` is captured by value
    // because the returned function outlives the call that made it.
    const auto responder = [&preguntas](bool si) {
        return [&preguntas, si](const std::string& pregunta) {
            preguntas.push_back(pregunta);
            return si;
        };
    };
    // The answer is set to no, yet the result is true: with no matching copy in the shop the
    // question is not asked at all.
    EXPECT_TRUE(purchasing::RecibirConjunto(entrada(), responder(false)));
    EXPECT_TRUE(preguntas.empty());
    // The reading leaves the E_ copy that the next calls recognise the set by.
    ASSERT_TRUE(purchasing::LeerDisco(*dm, entrada()).hecho);
    EXPECT_FALSE(purchasing::RecibirConjunto(entrada(), responder(false)));
    EXPECT_TRUE(purchasing::RecibirConjunto(entrada(), responder(true)));
    const std::string pregunta = purchasing::PreguntaRecibidaIgual(unidad, "E_datos_tz_2025_11_9.dbf");
    // Two questions for two calls: a yes or a no is not remembered from one time to the next.
    EXPECT_EQ(preguntas, (std::vector<std::string>{pregunta, pregunta}));
    cerrar();
}
