// Workbooks written by the spreadsheet writers a shop uses (xlwt for .xls, openpyxl for
// .xlsx, and an .xlsx put together by hand with every kind of cell) read back cell by
// cell; damaged, foreign, oversized and password-protected files refused with their reason
// and no sheet. Zip parts are read by name into memory: the archive layer's bounded read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/qt/hojacalculo.h"
#include "platform/qt/ziparchive.h"
#include "tests/support/hojaxls.h"
#include "tests/support/testsupport.h"

namespace fs = std::filesystem;
using platform::qt::Celda;
using platform::qt::ErrorHoja;
using platform::qt::LeerPrimeraHoja;

namespace {

// GoogleTest builds a new fixture for each test, so each has its own scratch folder and file names
// can repeat between tests. Both helpers return the path of the workbook they made, ready to hand
// to the reader.
class spreadsheet : public ::testing::Test {
protected:
    // The first word of orden names the kind of workbook to make and any others are its arguments,
    // as in "grande" followed by a size.
    std::string hacer(const std::vector<std::string>& orden, const std::string& nombre)
    {
        return testsupport::HacerLibro(dir, orden, nombre);
    }
    // The rows are JSON text: an outer list of rows, each a list of cells, with null for a cell
    // left empty.
    std::string libro(const std::string& nombre, const std::string& filas)
    {
        return testsupport::LibroDeFilas(dir, nombre, filas);
    }
    testsupport::ScratchDir dir;
};

// Each row holds something that is easily lost: a bar code kept as text, a null between filled
// cells, a whole row with nothing in it, and blanks around a word. Rows and columns count from 1
// in the checks, so the bar code is at (2, 1).
const char* kFilas = R"([["Referencia", "Descripción", "IVA"],
                         ["8412345678905", "CAFÉ ñ", 21, 12.1, 24.25, null, "S"],
                         [],
                         [7, "  espacios  ", 10.5, -3, 0, 1e6, "n"]])";

}  // namespace

TEST_F(spreadsheet, xlsAndXlsxFromTheirWritersReadTheSameCells)
{
    // Both formats face the same expectations, so a difference between the two readers shows up
    // under the file name given to SCOPED_TRACE.
    for (const char* nombre : {"hoja.xls", "hoja.xlsx"}) {
        SCOPED_TRACE(nombre);
        const auto r = LeerPrimeraHoja(libro(nombre, kFilas));
        ASSERT_EQ(r.error, ErrorHoja::Ninguno);
        const auto& h = r.hoja;
        // The last row's position, not a count of rows with data: row 3 is empty and the answer is
        // still 4.
        EXPECT_EQ(h.UltimaFila(), 4);
        EXPECT_EQ(h.Texto(1, 2), QStringLiteral("Descripción"));
        EXPECT_EQ(h.En(2, 1).tipo, Celda::Tipo::Texto);
        EXPECT_EQ(h.Texto(2, 2), QStringLiteral("CAFÉ ñ"));
        EXPECT_EQ(h.En(2, 3).tipo, Celda::Tipo::Numero);
        EXPECT_DOUBLE_EQ(h.En(2, 4).numero, 12.1);
        // A number asked for as text comes with a decimal comma, 24.25 as "24,25", while numero
        // keeps the plain double.
        EXPECT_EQ(h.Texto(2, 5), QStringLiteral("24,25"));
        EXPECT_EQ(h.En(2, 6).tipo, Celda::Tipo::Vacia);
        EXPECT_EQ(h.Texto(2, 7), QStringLiteral("S"));
        EXPECT_EQ(h.En(3, 1).tipo, Celda::Tipo::Vacia);
        EXPECT_EQ(h.Texto(4, 1), QStringLiteral("7"));
        EXPECT_EQ(h.Texto(4, 2), QStringLiteral("  espacios  "));
        EXPECT_DOUBLE_EQ(h.En(4, 4).numero, -3);
        // Written as 1e6 in the rows and read back in full digits, without an exponent.
        EXPECT_EQ(h.Texto(4, 6), QStringLiteral("1000000"));
        // Far outside the filled area, a cell reads as empty; callers need not check the bounds
        // first.
        EXPECT_EQ(h.En(9, 40).tipo, Celda::Tipo::Vacia);
    }
}

TEST_F(spreadsheet, handMadeXlsxWithSharedInlineAndFormulaTextsReadsItsFirstSheet)
{
    const auto r = LeerPrimeraHoja(hacer({"enlinea"}, "mano.xlsx"));
    ASSERT_EQ(r.error, ErrorHoja::Ninguno);
    const auto& h = r.hoja;
    EXPECT_EQ(h.Texto(1, 1), QStringLiteral("Referencia"));   // shared
    EXPECT_EQ(h.Texto(1, 2), QStringLiteral("Descripción"));  // inline
    EXPECT_EQ(h.Texto(2, 1), QStringLiteral("  AB-12  "));    // inline, blanks kept
    EXPECT_EQ(h.Texto(2, 2), QStringLiteral("CAFÉ MOLIDO"));  // rich runs, phonetic left out
    EXPECT_DOUBLE_EQ(h.En(2, 4).numero, 12.1);
    EXPECT_EQ(h.En(2, 5).tipo, Celda::Tipo::Vacia);             // the gap
    EXPECT_EQ(h.Texto(2, 6), QStringLiteral("8412345678905"));  // every digit of a bar code
    EXPECT_EQ(h.Texto(2, 7), QStringLiteral("S"));              // a formula's text
    EXPECT_EQ(h.Texto(4, 1), QStringLiteral("sin r"));          // cells without references follow on
    EXPECT_EQ(h.Texto(4, 2), QStringLiteral("-3,5"));
    EXPECT_EQ(h.UltimaFila(), 4);  // not the second sheet's row 9
}

