// Restores of a shop of 59 files, alone and all or nothing: a desktop killed with SIGKILL
// just before each rename of the restore (vendaro_restoreprobe says where it stands, then
// the test kills it; sanitized, a seeded sample of them, see tests/support/sweep.h) and
// found by the next start-up or the next table open; a rename
// refused half-way; another desktop (a real process) with a table open. Then the backups
// after killed runs (only the data folder's own files, a linked year folder followed) and
// the articles-only restore. Files are compared byte for byte.
#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "platform/core/faults.h"
#include "platform/core/swapjournal.h"
#include "platform/qt/messagebox.h"
#include "shell/copias.h"
#include "shell/copias_unzip.h"
#include "shell/recuperacion.h"
#include "shell/restauracion.h"
#include "tests/shell/cajas.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/escalatiempo.h"
#include "tests/support/sweep.h"
#include "tests/support/testsupport.h"

namespace fs = std::filesystem;
namespace pf = platform::faults;
using namespace shell;

namespace {

using Files = std::map<std::string, std::string>;  // name below Datos -> bytes

// A table of `records` records of one field, made by the engine.
void makeTable(const std::string& path, int records, const std::string& text)
{
    std::vector<engine::TDbfField> fields(1);
    fields[0].name = "NOMBRE", fields[0].type = 'C', fields[0].length = 20;
    engine::TDbfTable t;
    engine::CreateDbf(t, path, fields);
    engine::Select(1);
    engine::UseRequest r;
    r.path = path;
    r.exclusive = true;
    engine::Use(r);
    for (int n = 1; n <= records; ++n) {
        engine::ClearRecord();
        engine::SetSlotText(engine::FieldAddress(1), text + std::to_string(n), 20);
        engine::Append();
    }
    engine::CloseArea();
}

class restore : public shelltest::ShellTest {
protected:
    std::string datos, copia;
    Files before, after;  // the shop as the restore finds it, and as the archive holds it

    void SetUp() override
    {
        ShellTest::SetUp();
        md_ = std::make_unique<platform::qt::TMessageBox>();
        platform::qt::setMD(md_.get());
        datos = state.DirDatos;
        copia = program() + "COPIA";
        fs::create_directories(copia);
        after = shop("copia", 3);
        const auto r = platform::qt::CrearZip(copia + "/COPIA.ZIP", datos, {"*.*"}, opciones());
        ASSERT_EQ(r, platform::qt::ZipResultado::Ok) << platform::qt::TextoResultado(r);
        before = shop("hoy", 5);
        ASSERT_EQ(before.size(), 59u);
    }
    void TearDown() override
    {
        pf::disarm();
        engine::CloseAllAreas();
        platform::qt::setMD(nullptr);
        md_.reset();
        ShellTest::TearDown();
    }

    static platform::qt::ZipOpciones opciones()
    {
        platform::qt::ZipOpciones o;
        o.clave = "prueba";
        return o;
    }

