// Archives as another tool sees them: unzip and zipinfo (separate processes) read what the
// archive layer wrote, and the layer reads back archives made here by hand, traversal
// entries among them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/qt/ziparchive.h"
#include "tests/support/testsupport.h"

namespace fs = std::filesystem;
using namespace platform::qt;
using testsupport::runProgram;
using testsupport::ScratchDir;

namespace {

const std::string kClave = "abc1234";

// Creates missing parent folders and replaces earlier content. The temporary stream closes at the
// end of its statement, so the bytes can be read back as soon as this returns.
void escribir(const fs::path& ruta, const std::string& bytes)
{
    fs::create_directories(ruta.parent_path());
    std::ofstream(ruta, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string rather than an error, so a missing file
// shows up as a mismatch against non-empty expected bytes.
std::string leer(const fs::path& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Repeatable filler: each byte lies within 50 values from semilla, and the i / 13 term shifts the
// pattern as it goes. For i = 13 and 'A' the offset is (91 + 1) % 50 = 42, which gives 'k'.
std::string bytesDe(int n, char semilla)
{
    std::string s;
    s.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(semilla + (i * 7 + i / 13) % 50));
    return s;
}

// A small data folder: master tables, a year folder with a quarter folder, a hidden file.
void carpetaDeDatos(const fs::path& base)
{
    escribir(base / "datos_a.dbf", bytesDe(70000, 'A'));
    // The upper-case name lets the mask test show that datos_a.* matches whatever the case.
    escribir(base / "DATOS_A.MDX", bytesDe(9000, 'B'));
    escribir(base / "datos_r.dbf", bytesDe(30000, 'C'));
    escribir(base / "control.dbf", bytesDe(800, 'D'));
    // A name without a dot, which the *.* mask is still expected to take.
    escribir(base / "LEEME", "sin punto");
    escribir(base / ".oculto", "oculto");
    escribir(base / "2024" / "datos_cc.dbf", bytesDe(120000, 'E'));
    escribir(base / "2024" / "datos_a.bak", "copia vieja");
    escribir(base / "2024" / "01" / "trimestre.dbf", bytesDe(500, 'F'));
}

// Lists the entry names as zipinfo sees them, one per line. They are sorted by byte value, so
// expected lists must put the dot before digits, digits before capitals and capitals before small
// letters.
std::vector<std::string> listaUnzip(const std::string& archivo)
{
    const auto r = runProgram({"/usr/bin/zipinfo", "-1", archivo});
    std::vector<std::string> v;
    std::size_t i = 0;
    while (i < r.output.size()) {
        const std::size_t f = r.output.find('\n', i);
        v.push_back(r.output.substr(i, f - i));
        // Without this break, a last line lacking its newline would make f + 1 wrap to 0 and the
        // split would start over forever.
        if (f == std::string::npos) break;
        i = f + 1;
    }
    std::sort(v.begin(), v.end());
    return v;
}

ZipOpciones opciones(const std::string& clave = kClave)
{
    ZipOpciones o;
    o.clave = clave;
    return o;
}

// An archive made by hand (python's zipfile, no password) with the given entry names.
void archivoHecho(const std::string& archivo, const std::vector<std::pair<std::string, std::string>>& entradas)
{
    std::string script = "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n";
    // The script's slot stays empty here and is filled in once the loop has built the whole text.
    // Names and contents travel as arguments instead of being pasted into the script, so
    // backslashes and quotes in them need no Python escaping.
    std::vector<std::string> args = {"/usr/bin/python3", "-c", "", archivo};
    for (std::size_t i = 0; i < entradas.size(); ++i) {
        // Under -c, sys.argv[0] is "-c" itself and sys.argv[1] the archive, so entry 0 takes
        // arguments 2 and 3, entry 1 takes 4 and 5, and so on.
        script += "z.writestr(zipfile.ZipInfo(sys.argv[" + std::to_string(2 + 2 * i) + "]), sys.argv[" +
                  std::to_string(3 + 2 * i) + "])\n";
        args.push_back(entradas[i].first);
        args.push_back(entradas[i].second);
    }
    script += "z.close()\n";
    args[2] = script;
    // An ASSERT inside a helper returns from the helper only: the test is marked as failed, but
    // its caller carries on.
    ASSERT_EQ(runProgram(args).exitCode, 0);
}

// Every occurrence of `de` in the file's bytes becomes `a` (same length): entry names
// rewritten in both the local and the central headers of an archive.
void cambiarBytes(const std::string& archivo, const std::string& de, const std::string& a)
{
    std::string bytes = leer(archivo);
    // The length has to stay equal because zip headers store the length of each name and the
    // offsets of what follows.
    for (std::size_t p = bytes.find(de); p != std::string::npos; p = bytes.find(de, p + 1)) bytes.replace(p, de.size(), a);
    std::ofstream(archivo, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file under a folder, relative names.
std::vector<std::string> arbol(const fs::path& raiz)
{
    // Folders are listed as entries of their own, so an empty folder left behind shows up in a
    // comparison too.
    std::vector<std::string> v;
    for (const auto& e : fs::recursive_directory_iterator(raiz)) v.push_back(fs::relative(e.path(), raiz).generic_string());
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

TEST(zip, fullFolderOpensInUnzipWithEveryEntryDeflatedAndEncrypted)
{
    ScratchDir dir;
    const fs::path base = dir.file("datos");
    carpetaDeDatos(base);
    const std::string archivo = dir.file("COPIA.ZIP");
    ASSERT_EQ(CrearZip(archivo, base, {"*.*"}, opciones()), ZipResultado::Ok);

    const std::vector<std::string> esperadas = {".oculto",           "2024/01/trimestre.dbf", "2024/datos_a.bak",
                                                "2024/datos_cc.dbf", "DATOS_A.MDX",           "LEEME",
                                                "control.dbf",       "datos_a.dbf",           "datos_r.dbf"};
    EXPECT_EQ(listaUnzip(archivo), esperadas);

    for (const std::string& e : esperadas) {
        const auto r = runProgram({"/usr/bin/unzip", "-P", kClave, "-p", archivo, e});
        EXPECT_EQ(r.exitCode, 0) << e;
        // Compared inside EXPECT_TRUE so that a mismatch reports the name and size instead of
        // dumping the whole binary content.
        EXPECT_TRUE(r.output == leer(base / e)) << e << " " << r.output.size();
    }
    const auto mal = runProgram({"/usr/bin/unzip", "-P", "xyz9999", "-p", archivo, "control.dbf"});
    EXPECT_FALSE(mal.output == leer(base / "control.dbf"));

    const auto info = runProgram({"/usr/bin/zipinfo", "-v", archivo});
    std::size_t deflate = 0, cifradas = 0, pos = 0;
    while ((pos = info.output.find("compression method:", pos)) != std::string::npos) {
        const std::string linea = info.output.substr(pos, info.output.find('\n', pos) - pos);
        deflate += linea.find("deflated") != std::string::npos;
        ++pos;
    }
    pos = 0;
    while ((pos = info.output.find("file security status:", pos)) != std::string::npos) {
        const std::string linea = info.output.substr(pos, info.output.find('\n', pos) - pos);
        // "not encrypted" also contains "encrypted", so the second search is what keeps
        // unprotected entries out of the count.
        cifradas += linea.find("encrypted") != std::string::npos && linea.find("not encrypted") == std::string::npos;
        ++pos;
    }
    // zipinfo -v describes entry by entry, so a count equal to the number of names means that no
    // entry was merely stored or left unencrypted.
    EXPECT_EQ(deflate, esperadas.size());
    EXPECT_EQ(cifradas, esperadas.size());
    EXPECT_EQ(info.output.find("Zip64"), std::string::npos);
    EXPECT_EQ(info.output.find("zip64"), std::string::npos);
    EXPECT_EQ(info.output.find(kClave), std::string::npos);
}

TEST(zip, masksTakeMatchingNamesInEveryFolderWhateverTheirCase)
{
    ScratchDir dir;
    const fs::path base = dir.file("datos");
    carpetaDeDatos(base);
    const std::string archivo = dir.file("COPIA_ART.ZIP");
    // Masks are held against the bare file name, not the path, which is how 2024/datos_a.bak is
    // taken by datos_a.*.
    ASSERT_EQ(CrearZip(archivo, base, {"datos_r.*", "datos_a.*"}, opciones()), ZipResultado::Ok);
    // Mask by mask, in the order given.
    EXPECT_EQ(EntradasZip(archivo),
              (std::vector<std::string>{"datos_r.dbf", "2024/datos_a.bak", "DATOS_A.MDX", "datos_a.dbf"}));
}

TEST(zip, archiveRestoresIntoItsFolderByteForByteRecreatingFolders)
{
    ScratchDir dir;
    const fs::path base = dir.file("datos");
    carpetaDeDatos(base);
    const std::string archivo = dir.file("c.zip");
    ASSERT_EQ(CrearZip(archivo, base, {"*.*"}, opciones()), ZipResultado::Ok);
    const std::string original = leer(base / "2024" / "datos_cc.dbf");
    const std::string control = leer(base / "control.dbf");

    // The folder now differs from the archive in three ways: a missing subfolder, a changed file
    // that is also read-only, and a file the archive does not know, which must survive the
    // restore.
    fs::remove_all(base / "2024");
    escribir(base / "control.dbf", "cambiado");
    // An ordinary user cannot open this file for writing, so the restore has to succeed by putting
    // a new file in its place.
    fs::permissions(base / "control.dbf", fs::perms::owner_read | fs::perms::group_read);
    escribir(base / "nuevo.dbf", "queda");

    std::vector<std::string> vistos;
    double ultimo = -1;
    ZipOpciones o = opciones();
    // Progress may be reported several times for one entry; consecutive repeats are collapsed, so
    // vistos ends with one name for each of the nine files.
    o.progreso.alArchivo = [&](const std::string& n, double) {
        if (vistos.empty() || vistos.back() != n) vistos.push_back(n);
    };
    // The total may stand still but not go back. Starting ultimo at -1 lets a first report of 0
    // pass.
    o.progreso.alTotal = [&](double p) {
        EXPECT_GE(p, ultimo);
        ultimo = p;
    };
    ASSERT_EQ(ExtraerZip(archivo, base, o), ZipResultado::Ok);
    EXPECT_TRUE(leer(base / "2024" / "datos_cc.dbf") == original);
    EXPECT_TRUE(leer(base / "control.dbf") == control);
    EXPECT_EQ(leer(base / "nuevo.dbf"), "queda");
    EXPECT_EQ(vistos.size(), 9u);
    EXPECT_DOUBLE_EQ(ultimo, 100.0);
    // No temporary file stays behind.
    EXPECT_EQ(arbol(base), (std::vector<std::string>{".oculto", "2024", "2024/01", "2024/01/trimestre.dbf",
                                                     "2024/datos_a.bak", "2024/datos_cc.dbf", "DATOS_A.MDX", "LEEME",
                                                     "control.dbf", "datos_a.dbf", "datos_r.dbf", "nuevo.dbf"}));
}

TEST(zip, existingFilesAreFoundWhateverTheCaseAndBackslashesAreFolders)
{
    ScratchDir dir;
    const fs::path base = dir.file("datos");
    const fs::path origen = dir.file("origen");
    escribir(origen / "datos_a.dbf", "nuevo a");
    escribir(origen / "2024" / "DATOS_CC.DBF", "nuevo cc");
    const std::string archivo = dir.file("w.zip");
    ASSERT_EQ(CrearZip(archivo, origen, {"*.*"}, opciones()), ZipResultado::Ok);
    // Both spellings are 17 bytes long, so the archive stays well formed while one entry now uses
    // a backslash, as some Windows tools write it.
    cambiarBytes(archivo, "2024/DATOS_CC.DBF", "2024\\DATOS_CC.DBF");
    EXPECT_EQ(EntradasZip(archivo), (std::vector<std::string>{"2024/DATOS_CC.DBF", "datos_a.dbf"}));
    // The archive calls this file datos_a.dbf. The restore must write into the existing spelling,
    // because a second file differing only in case would appear in the tree checked below.
    escribir(base / "Datos_A.DBF", "viejo");
    escribir(base / "2024" / "x.dbf", "viejo");
    ASSERT_EQ(ExtraerZip(archivo, base, opciones()), ZipResultado::Ok);
    EXPECT_EQ(leer(base / "Datos_A.DBF"), "nuevo a");
    EXPECT_EQ(leer(base / "2024" / "DATOS_CC.DBF"), "nuevo cc");
    EXPECT_EQ(arbol(base), (std::vector<std::string>{"2024", "2024/DATOS_CC.DBF", "2024/x.dbf", "Datos_A.DBF"}));
}

TEST(zip, wrongPasswordChangesNoFile)
{
    ScratchDir dir;
    const fs::path base = dir.file("datos");
    carpetaDeDatos(base);
    const std::string archivo = dir.file("c.zip");
    ASSERT_EQ(CrearZip(archivo, base, {"*.*"}, opciones()), ZipResultado::Ok);
    // With the folder reduced to one known file, anything unpacked before the password is found
    // wrong would show up in the tree.
    fs::remove_all(base);
    escribir(base / "control.dbf", "actual");
    EXPECT_EQ(ExtraerZip(archivo, base, opciones("zzz0000")), ZipResultado::ClaveErronea);
    EXPECT_EQ(arbol(base), std::vector<std::string>{"control.dbf"});
    EXPECT_EQ(leer(base / "control.dbf"), "actual");

    // An archive without a password is no archive of the shop's either.
    archivoHecho(dir.file("abierto.zip"), {{"control.dbf", "sin clave"}});
    // An unencrypted entry is reported as bad data, a different result from the wrong password
    // above.
    EXPECT_EQ(ExtraerZip(dir.file("abierto.zip"), base, opciones()), ZipResultado::DatosErroneos);
    EXPECT_EQ(leer(base / "control.dbf"), "actual");
}

TEST(zip, entriesOutsideTheFolderAreRefusedAndNothingIsWritten)
{
    // The refused names cover parent steps with either separator, absolute paths, drive letters
    // with and without a slash, and a bare "..". In a/../../fuera.txt the path goes down one level
    // and up two, so it ends one level above the folder.
    const std::vector<std::string> malas = {
        "../fuera.txt", "a/../../fuera.txt", "..\\fuera.txt", "a\\..\\..\\fuera.txt", "/tmp/fuera.txt",
        "\\fuera.txt",  "C:/fuera.txt",      "C:fuera.txt",   "a/./../../x.txt",      ".."};
    for (const std::string& mala : malas) {
        ScratchDir dir;
        // The data folder sits two levels down, so a file escaping by one level would still land
        // inside the scratch folder, where the listing of dir.path() can see it.
        const fs::path base = dir.file("sub/datos");
        escribir(base / "control.dbf", "actual");
        const std::string archivo = dir.file("x.zip");
        // The bad entry stands between two good ones, so an extractor that checked names only as
        // it reached them would already have replaced control.dbf. The archive also has no
        // password, yet the expected result is the one for names, so those are judged first.
        archivoHecho(archivo, {{"control.dbf", "del archivo"}, {mala, "malo"}, {"nuevo/otro.dbf", "otro"}});
        EXPECT_FALSE(EntradaSegura(mala)) << mala;
        EXPECT_EQ(ExtraerZip(archivo, base, opciones()), ZipResultado::EntradaInsegura) << mala;
        EXPECT_EQ(arbol(dir.path()), (std::vector<std::string>{"sub", "sub/datos", "sub/datos/control.dbf", "x.zip"}))
            << mala;
        EXPECT_EQ(leer(base / "control.dbf"), "actual");
    }
    // Two dots inside a longer name are no parent step, and backslashes between ordinary parts are
    // accepted.
    for (const std::string buena : {"a.dbf", "2024/a.dbf", "2024\\01\\a.dbf", "a..b.dbf", "..a"})
        EXPECT_TRUE(EntradaSegura(buena)) << buena;
}

TEST(zip, aLinkInTheFolderDoesNotLeadAWriteOutsideIt)
{
    ScratchDir dir;
    const fs::path base = dir.file("datos");
    const fs::path fuera = dir.file("fuera");
    fs::create_directories(base);
    fs::create_directories(fuera);
    // The entry name 2024/datos_cc.dbf is harmless as text; only the link on disk would carry the
    // write outside, so checking names is not enough.
    fs::create_directory_symlink(fuera, base / "2024");
    const fs::path origen = dir.file("origen");
    escribir(origen / "control.dbf", "c");
    escribir(origen / "2024" / "datos_cc.dbf", "malo");
    const std::string archivo = dir.file("x.zip");
    ASSERT_EQ(CrearZip(archivo, origen, {"*.*"}, opciones()), ZipResultado::Ok);
    EXPECT_NE(ExtraerZip(archivo, base, opciones()), ZipResultado::Ok);
    EXPECT_TRUE(fs::is_empty(fuera));
    // control.dbf has nothing wrong with it, but one refused entry must keep the others from being
    // restored too.
    EXPECT_FALSE(fs::exists(base / "control.dbf"));
}

TEST(zip, aFailedOrCancelledRunLeavesThePreviousArchiveByteForByte)
{
    ScratchDir dir;
    const fs::path base = dir.file("datos");
    carpetaDeDatos(base);
    const std::string archivo = dir.file("COPIA.ZIP");
    ASSERT_EQ(CrearZip(archivo, base, {"datos_r.*"}, opciones()), ZipResultado::Ok);
    const std::string antes = leer(archivo);

    bool cancelar = false;
    int archivos = 0;
    ZipOpciones o = opciones();
    // The options hold a pointer to the flag, so a callback can raise it in the middle of a run;
    // the variable has to outlive the call.
    o.progreso.cancelar = &cancelar;
    o.progreso.alArchivo = [&](const std::string&, double p) {
        // Only a report at 0 percent counts as a new file. The && keeps later reports for the same
        // file from advancing the counter, so the flag goes up at the start of the third.
        if (p == 0 && ++archivos == 3) cancelar = true;  // half-way through the folder
    };
    EXPECT_EQ(CrearZip(archivo, base, {"*.*"}, o), ZipResultado::Cancelado);
    EXPECT_EQ(leer(archivo), antes);
    EXPECT_EQ(arbol(dir.path()).size(), arbol(base).size() + 2);  // the folder's files, the folder, the archive

    // A folder that cannot be written: no archive at all.
    EXPECT_EQ(CrearZip(dir.file("falta/COPIA.ZIP"), base, {"*.*"}, opciones()), ZipResultado::SinArchivo);
    EXPECT_FALSE(fs::exists(dir.file("falta")));
}

TEST(zip, aCancelledRestoreChangesNoFile)
{
    ScratchDir dir;
    const fs::path base = dir.file("datos");
    carpetaDeDatos(base);
    const std::string archivo = dir.file("c.zip");
    ASSERT_EQ(CrearZip(archivo, base, {"*.*"}, opciones()), ZipResultado::Ok);
    // The changed file and the removed folder make any partial restore visible, either as old
    // bytes coming back or as 2024 reappearing.
    escribir(base / "datos_r.dbf", "actual");
    fs::remove_all(base / "2024");
    const std::vector<std::string> antes = arbol(base);
    bool cancelar = false;
    ZipOpciones o = opciones();
    o.progreso.cancelar = &cancelar;
    o.progreso.alArchivo = [&](const std::string& n, double) {
        if (n == "datos_r.dbf") cancelar = true;
    };
    EXPECT_EQ(ExtraerZip(archivo, base, o), ZipResultado::Cancelado);
    EXPECT_EQ(arbol(base), antes);
    EXPECT_EQ(leer(base / "datos_r.dbf"), "actual");
}

TEST(zip, aFileThatIsNoArchiveIsRefused)
{
    ScratchDir dir;
    escribir(dir.file("x.zip"), "no es un zip");
    fs::create_directories(dir.file("datos"));
    // A file that exists but is no archive and a path with no file give different results.
    EXPECT_EQ(ExtraerZip(dir.file("x.zip"), dir.file("datos"), opciones()), ZipResultado::NoEsZip);
    EXPECT_EQ(ExtraerZip(dir.file("falta.zip"), dir.file("datos"), opciones()), ZipResultado::SinArchivo);
    EXPECT_TRUE(fs::is_empty(dir.file("datos")));
}

namespace {

// Writes `declarado` as the uncompressed size of the archive's first entry, in its local
// header and in the central directory, as a crafted archive would.
void mentirTamano(const std::string& archivo, std::uint32_t declarado)
{
    std::string bytes = leer(archivo);
    // Writes four bytes with the lowest first, as zip headers store numbers: 1000 is 0x3E8 and
    // becomes E8 03 00 00. The uncompressed size lies 22 bytes into a local header and 24 into a
    // central one.
    const auto poner = [&](std::size_t en) {
        for (int i = 0; i < 4; ++i) bytes[en + i] = static_cast<char>((declarado >> (8 * i)) & 0xff);
    };
    ASSERT_EQ(bytes.compare(0, 4, "PK\x03\x04"), 0);
    poner(22);
    const std::size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    poner(central + 24);
    std::ofstream(archivo, std::ios::binary | std::ios::trunc) << bytes;
}

// The data folder's files with their bytes, hidden ones (temporaries) included.
std::map<std::string, std::string> fotografia(const fs::path& raiz)
{
    // Comparing two of these maps reveals changed bytes as well as files or folders that appeared
    // or vanished; a folder carries a fixed marker because it has no bytes of its own.
    std::map<std::string, std::string> m;
    for (const auto& e : fs::recursive_directory_iterator(raiz))
        m[fs::relative(e.path(), raiz).generic_string()] = e.is_regular_file() ? leer(e.path()) : std::string("<dir>");
    return m;
}

}  // namespace

TEST(zip, craftedNamesTooLongForTheFileSystemOrRepeatedAreRefusedAndNothingChanges)
{
    // Common Linux file systems allow 255 bytes in one name, so 252 letters plus ".dbf" is one too
    // many. Names repeated in another case are refused as well, since a restore ignores case and
    // both would land on the same file.
    const struct {
        const char* que;
        std::vector<std::pair<std::string, std::string>> entradas;
    } casos[] = {
        {"a name part of 256 bytes", {{"control.dbf", "nuevo"}, {std::string(252, 'a') + ".dbf", "x"}}},
        {"a folder part of 256 bytes", {{"control.dbf", "nuevo"}, {std::string(256, 'c') + "/a.dbf", "x"}}},
        {"a name of 5,000 bytes", {{"control.dbf", "nuevo"}, {std::string(5000, 'b'), "x"}}},
        {"a name of 5,000 bytes in short parts",
         {{"control.dbf", "nuevo"},
          {[] {
               // Each pass adds 8 bytes, so the loop stops at exactly 5000 and the name ends at
               // 5005: every part is short, but the whole exceeds the 4096 bytes Linux allows for
               // a path.
               std::string n;
               while (n.size() < 5000) n += "carpeta/";
               return n + "a.dbf";
           }(),
           "x"}}},
        {"a name twice", {{"control.dbf", "nuevo"}, {"datos_a.dbf", "uno"}, {"datos_a.dbf", "dos"}}},
        {"a name twice in other case", {{"2024/datos_cc.dbf", "uno"}, {"2024/DATOS_CC.DBF", "dos"}}},
    };
    for (const auto& c : casos) {
        ScratchDir dir;
        const fs::path base = dir.file("datos");
        carpetaDeDatos(base);
        const auto antes = fotografia(base);
        const std::string archivo = dir.file("x.zip");
        archivoHecho(archivo, c.entradas);
        EXPECT_EQ(ExtraerZip(archivo, base, opciones("")), ZipResultado::NombreInvalido) << c.que;
        EXPECT_EQ(fotografia(base), antes) << c.que;
        EXPECT_EQ(arbol(dir.path()).size(), antes.size() + 2) << c.que;  // the folder and the archive
        // Listing does not filter: the refused names, repeated ones included, are still reported.
        EXPECT_EQ(EntradasZip(archivo).size(), c.entradas.size()) << c.que;
    }
}

TEST(zip, anEntryStopsAtItsDeclaredSizeAndIsRefusedPastIt)
{
    ScratchDir dir;
    const fs::path origen = dir.file("origen");
    // 64 MB of zeros deflate to a few dozen kilobytes: declared as 1,000 bytes.
    fs::create_directories(origen);
    {
        std::ofstream f(origen / "datos_a.dbf", std::ios::binary);
        const std::string mega(1 << 20, '\0');
        for (int i = 0; i < 64; ++i) f << mega;
    }
    const std::string archivo = dir.file("COPIA.ZIP");
    ASSERT_EQ(CrearZip(archivo, origen, {"*.*"}, opciones()), ZipResultado::Ok);
    mentirTamano(archivo, 1000);
    const fs::path base = dir.file("datos");
    carpetaDeDatos(base);
    const auto antes = fotografia(base);
    std::uintmax_t mayor = 0;
    ZipOpciones o = opciones();
    // Looks into the folder while the restore is running and keeps the largest temporary size
    // seen. This shows that unpacking stops at the declared size instead of writing all 64 MB and
    // refusing afterwards.
    o.progreso.alArchivo = [&](const std::string&, double) {
        // The restore's temporaries are the hidden files beside their places.
        for (const auto& e : fs::directory_iterator(base))
            if (e.is_regular_file() && e.path().filename().string().rfind(".datos_a.dbf.", 0) == 0)
                mayor = std::max(mayor, e.file_size());
    };
    EXPECT_EQ(ExtraerZip(archivo, base, o), ZipResultado::DatosErroneos);
    EXPECT_LE(mayor, 1000u);
    EXPECT_EQ(fotografia(base), antes);

    // The same with a size declared larger than the data: refused at its end.
    mentirTamano(archivo, 80u << 20);
    EXPECT_EQ(ExtraerZip(archivo, base, opciones()), ZipResultado::DatosErroneos);
    EXPECT_EQ(fotografia(base), antes);
}

// A table of empty fields is mostly blanks and packs into a few kilobytes; one whose
// unpacked size is just over a block's must come back whole. Sizes on both sides of the
// reader's block of a megabyte and its last few bytes.
TEST(zip, filesThatPackTightlyComeBackWholeAtEverySizeAroundABlock)
{
    ScratchDir dir;
    const fs::path origen = dir.file("origen");
    // The first sizes are one block exactly and then 1, 5, 8, 1024, 1038 and 1124 bytes more; the
    // last two go just past two and three blocks.
    const std::vector<std::size_t> tamanos = {1048576, 1048577, 1048581,         1048584,           1049600,
                                              1049614, 1049700, 2 * 1048576 + 7, 3 * 1048576 + 1040};
    std::map<std::string, std::string> ficheros;
    for (std::size_t i = 0; i < tamanos.size(); ++i) {
        // Even positions are filled with zero bytes and odd ones with blanks. The zeros survive
        // because std::string is built and written by length, not up to a terminator.
        const char relleno = i % 2 ? ' ' : '\0';
        ficheros["t" + std::to_string(i) + ".dbf"] = std::string(tamanos[i], relleno);
    }
    for (const auto& [nombre, bytes] : ficheros) escribir(origen / nombre, bytes);
    const std::string archivo = dir.file("blancos.zip");
    ASSERT_EQ(CrearZip(archivo, origen, {"*.*"}, opciones()), ZipResultado::Ok);
    const fs::path destino = dir.file("destino");
    fs::create_directories(destino);
    ASSERT_EQ(ExtraerZip(archivo, destino, opciones()), ZipResultado::Ok);
    for (const auto& [nombre, bytes] : ficheros) EXPECT_TRUE(leer(destino / nombre) == bytes) << nombre;
}