TEST_F(spreadsheet, titleRowOnlyIsOneRow)
{
    for (const char* nombre : {"t.xls", "t.xlsx"}) {
        const auto r = LeerPrimeraHoja(libro(nombre, R"([["Referencia", "Descripcion"]])"));
        ASSERT_EQ(r.error, ErrorHoja::Ninguno) << nombre;
        EXPECT_EQ(r.hoja.UltimaFila(), 1) << nombre;
    }
}

// Each damaged file is made from a good one or written by hand, then read through the same call as
// a valid workbook. The reason has to tell a broken workbook (Danado) from something that was
// never one (NoEsLibro).
TEST_F(spreadsheet, unreadableFilesAreRefusedWithTheirReasonAndNoSheet)
{
    const std::string bueno = libro("bueno.xlsx", kFilas);
    const std::string truncado = dir.path() + "/truncado.xlsx";
    {
        std::ifstream in(bueno, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // A zip keeps its directory at the end, so two thirds of the file still begins like a zip
        // but has lost the list of its parts. The temporary stream closes at the end of the
        // statement, so the bytes are on disk before the file is read.
        std::ofstream(truncado, std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 3);
    }
    const std::string texto = dir.path() + "/texto.xls";
    // Named .xls but holding plain text: the refusal has to come from the content, not from the
    // extension.
    std::ofstream(texto) << "Referencia;Descripcion\n1;2\n";
    const std::string xlsCortado = dir.path() + "/cortado.xls";
    {
        const std::string xls = libro("entero.xls", kFilas);
        std::ifstream in(xls, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // A compound document starts with a 512-byte header, so 1500 bytes keep the signature and
        // lose most of what the header points to. That is why Danado is expected here and not
        // NoEsLibro.
        std::ofstream(xlsCortado, std::ios::binary) << bytes.substr(0, 1500);
    }
    struct Caso {
        const char* que;
        std::string ruta;
        ErrorHoja error;
    };
    // The files are made while this list is built, before the first one is read. The oversized
    // case asks for one byte more than kMaxBytesParteLibro, the smallest size past the limit.
    const Caso casos[] = {
        {"truncated zip", truncado, ErrorHoja::Danado},
        {"broken XML", hacer({"xmlroto"}, "roto.xlsx"), ErrorHoja::Danado},
        {"zip without workbook", hacer({"nolibro"}, "nolibro.xlsx"), ErrorHoja::NoEsLibro},
        {"plain text", texto, ErrorHoja::NoEsLibro},
        {"cut compound document", xlsCortado, ErrorHoja::Danado},
        {"password-protected xls", hacer({"clave"}, "clave.xls"), ErrorHoja::ConClave},
        {"sheet part past the limit",
         hacer({"grande", std::to_string(platform::qt::kMaxBytesParteLibro + 1)}, "grande.xlsx"), ErrorHoja::Excesivo},
        {"missing file", dir.path() + "/no-existe.xlsx", ErrorHoja::SinArchivo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const auto r = LeerPrimeraHoja(c.ruta);
        EXPECT_EQ(r.error, c.error);
        // A refused file gives no rows at all, even when part of it could have been read before
        // the damage.
        EXPECT_EQ(r.hoja.UltimaFila(), 0);
        // Asks with the expected code, so every reason in the list is shown to have a text for the
        // user.
        EXPECT_FALSE(platform::qt::TextoErrorHoja(c.error).isEmpty());
    }
}

TEST_F(spreadsheet, zipEntryReadByNameIntoMemoryWithinItsLimit)
{
    using platform::qt::LeerEntradaZip;
    using platform::qt::ZipResultado;
    const std::string ruta = hacer({"enlinea"}, "mano.xlsx");
    std::string datos;
    // Part names match whatever their case: the archive's xl/workbook.xml is found as
    // XL/Workbook.xml.
    EXPECT_EQ(LeerEntradaZip(ruta, "XL/Workbook.xml", 1 << 20, datos), ZipResultado::Ok);
    EXPECT_NE(datos.find("<sheet name=\"Primera\""), std::string::npos);
    // With a limit of 10 bytes the part is refused whole. The buffer still held the text from the
    // read above, so finding it empty shows that a failure clears it.
    EXPECT_EQ(LeerEntradaZip(ruta, "xl/workbook.xml", 10, datos), ZipResultado::EntradaGrande);
    EXPECT_TRUE(datos.empty());
    // The name is compared as given and not resolved as a path, so a leading ../ finds nothing. A
    // folder name, tried next, is not an entry either.
    EXPECT_EQ(LeerEntradaZip(ruta, "../xl/workbook.xml", 1 << 20, datos), ZipResultado::SinEntrada);
    EXPECT_EQ(LeerEntradaZip(ruta, "xl/", 1 << 20, datos), ZipResultado::SinEntrada);
    EXPECT_EQ(LeerEntradaZip(dir.path() + "/nada.zip", "a", 1, datos), ZipResultado::SinArchivo);
    // Nothing was written beside the archive.
    std::vector<std::string> ficheros;
    for (const auto& e : fs::directory_iterator(dir.path())) ficheros.push_back(e.path().filename().string());
    EXPECT_EQ(ficheros, std::vector<std::string>{"mano.xlsx"});
}