    // 59 files: the data folder's own, a year folder's and a quarter folder's, two of
    // them engine tables, every one's bytes telling which shop it belongs to.
    Files shop(const std::string& which, int records)
    {
        fs::remove_all(datos);
        fs::create_directories(datos + "/2026/01");
        makeTable(datos + "/datos_x.dbf", records, which);
        makeTable(datos + "/2026/datos_cc.dbf", records, which);
        for (int i = 0; i < 37; ++i) write("datos_" + std::to_string(i) + ".dbf", which, i);
        for (int i = 0; i < 12; ++i) write("2026/datos_y" + std::to_string(i) + ".mdx", which, i);
        for (int i = 0; i < 8; ++i) write("2026/01/trim" + std::to_string(i) + ".dbt", which, i);
        return snapshot();
    }
    void write(const std::string& name, const std::string& which, int i)
    {
        std::ofstream(datos + "/" + name, std::ios::binary) << std::string(100 + 37 * i, 'x') << which << name;
    }
    // The folder made to hold exactly `files`: a file that differs written again, one too
    // many removed. A sweep puts the shop back before each of its points, and a folder
    // already as it should be costs no writes for the disk to flush at the next fsync.
    void put(const Files& files)
    {
        const Files now = fs::exists(datos) ? snapshot() : Files{};
        for (const auto& kv : now)
            if (!files.count(kv.first)) fs::remove(datos + "/" + kv.first);
        for (const auto& [name, bytes] : files) {
            const auto there = now.find(name);
            if (there != now.end() && there->second == bytes) continue;
            fs::create_directories(fs::path(datos + "/" + name).parent_path());
            std::ofstream(datos + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
        }
    }
    // Every file below the data folder; with `own`, the program's temporaries left out.
    Files snapshot(bool own = false) const
    {
        Files f;
        for (const auto& e : fs::recursive_directory_iterator(datos, fs::directory_options::follow_directory_symlink))
            if (e.is_regular_file() && !(own && platform::IsProgramTemporary(e.path().filename().string())))
                f[e.path().lexically_relative(datos).generic_string()] = dir.read(
                    "Datos/" + e.path().lexically_relative(datos).string());
        return f;
    }
    static std::set<std::string> names(const Files& f)
    {
        std::set<std::string> s;
        for (const auto& kv : f) s.insert(kv.first);
        return s;
    }

    // The restore form run on the program's COPIA folder, Yes to its question: the text of
    // the box that follows it.
    QString restoreFormSays()
    {
        shelltest::Cajas cajas({Qt::Key_Y});
        forms::Tib_unzip form(state);
        form.show();
        form.findChild<QComboBox*>()->setCurrentIndex(0);
        QTest::keyClick(&form, Qt::Key_Return);
        return cajas.vistas() == 2 ? cajas.textos[1] : QStringLiteral("%1 boxes").arg(cajas.vistas());
    }

    std::unique_ptr<platform::qt::TMessageBox> md_;
};

// Which shop the files are: "before", "after" or "mixed".
std::string which(const Files& now, const Files& before, const Files& after)
{
    if (now == before) return "before";
    if (now == after) return "after";
    return "mixed";
}

// Points of the kill sweep a sanitized run visits: each costs a sanitized probe's start,
// restore and death, and the checks after it.
constexpr long kSanitizedPoints = 16;

TEST_F(restore, killedAtEveryRenameEveryFileIsOldOrEveryFileIsNew)
{
    auto restoreStoppedAt = [&](long n) {
        return testsupport::ProgramSession(
            {VENDARO_RESTOREPROBE, "restore", datos, copia + "/COPIA.ZIP", "rename", std::to_string(n)});
    };
    // A run that is never stopped: every file new, and the renames it made to get there.
    put(before);
    long renames = 0;
    {
        auto whole = restoreStoppedAt(1000000);
        const std::string done = whole.next();
        ASSERT_EQ(done.rfind("done 1 ", 0), 0u) << done;
        renames = std::stol(done.substr(7));
        EXPECT_EQ(whole.finish(), 0);
    }
    EXPECT_EQ(which(snapshot(), before, after), "after");
    ASSERT_GE(renames, 2 * 59) << "every file renamed aside and into its place";

    const testsupport::Sweep sweep(renames, kSanitizedPoints);
    SCOPED_TRACE(sweep.text());
    for (const long n : sweep.points()) {
        put(before);
        boxes.clear();
        auto probe = restoreStoppedAt(n);
        const std::string line = probe.next();
        ASSERT_EQ(line.rfind("stop rename " + std::to_string(n) + " ", 0), 0u) << line;
        probe.kill();
        const bool swapLeft = fs::exists(datos + "/" + platform::kSwapJournal);
        // The next start-up, or on every other kill a table opened in the year folder.
        if (n % 2) {
            RecuperarCambios(datos);
        } else {
            engine::Select(1);
            engine::UseRequest r;
            r.path = datos + "/2026/datos_cc.dbf";
            engine::Use(r);
            EXPECT_EQ(engine::ErrorCode(), 0) << engine::LastErrorText();
            engine::CloseArea();
        }
        const std::string seen = which(snapshot(true), before, after);
        EXPECT_NE(seen, "mixed") << line;
        EXPECT_EQ(seen, swapLeft ? "after" : "before") << line;
        ASSERT_EQ(boxes.size(), swapLeft ? 1u : 0u) << line;
        if (swapLeft) {
            EXPECT_EQ(boxes[0].text, platform::SwapNoticeText(platform::SwapRecovery::Completed));
        }
        RecuperarCambios(datos);  // said once
        EXPECT_EQ(boxes.size(), swapLeft ? 1u : 0u) << line;
        if (n % 20 == 1) {
            // A backup now, the killed run's temporaries still there, carries none of them.
            ASSERT_EQ(HacerCopia(state, dir.path(), false, {}), platform::qt::ZipResultado::Ok);
            const std::vector<std::string> entradas = platform::qt::EntradasZip(dir.path() + "/COPIA.ZIP");
            EXPECT_EQ(std::set<std::string>(entradas.begin(), entradas.end()), names(before)) << line;
        }
        // Nobody else in: the killed run's temporaries go, and nothing else.
        ASSERT_TRUE(NadieMasEnCarpeta(datos));
        LimpiarTemporales(datos, {copia});
        EXPECT_EQ(which(snapshot(), before, after), seen) << line;
    }
}

TEST_F(restore, aRenameRefusedHalfWayLeavesEveryFileAsItWas)
{
    // The first file aside and into its place, the second, the middle ones, the last two;
    // past the last rename nothing is refused.
    for (const long n : {1L, 2L, 3L, 4L, 59L, 60L, 117L, 118L, 1000L}) {
        put(before);
        pf::arm(pf::Kind::Rename, n, platform::winerr::kAccessDenied);
        const Restauracion r = RestaurarEnCarpeta(copia + "/COPIA.ZIP", datos, false, opciones());
        const long failed = pf::failed();
        pf::disarm();
        if (failed == 0) {
            EXPECT_EQ(n, 1000L) << "fewer renames than two per file";
            EXPECT_TRUE(r.ok());
            EXPECT_EQ(which(snapshot(), before, after), "after");
            break;
        }
        EXPECT_FALSE(r.ok()) << "rename " << n;
        EXPECT_EQ(which(snapshot(), before, after), "before") << "rename " << n << " refused";
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(restore, anotherDesktopWithATableOpenRefusesItNothingChangesAndItsWriteLands)
{
    testsupport::ProgramSession otro({VENDARO_MAINTPROBE, dir.path(), "2026", "TB_FAMILIAS"});
    ASSERT_EQ(otro.next(std::chrono::steady_clock::now() + testsupport::Scaled(std::chrono::seconds(60))), "ready");
    const std::string familias = fs::path(platform::findExisting(datos + "/datos_f.dbf")).filename().string();
    const Files antes = snapshot();
    EXPECT_EQ(restoreFormSays(),
              platform::qt::TMessageBox::displayText(QString::fromStdString(TextoTablaOcupada(familias))));
    EXPECT_EQ(snapshot(), antes);
    const std::string written = otro.ask("append");
    ASSERT_EQ(written.rfind("written ", 0), 0u) << written;
    otro.finish();
    // The record went into the file the folder holds, not into a replaced one.
    const std::string tabla = dir.read("Datos/" + familias);
    const auto count = static_cast<unsigned char>(tabla[4]) | static_cast<unsigned char>(tabla[5]) << 8;
    EXPECT_EQ(std::to_string(count), written.substr(8));
    EXPECT_EQ(count, 1);
}

// Names the program gives the files of runs it did not finish, as each run makes them.
const char* const kLeftovers[] = {".datos_x.dbf.a1B2c3", ".datos_3.dbf.VNDANT", "PACKx7Yz90.TMP",
                                  "MDXq1w2e3.TMP",       "datos_4.$$$",         "2026/.datos_cc.dbf.Zz09aa"};

TEST_F(restore, aBackupAfterKilledRunsCarriesOnlyTheFolderOwnFilesAndTheLeftoversGo)
{
    for (const char* name : kLeftovers) std::ofstream(datos + "/" + name) << "a killed run's";
    std::ofstream(copia + "/.COPIA.ZIP.Ab12Cd") << "a killed backup's";
    ASSERT_EQ(HacerCopia(state, copia, false, {}), platform::qt::ZipResultado::Ok);
    const std::vector<std::string> entradas = platform::qt::EntradasZip(copia + "/COPIA.ZIP");
    EXPECT_EQ(std::set<std::string>(entradas.begin(), entradas.end()), names(before));

    // The next start, nobody else in: the leftovers go, the data stays.
    RevisarCarpetaDatos(state);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(fs::exists(copia + "/.COPIA.ZIP.Ab12Cd"));
    EXPECT_TRUE(fs::exists(copia + "/COPIA.ZIP"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(restore, leftoversStayWhileAnotherDesktopIsIn)
{
    std::ofstream(datos + "/PACKx7Yz90.TMP") << "somebody's pack";
    testsupport::ProgramSession otro({VENDARO_MAINTPROBE, dir.path(), "2026", "TB_FAMILIAS"});
    ASSERT_EQ(otro.next(std::chrono::steady_clock::now() + testsupport::Scaled(std::chrono::seconds(60))), "ready");
    EXPECT_FALSE(NadieMasEnCarpeta(datos));
    RevisarCarpetaDatos(state);
    EXPECT_TRUE(fs::exists(datos + "/PACKx7Yz90.TMP"));
}

TEST_F(restore, aLinkedYearFolderIsArchivedAndADeadLinkFailsTheBackup)
{
    const std::string fuera = dir.path() + "/otro_disco/2026";
    fs::create_directories(fs::path(fuera).parent_path());
    fs::rename(datos + "/2026", fuera);
    fs::create_directory_symlink(fuera, datos + "/2026");
    ASSERT_EQ(HacerCopia(state, copia, false, {}), platform::qt::ZipResultado::Ok);
    const std::vector<std::string> entradas = platform::qt::EntradasZip(copia + "/COPIA.ZIP");
    EXPECT_EQ(std::set<std::string>(entradas.begin(), entradas.end()), names(before));

    fs::remove_all(dir.path() + "/otro_disco");
    EXPECT_NE(HacerCopia(state, copia, false, {}), platform::qt::ZipResultado::Ok) << "27 of 59 is no backup";
}

TEST_F(restore, aLinkedYearFolderIsNamedAndNothingIsWrittenThroughIt)
{
    const std::string fuera = dir.path() + "/otro_disco/2026";
    fs::create_directories(fs::path(fuera).parent_path());
    fs::rename(datos + "/2026", fuera);
    fs::create_directory_symlink(fuera, datos + "/2026");
    ASSERT_EQ(HacerCopia(state, dir.path(), false, {}), platform::qt::ZipResultado::Ok);

    // The shop's own archive and another's: each refused naming the folder, nothing held
    // or written, the link as it was.
    for (const std::string& archivo : {dir.path() + "/COPIA.ZIP", copia + "/COPIA.ZIP"}) {
        const Restauracion r = RestaurarEnCarpeta(archivo, datos, false, opciones());
        EXPECT_FALSE(r.ok()) << archivo;
        EXPECT_EQ(r.enlace, "2026") << archivo;
        EXPECT_EQ(snapshot(), before) << archivo;
        EXPECT_TRUE(fs::is_symlink(datos + "/2026"));
        EXPECT_FALSE(fs::exists(datos + "/" + platform::kSwapJournal));
    }
    EXPECT_EQ(restoreFormSays(), platform::qt::TMessageBox::displayText(QString::fromStdString(TextoEnlaceFuera("2026"))));
    EXPECT_EQ(snapshot(), before);

    // The folder put back inside the data folder, as the message says: the restore runs.
    fs::remove(datos + "/2026");
    fs::rename(fuera, datos + "/2026");
    const Restauracion r = RestaurarEnCarpeta(copia + "/COPIA.ZIP", datos, false, opciones());
    EXPECT_TRUE(r.ok()) << platform::qt::TextoResultado(r.zip);
    EXPECT_EQ(which(snapshot(), before, after), "after");
}

TEST_F(restore, theArticlesRestoreReplacesOnlyTheArticlesFiles)
{
    put(after);
    std::ofstream(datos + "/datos_a.dbf") << "articulos de la copia";
    std::ofstream(datos + "/datos_r.mdx") << "referencias de la copia";
    std::ofstream(datos + "/control.dbf") << "control de la copia";
    // An articles archive that also holds the control table and a temporary.
    std::ofstream(datos + "/.datos_a.dbf.VNDANT") << "a killed run's";
    ASSERT_EQ(platform::qt::CrearZip(copia + "/COPIA_ART.ZIP", datos,
                                     {"datos_a.*", "datos_r.*", "control.dbf", ".datos_a.dbf.VNDANT"}, opciones()),
              platform::qt::ZipResultado::Ok);
    put(before);
    std::ofstream(datos + "/datos_a.dbf") << "articulos de hoy";
    std::ofstream(datos + "/datos_r.mdx") << "referencias de hoy";
    std::ofstream(datos + "/control.dbf") << "control de hoy";
    Files esperado = snapshot();
    esperado["datos_a.dbf"] = "articulos de la copia";
    esperado["datos_r.mdx"] = "referencias de la copia";

    const Restauracion r = RestaurarEnCarpeta(copia + "/COPIA_ART.ZIP", datos, true, opciones());
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(snapshot(), esperado) << "control.dbf stays as it was";
}

}  // namespace
