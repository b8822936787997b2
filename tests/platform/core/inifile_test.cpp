/*
 * Exercises INI reading and writing against real files in a scratch directory. A test puts bytes
 * on disk, or lets the first write create them, works through an IniFile, then compares the
 * returned text or the whole file byte for byte. The steps inside a test depend on their order,
 * since a write builds on the file the previous one left. IniSnapshot is held against IniFile for
 * the same keys, with file opens counted. Failing writes are turned into text so that their
 * messages can be compared.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/exceptions.h"
#include "platform/core/filecalls.h"
#include "platform/core/inifile.h"
#include "tests/support/testsupport.h"

using platform::IniFile;
using testsupport::ScratchDir;

namespace {

// Turns the outcome of f into text, so one comparison checks both that a platform::Exception came
// out and what it says. An exception of another type is not caught here. The fixed text for a
// normal return differs from the expected messages, so a write that wrongly succeeds fails the
// comparison.
std::string raisedBy(const std::function<void()>& f)
{
    try {
        f();
    } catch (const platform::Exception& e) {
        return e.what();
    }
    return "(nothing raised)";
}

}  // namespace

TEST(ini, MissingFileReadsDefaultsAndTheFirstWriteCreatesIt)
{
    ScratchDir dir;
    IniFile ini(dir.file("Vendaro.INI"));
    EXPECT_EQ(ini.ReadString("TPV", "General", "dflt"), "dflt");
    EXPECT_FALSE(ini.KeyExists("TPV", "General"));
    EXPECT_EQ(ini.ReadInteger("Seguridad", "Copia Segunridad", -1), -1);

    ini.WriteString("TPV", "General", "SSRN");
    ini.WriteString("Red", "Directorio Applicacion", "");
    ini.WriteString("ASCII", "P_Cajon", "0");
    // TPV is no longer the last section by now, so Otra must be inserted under its existing
    // header, before [Red], and not appended at the end of the file or under a second [TPV].
    ini.WriteString("TPV", "Otra", "x");
    EXPECT_EQ(dir.read("Vendaro.INI"),
              "[TPV]\r\nGeneral=SSRN\r\nOtra=x\r\n[Red]\r\nDirectorio Applicacion=\r\n[ASCII]\r\nP_Cajon=0\r\n");
}

TEST(ini, NamesMatchWithoutCaseAndAnEmptyKeyIsNotAMissingOne)
{
    ScratchDir dir;
    dir.write("v.ini", "[opciones]\r\npto. visor=COM2\r\nCobros=\r\n  Papel  =  A5  \r\nFiscal=\"S\"\r\n");
    IniFile ini(dir.file("v.ini"));
    struct Case {
        const char *section, *key, *def, *expected;
    } const cases[] = {
        {"Opciones", "Pto. Visor", "Nada", "COM2"},
        {"OPCIONES", "PTO. VISOR", "Nada", "COM2"},
        {"Opciones", "Cobros", "2", ""},               // present and empty: empty
        {"Opciones", "Pto. Bascula", "Nada", "Nada"},  // missing: the default
        {"Opciones", "Papel", "A4", "A5"},             // blanks around key and value go
        {"Opciones", "Fiscal", "Si", "S"},             // one pair of enclosing quotes goes
        {"Otra", "Cobros", "2", "2"},                  // the key of another section is not seen
    };
    for (const auto& c : cases) EXPECT_EQ(ini.ReadString(c.section, c.key, c.def), c.expected) << c.section << "/" << c.key;
    // Cobros has an empty value, so this separates a key's existence from its content.
    EXPECT_TRUE(ini.KeyExists("OPCIONES", "cobros"));
    EXPECT_FALSE(ini.KeyExists("Opciones", "Pto. Bascula"));
}

TEST(ini, WritingOneKeyKeepsEveryOtherLine)
{
    ScratchDir dir;
    const std::string before =
        "; shop settings, edited by hand\r\n"
        "[tpv]\r\n"
        "GENERAL=NNNN\r\n"
        "; the drawer\r\n"
        "\r\n"
        "[Desconocida]\r\n"
        "algo sin igual\r\n"
        "clave=valor=con=iguales\r\n"
        "[Opciones]\r\n"
        "Papel=\r\n"
        "\r\n";
    dir.write("Vendaro.INI", before);
    IniFile ini(dir.file("Vendaro.INI"));

    ini.WriteString("TPV", "General", "SSRN NNNNNNSPNNNNSSSS00SS0----");
    std::string expected = before;
    // 12 is the length of GENERAL=NNNN. The replaced line takes the key's spelling from the call,
    // while the [tpv] header keeps the spelling it had on disk.
    expected.replace(expected.find("GENERAL=NNNN"), 12, "General=SSRN NNNNNNSPNNNNSSSS00SS0----");
    EXPECT_EQ(dir.read("Vendaro.INI"), expected);

    // A new key goes after its section's last line, before the blank line that ends it.
    ini.WriteString("Opciones", "Fiscal", "N");
    // 8 counts the six characters of Papel= plus carriage return and line feed; the blank line
    // after them stays last.
    expected.replace(expected.find("Papel=\r\n"), 8, "Papel=\r\nFiscal=N\r\n");
    EXPECT_EQ(dir.read("Vendaro.INI"), expected);
    // Only the first equals sign separates key from value; later ones belong to the value.
    EXPECT_EQ(ini.ReadString("desconocida", "clave", ""), "valor=con=iguales");
    EXPECT_EQ(ini.ReadString("Opciones", "Papel", "A4"), "");
}

TEST(ini, LinesEndedByLineFeedAloneAreReadAndWrittenBackWithCarriageReturns)
{
    ScratchDir dir;
    // The last line has no line end at all; the write below must give it one too.
    dir.write("v.ini", "[A]\nx=1\ny=2");
    IniFile ini(dir.file("v.ini"));
    EXPECT_EQ(ini.ReadString("A", "y", ""), "2");
    ini.WriteString("A", "x", "3");
    EXPECT_EQ(dir.read("v.ini"), "[A]\r\nx=3\r\ny=2\r\n");
}

TEST(ini, NothingIsCached)
{
    ScratchDir dir;
    // Both objects are built before the file exists, so the second can only answer 15 by going to
    // disk when asked.
    IniFile one(dir.file("v.ini")), other(dir.file("v.ini"));
    one.WriteString("Descuento", "D_Dto", "15");
    EXPECT_EQ(other.ReadString("Descuento", "D_Dto", "0"), "15");
    EXPECT_EQ(other.ReadInteger("Descuento", "D_Dto", 0), 15);
    dir.write("v.ini", "[Descuento]\r\nD_Dto=30\r\n");  // changed by hand meanwhile
    EXPECT_EQ(one.ReadString("Descuento", "D_Dto", "0"), "30");
}

// A load of many keys reads the file once: one open, however many keys it asks for, and
// the same answers as key by key (present, empty, missing, another case, quoted); a read
// of one key opens the file each time. The snapshot is of its moment: a later change
// shows to the next snapshot and to every key read.
TEST(ini, ASnapshotReadsTheFileOnceAndAnswersAsKeyByKey)
{
    ScratchDir dir;
    dir.write("v.ini", "[Opciones]\r\nPapel=A5\r\nCobros=\r\n[ticket]\r\nCABECERA1=\"  Mi tienda  \"\r\n");
    IniFile ini(dir.file("v.ini"));
    struct Case {
        const char *section, *key, *def;
    };
    const Case cases[] = {{"Opciones", "Papel", "A4"}, {"Opciones", "Cobros", "2"},  {"Opciones", "Visor", "Nada"},
                          {"Ticket", "Cabecera1", ""}, {"TICKET", "cabecera1", "x"}, {"Nada", "Nada", "def"}};
    // Counts are compared as a difference from this point, so opens made earlier do not matter.
    platform::FileCallCounts at = platform::fileCalls();
    const platform::IniSnapshot leido(ini);
    for (const Case& c : cases)
        EXPECT_EQ(leido.ReadString(c.section, c.key, c.def), ini.ReadString(c.section, c.key, c.def)) << c.key;
    EXPECT_EQ(leido.ReadString("Opciones", "Papel", "A4"), "A5");
    const platform::FileCallCounts spent = platform::fileCalls() - at;
    // With six cases this expects 7 opens: one for the snapshot and one for each ini.ReadString in
    // the loop. The snapshot's own reads, including the extra one just above, must add none.
    EXPECT_EQ(spent.of(platform::FileCall::Open), 1 + static_cast<long>(std::size(cases))) << spent.text();
    dir.write("v.ini", "[Opciones]\r\nPapel=A3\r\n");
    EXPECT_EQ(leido.ReadString("Opciones", "Papel", "A4"), "A5");
    EXPECT_EQ(platform::IniSnapshot(ini).ReadString("Opciones", "Papel", "A4"), "A3");
    // A snapshot of a file that does not exist is valid and answers with defaults.
    EXPECT_EQ(platform::IniSnapshot(IniFile(dir.file("falta.ini"))).ReadString("Opciones", "Papel", "A4"), "A4");
}

TEST(ini, TheFileIsFoundWhateverTheCaseOfItsName)
{
    ScratchDir dir;
    dir.write("VENDARO.ini", "[TPV]\r\nGeneral=X\r\n");
    IniFile ini(dir.file("Vendaro.INI"));
    EXPECT_EQ(ini.ReadString("TPV", "General", ""), "X");
    // The write must land in the existing VENDARO.ini. On a case-sensitive file system, creating a
    // second file with the requested spelling would leave General=X in this one.
    ini.WriteString("TPV", "General", "Y");
    EXPECT_EQ(dir.read("VENDARO.ini"), "[TPV]\r\nGeneral=Y\r\n");
}

TEST(ini, ValuesAreReadUpTo2047Characters)
{
    ScratchDir dir;
    IniFile ini(dir.file("v.ini"));
    // The limit and both sides of it: 2047 characters come back whole, 2048 lose one and 5000 are
    // cut to the same 2047, with no error raised.
    for (std::size_t n : {std::size_t{2047}, std::size_t{2048}, std::size_t{5000}}) {
        ini.WriteString("Ticket", "Cabecera1", std::string(n, 'x'));
        EXPECT_EQ(ini.ReadString("Ticket", "Cabecera1", ""), std::string(2047, 'x')) << n;
    }
}

TEST(ini, TextIsWindows1252OnDisk)
{
    ScratchDir dir;
    IniFile ini(dir.file("v.ini"));
    ini.WriteString("Visor", "Linea_1B", "ESPAÑA €");
    // The literal is split after \xD1 because the A that follows is a hexadecimal digit and would
    // be taken into the escape.
    EXPECT_EQ(dir.read("v.ini"),
              "[Visor]\r\nLinea_1B=ESPA\xD1"
              "A \x80\r\n");
    EXPECT_EQ(ini.ReadString("visor", "linea_1b", ""), "ESPAÑA €");
    // A line break in a value stays inside its own line.
    ini.WriteString("Visor", "Linea_2A", "uno\r\n[Red]");
    // Carriage return and line feed each become one blank, hence two blanks. Written raw, [Red]
    // would start a line and open a section.
    EXPECT_EQ(ini.ReadString("Visor", "Linea_2A", ""), "uno  [Red]");
    EXPECT_FALSE(ini.KeyExists("Red", "Linea_2A"));
}

TEST(ini, AByteOrderMarkBeforeTheFirstSectionIsIgnoredAndItsTextReadAsUtf8)
{
    ScratchDir dir;
    dir.write("v.ini",
              "\xEF\xBB\xBF[Seguridad]\r\nClaveCopias=abc1234\r\n[Visor]\r\nLinea_1B=ESPA\xC3\x91"
              "A\r\n");
    IniFile ini(dir.file("v.ini"));
    EXPECT_EQ(ini.ReadString("Seguridad", "ClaveCopias", "vnd2026"), "abc1234");
    EXPECT_TRUE(ini.KeyExists("seguridad", "claveCopias"));
    EXPECT_EQ(ini.ReadString("Visor", "Linea_1B", ""), "ESPAÑA");
    // The next write stores the file as every other: Windows-1252, no mark, nothing lost.
    ini.WriteString("Visor", "Linea_2A", "SOPORTE");
    // The Ñ read as the two bytes C3 91 is stored as the single byte D1, and the three mark bytes
    // are gone.
    EXPECT_EQ(dir.read("v.ini"),
              "[Seguridad]\r\nClaveCopias=abc1234\r\n[Visor]\r\nLinea_1B=ESPA\xD1"
              "A\r\nLinea_2A=SOPORTE\r\n");
}

TEST(ini, AFileThatCannotBeWrittenRaises)
{
    ScratchDir dir;
    IniFile noFolder(dir.file("none/Vendaro.INI"));
    EXPECT_EQ(raisedBy([&] { noFolder.WriteString("TPV", "General", "x"); }),
              "Unable to write to " + dir.file("none/Vendaro.INI"));

    // A directory standing at the file's path makes the write fail for the superuser as well,
    // unlike the permission case below.
    ASSERT_EQ(::mkdir(dir.file("folder.ini").c_str(), 0755), 0);
    IniFile aFolder(dir.file("folder.ini"));
    EXPECT_EQ(raisedBy([&] { aFolder.WriteString("TPV", "General", "x"); }), "Unable to write to " + dir.file("folder.ini"));

    if (::geteuid() != 0) {  // the superuser writes read-only files
        dir.write("ro.ini", "[TPV]\r\nGeneral=A\r\n");
        ASSERT_EQ(::chmod(dir.file("ro.ini").c_str(), 0444), 0);
        IniFile readOnly(dir.file("ro.ini"));
        EXPECT_EQ(raisedBy([&] { readOnly.WriteString("TPV", "General", "B"); }),
                  "Unable to write to " + dir.file("ro.ini"));
        // A refused write must leave the old content whole, neither emptied nor half written.
        EXPECT_EQ(dir.read("ro.ini"), "[TPV]\r\nGeneral=A\r\n");
    }
    // Nothing is left behind beside the file.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    // Expected are folder.ini and, unless run as superuser, ro.ini. A leftover temporary file or a
    // created folder named none would raise the count.
    EXPECT_EQ(entries, ::geteuid() != 0 ? 2 : 1);
}
