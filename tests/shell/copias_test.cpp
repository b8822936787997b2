// The shop's archives as a user makes and restores them: the daily copy of the start-up,
// the backup and restore forms driven by keys, the daily-copy restore and deletion. The
// archives are read by unzip and zipinfo (separate processes); the data folder's bytes are
// compared before and after.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/inifile.h"
#include "platform/qt/messagebox.h"
#include "shell/ajustesini.h"
#include "shell/carpetasinicio.h"
#include "shell/copias.h"
#include "shell/copias_actualiza.h"
#include "shell/copias_bdiaria.h"
#include "shell/copias_rdiaria.h"
#include "shell/copias_soportes.h"
#include "shell/copias_unzip.h"
#include "shell/copias_zip.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "shell/preferencias.h"
#include "tests/shell/cajas.h"
#include "tests/shell/copiasarchivos.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/escalatiempo.h"

namespace fs = std::filesystem;
using namespace shell;
using namespace shell::forms;
using shelltest::abreCon;
using shelltest::Cajas;
using shelltest::contenido;
using shelltest::escribir;
using shelltest::leer;
using testsupport::runProgram;

namespace {

// A map iterates its keys in ascending order, so the names come out sorted; a list read from an
// archive has to be sorted before it is compared with them.
std::vector<std::string> nombres(const std::map<std::string, std::string>& m)
{
    std::vector<std::string> v;
    for (const auto& [n, b] : m) v.push_back(n);
    return v;
}

// zipinfo -1 prints one name per line in the order of the archive. That order is kept here,
// because the articles backup is checked for it.
std::vector<std::string> entradasUnzip(const std::string& archivo)
{
    const auto r = runProgram({"/usr/bin/zipinfo", "-1", archivo});
    std::vector<std::string> v;
    std::istringstream in(r.output);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

// The texts of message boxes as they are shown ("\r" a line break).
QStringList cajasDe(std::initializer_list<QString> textos)
{
    QStringList l;
    for (const QString& t : textos) l << platform::qt::TMessageBox::displayText(t);
    return l;
}

// Both the widget type and the object name must match. EXPECT is used because ASSERT cannot stand
// in a function that returns a value, so a miss is recorded with its name and null is returned.
template <class W> W* hijo(QWidget& form, const char* nombre)
{
    W* w = form.findChild<W*>(QString::fromLatin1(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
}

}  // namespace

// Builds on real tables made through the engine, unlike plain filler files, so the archives hold
// indexes and memo files too. Tests call the backup functions directly or drive the forms by keys,
// with Cajas answering the message boxes, and judge the result by the bytes on disk.
class backup : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        md_ = std::make_unique<platform::qt::TMessageBox>();
        platform::qt::setMD(md_.get());
        FijarSoportes({});
        // A small shop: articles, references, the year record and a year's sales table.
        fs::create_directories(state.DirDatos + "/2026");
        controlRecord("2026", {{"EMPRESA", platform::Variant(std::string("TIENDA"))}});
        // One posted record in each table puts real files on disk, the sales table's in the year
        // folder made just above. All are closed again, so a test starts with no table of these
        // three open and the archives read settled files.
        for (engine::TDvDbf* t : {&dm->TB_ARTICULOS, &dm->TB_REFERENCIA, &dm->TB_CTDO_CAB}) {
            t->Open();
            t->Append();
            t->Post();
        }
        for (engine::TDvDbf* t : {&dm->TB_ARTICULOS, &dm->TB_REFERENCIA, &dm->TB_CTDO_CAB}) t->Close();
        for (const char* c : {"diaria", "copia", "traspasos"}) fs::create_directories(program() + c);
        datos = state.DirDatos;
    }
    void TearDown() override
    {
        FijarSoportes({});
        platform::qt::setMD(nullptr);
        md_.reset();
        ShellTest::TearDown();
    }
    std::string copia() const { return program() + "copia/"; }
    // SetUp does not call this, so a test has no settings file unless it writes one. It must do so
    // before it builds a form that reads the remembered place.
    void ini(const std::string& texto) { escribir(program() + "Vendaro.INI", texto); }

    fs::path datos;

private:
    std::unique_ptr<platform::qt::TMessageBox> md_;
};

TEST_F(backup, theDailyCopyIsMadeOnceADayThroughTheStartUpAndOpensWithThePassword)
{
    ClearForms();
    RegisterCopias();
    TfMenu menu;
    // Copies only the TMenuState part of the menu, which gives the start-up the fixture's folders,
    // year and password while the rest of the menu stays as constructed.
    static_cast<TMenuState&>(menu) = state;
    fMenu = &menu;
    const auto antes = contenido(datos);

    // The name carries month and day without leading zeros, 2026-3-5, and the tests further down
    // build their file names the same way.
    const ResultadoCarpetas r = PrepararCarpetas(menu, NombreCopiaDiaria(2026, 3, 5), true);
    const std::string archivo = program() + "diaria/2026-3-5.zip";
    EXPECT_TRUE(r.copiaDelDia);
    ASSERT_TRUE(fs::exists(archivo));
    std::vector<std::string> lista = entradasUnzip(archivo);
    std::sort(lista.begin(), lista.end());
    EXPECT_EQ(lista, nombres(antes));
    for (const auto& [nombre, bytes] : antes) EXPECT_TRUE(abreCon(archivo, "vnd2026", nombre, bytes)) << nombre;
    const auto info = runProgram({"/usr/bin/zipinfo", "-v", archivo});
    // zipinfo -v describes each entry, so a single unencrypted one would bring the words "not
    // encrypted" into the output. The password itself must not be readable there either.
    EXPECT_EQ(info.output.find("not encrypted"), std::string::npos);
    EXPECT_EQ(info.output.find("Zip64"), std::string::npos);
    EXPECT_EQ(info.output.find("vnd2026"), std::string::npos);

    // A second start the same day finds the file and makes no copy.
    const std::string hecha = leer(archivo);
    // The data is changed first, so a second copy would differ from the first and could not pass
    // unnoticed.
    escribir(datos / "control.dbf", "cambiado");
    PrepararCarpetas(menu, NombreCopiaDiaria(2026, 3, 5), true);
    EXPECT_TRUE(leer(archivo) == hecha);
    // fMenu points at a local object, so it is cleared before that object goes out of scope.
    fMenu = nullptr;
    ClearForms();
}

TEST_F(backup, noDailyCopyOnANetworkDesktopWithTheOptionOffOrWhenTheYearFolderIsNew)
{
    ClearForms();
    RegisterCopias();
    TfMenu menu;
    static_cast<TMenuState&>(menu) = state;
    fMenu = &menu;
    // One reason at a time: here the option is off, next DirRed is set, and last the work year is
    // 2027, which has no folder because SetUp makes only 2026. DirRed is cleared in between so
    // that the year alone decides the third case.
    PrepararCarpetas(menu, "2026-3-6", false);
    menu.DirRed = program() + "red/";
    PrepararCarpetas(menu, "2026-3-7", true);
    menu.DirRed.clear();
    menu.AnoTrabajo = 2027;
    // Stands by for the new year's case, so a message box there would not hold the test up.
    shelltest::Cajas cajas;
    PrepararCarpetas(menu, "2026-3-8", true);
    EXPECT_TRUE(fs::is_empty(program() + "diaria"));
    fMenu = nullptr;
    ClearForms();
}

TEST_F(backup, aChangedPasswordSettingIsHonoured)
{
    state.ClaveCopias = "xyz9876";
    ASSERT_TRUE(CopiaDiaria(state, program() + "diaria/2026-1-2.zip"));
    const std::string control = leer(datos / "control.dbf");
    EXPECT_TRUE(abreCon(program() + "diaria/2026-1-2.zip", "xyz9876", "control.dbf", control));
    // Without this check an archive made with the usual password, the setting ignored, could be
    // told apart only by the line above.
    EXPECT_FALSE(abreCon(program() + "diaria/2026-1-2.zip", "vnd2026", "control.dbf", control));
}

TEST_F(backup, thePasswordIsTheSettingsFilesAndIsNeverWrittenThere)
{
    {
        // With no settings file the built-in password applies. The block ends before the file is
        // read, so anything the preferences might write on their way out would be seen too.
        TMenuState cargado;
        TPreferencias prefs(program(), kFicheroAjustes);
        CargarAjustesInicio(cargado, prefs, program());
        EXPECT_EQ(cargado.ClaveCopias, "vnd2026");
    }
    EXPECT_EQ(leer(program() + "Vendaro.INI").find("vnd2026"), std::string::npos);
    ini("[Seguridad]\r\nClaveCopias=qrs5555\r\n");
    TMenuState cargado;
    TPreferencias prefs(program(), kFicheroAjustes);
    CargarAjustesInicio(cargado, prefs, program());
    EXPECT_EQ(cargado.ClaveCopias, "qrs5555");
    // This state was loaded from settings alone, so the data folder is the one thing the test has
    // to add for the copy.
    cargado.DirDatos = state.DirDatos;
    ASSERT_TRUE(CopiaDiaria(cargado, program() + "diaria/2026-1-4.zip"));
    EXPECT_TRUE(abreCon(program() + "diaria/2026-1-4.zip", "qrs5555", "control.dbf", leer(datos / "control.dbf")));
}

TEST_F(backup, aDailyCopyThatFailsLeavesNoFileOfTheDay)
{
    // Without a data folder the copy has to fail. The empty daily folder then shows that no
    // half-made file is left, which the next start would take for the day's copy.
    fs::remove_all(datos);
    EXPECT_FALSE(CopiaDiaria(state, program() + "diaria/2026-1-3.zip"));
    EXPECT_TRUE(fs::is_empty(program() + "diaria"));
}

TEST_F(backup, theArticlesBackupByKeysHoldsOnlyTheArticlesAndReferencesFilesAndRemembersThePlace)
{
    // The key is spelled this way in the settings the program reads. Its value is the position in
    // the list of places, and 0 is the program's own copia folder.
    ini("[Seguridad]\r\nCopia Segunridad=0\r\n");
    const auto antes = contenido(datos);
    Tib_zip form(state);
    form.show();
    auto* lista = hijo<QComboBox>(form, "bsSkinShellDriveComboBox1");
    EXPECT_EQ(lista->currentIndex(), 0);
    auto* articulos = hijo<QCheckBox>(form, "S_arti");
    // Space ticks the box and Enter is then pressed on the same box, so the form has to start the
    // run whichever control holds the focus.
    articulos->setFocus();
    QTest::keyClick(articulos, Qt::Key_Space);
    ASSERT_TRUE(articulos->isChecked());
    {
        Cajas cajas;
        QTest::keyClick(articulos, Qt::Key_Return);
        EXPECT_EQ(cajas.textos, QStringList{QStringLiteral("Proceso de Copia de Seguridad Finalizado.")});
    }
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(hijo<QLabel>(form, "statusp_0")->text(), QStringLiteral(" Copia de Seguridad REALIZADA."));
    const std::string archivo = copia() + "COPIA_ART.ZIP";
    // Compared unsorted, so the order counts: the references' files come before the articles'
    // files, and the memo file datos_a.dbt is included.
    EXPECT_EQ(entradasUnzip(archivo),
              (std::vector<std::string>{"datos_r.dbf", "datos_r.mdx", "datos_a.dbf", "datos_a.dbt", "datos_a.mdx"}));
    for (const auto& n : entradasUnzip(archivo)) EXPECT_TRUE(abreCon(archivo, "vnd2026", n, antes.at(n))) << n;
    EXPECT_FALSE(fs::exists(copia() + "COPIA.ZIP"));
    // The default of -5 is no valid position, so a missing key cannot pass for a remembered 0.
    EXPECT_EQ(platform::IniFile(program() + "Vendaro.INI").ReadInteger("Seguridad", "Copia Segunridad", -5), 0);
}

// A table another desktop has alone (its pack, its closing) cannot be read as part of
// one state: the backup is refused naming it, and no archive is left.
TEST_F(backup, aTableAnotherDesktopHasAloneRefusesTheBackupNamingIt)
{
    const std::string articulos = platform::findExisting((datos / "datos_a.dbf").string());
    // A separate process takes the table, as another desktop would. Waiting for its "ready" line
    // makes sure the table is held before the backup starts; otherwise the two would race.
    testsupport::ProgramSession otro({VENDARO_LOCKPROBE, "hold", articulos, "18"});
    ASSERT_EQ(otro.next(), "ready 0 0");
    ini("[Seguridad]\r\nCopia Segunridad=0\r\n");
    Tib_zip form(state);
    form.show();
    {
        Cajas cajas;
        QTest::keyClick(&form, Qt::Key_Return);
        EXPECT_EQ(cajas.textos, QStringList{platform::qt::TMessageBox::displayText(
                                    QString::fromStdString(TextoCopiaOcupada(fs::path(articulos).filename().string())))});
    }
    EXPECT_EQ(hijo<QLabel>(form, "statusp_0")->text(), QStringLiteral(" Error en la Copia de Seguridad."));
    EXPECT_FALSE(fs::exists(copia() + "COPIA.ZIP"));
    // The helper process must have ended before the next backup, since the table is held as long
    // as it runs.
    EXPECT_EQ(otro.finish(), 0);
    // The other desktop gone, the same backup is made.
    EXPECT_EQ(HacerCopia(state, copia(), false, {}), platform::qt::ZipResultado::Ok);
}

TEST_F(backup, theFullBackupGoesToTheMediumChosenLastTime)
{
    const std::string medio = program() + "media/USB";
    fs::create_directories(medio);
    // The program's own folder is position 0, so OTRO becomes 1 and USB 2, which is the place the
    // settings remember. OTRO is never created on disk, so a backup sent to the wrong medium would
    // not succeed quietly.
    FijarSoportes({program() + "media/OTRO", medio});
    ini("[Seguridad]\r\nCopia Segunridad=2\r\n");
    const auto antes = contenido(datos);
    Tib_zip form(state);
    form.show();
    auto* lista = hijo<QComboBox>(form, "bsSkinShellDriveComboBox1");
    EXPECT_EQ(lista->currentIndex(), 2);
    {
        Cajas cajas;
        QTest::keyClick(lista, Qt::Key_Return);
        EXPECT_EQ(cajas.textos, QStringList{QStringLiteral("Proceso de Copia de Seguridad Finalizado.")});
    }
    const std::string archivo = medio + "/COPIA.ZIP";
    // The archive's order is not part of this check, so the names are sorted to match the map's.
    std::vector<std::string> entradas = entradasUnzip(archivo);
    std::sort(entradas.begin(), entradas.end());
    EXPECT_EQ(entradas, nombres(antes));
    EXPECT_TRUE(std::find(entradas.begin(), entradas.end(), "2026/datos_cc.dbf") != entradas.end());
    for (const auto& [n, b] : antes) EXPECT_TRUE(abreCon(archivo, "vnd2026", n, b)) << n;
    EXPECT_FALSE(fs::exists(copia() + "COPIA.ZIP"));
}

TEST_F(backup, withoutTheSettingsFileNoPlaceIsChosenAndNothingIsRemembered)
{
    Tib_zip form(state);
    form.show();
    // With no settings file nothing is selected, and the form does not fall back on the first
    // place: Enter reports a failure instead.
    EXPECT_EQ(hijo<QComboBox>(form, "bsSkinShellDriveComboBox1")->currentIndex(), -1);
    {
        Cajas cajas;
        QTest::keyClick(&form, Qt::Key_Return);
        EXPECT_EQ(cajas.textos, QStringList{QStringLiteral("No se ha podido realizar la Copia de Seguridad.")});
    }
    EXPECT_EQ(hijo<QLabel>(form, "statusp_0")->text(), QStringLiteral(" Error en la Copia de Seguridad."));
    // The failed run must not create the settings file as a side effect.
    EXPECT_FALSE(fs::exists(program() + "Vendaro.INI"));
    EXPECT_TRUE(fs::is_empty(copia()));
}

TEST_F(backup, aCancelledBackupLeavesThePreviousCopyByteForByteAndEnterStartsNoSecondRun)
{
    ini("[Seguridad]\r\nCopia Segunridad=0\r\n");
    // Makes the earlier copy that the cancelled run has to leave alone.
    ASSERT_EQ(HacerCopia(state, copia(), false, {}), platform::qt::ZipResultado::Ok);
    const std::string previa = leer(copia() + "COPIA.ZIP");
    // 3 << 20 is 3,145,728 bytes, enough for the progress to let events through while this one
    // file is being written.
    escribir(datos / "grande.dbf", std::string(3 << 20, 'x'));  // a file of several blocks

    Tib_zip form(state);
    form.show();
    auto* cancelar = hijo<QPushButton>(form, "BtnCancel");
    auto* archivo = hijo<QLabel>(form, "lb_p6");
    auto* comenzar = hijo<QPushButton>(form, "BtnZip");
    // Watches the run from inside it (the progress lets events through): once the big file
    // is being written, Enter is pressed again, then "&Cancelar ".
    bool visto = false, enterDuranteLaCopia = false;
    QTimer vigia;
    vigia.setInterval(0);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        // Waits until the label names the big file, and then acts only once.
        if (visto || archivo->text() != QStringLiteral("grande.dbf")) return;
        // Set before the key and the click, because either may let events through and run this
        // function again.
        visto = true;
        enterDuranteLaCopia = form.enCurso() && !comenzar->isEnabled() && cancelar->isVisible();
        // A second run started by this Enter would show a message box of its own, and the list of
        // texts below allows just one.
        QTest::keyClick(&form, Qt::Key_Return);
        QTest::mouseClick(cancelar, Qt::LeftButton);
    });
    vigia.start();
    Cajas cajas;
    QTest::keyClick(&form, Qt::Key_Return);
    vigia.stop();
    EXPECT_TRUE(visto);
    EXPECT_TRUE(enterDuranteLaCopia);
    EXPECT_EQ(cajas.textos, QStringList{QStringLiteral("No se ha podido realizar la Copia de Seguridad.")});
    EXPECT_TRUE(leer(copia() + "COPIA.ZIP") == previa);
    // The folder holds only the earlier archive, so the cancelled run left no temporary file
    // beside it.
    EXPECT_EQ(nombres(contenido(copia())), std::vector<std::string>{"COPIA.ZIP"});
    EXPECT_TRUE(comenzar->isEnabled());
    EXPECT_FALSE(cancelar->isVisible());
}

TEST_F(backup, theRestoreClosesTheTablesAndPutsTheFilesBackByteForByte)
{
    ASSERT_EQ(HacerCopia(state, copia(), false, {}), platform::qt::ZipResultado::Ok);
    const auto antes = contenido(datos);
    // Opened on purpose: the restore has to close them itself before it replaces their files.
    dm->TB_ARTICULOS.Open();
    dm->TB_CONTROL.Open();
    // Three kinds of damage: a folder gone, a file changed and a file the archive does not know.
    // The first two must be undone, and the third must survive, since a restore does not empty the
    // data folder.
    fs::remove_all(datos / "2026");
    escribir(datos / "datos_r.dbf", "cambiado");
    escribir(datos / "otro.txt", "queda");

    Tib_unzip form(state);
    form.show();
    EXPECT_EQ(hijo<QComboBox>(form, "bsSkinShellDriveComboBox1")->currentIndex(), 0);
    {
        Cajas cajas({Qt::Key_Y});
        QTest::keyClick(&form, Qt::Key_Return);
        EXPECT_EQ(cajas.textos, cajasDe({Tib_unzip::PreguntaText(), QStringLiteral("Proceso de Restauración Finalizado.")}));
    }
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
    EXPECT_FALSE(dm->TB_CONTROL.Active());
    EXPECT_FALSE(form.isVisible());
    auto despues = contenido(datos);
    EXPECT_EQ(despues["otro.txt"], "queda");
    // Taken out once checked, so that everything else can be compared with the snapshot in one go.
    despues.erase("otro.txt");
    EXPECT_TRUE(despues == antes);
}

TEST_F(backup, theArticlesRestoreOverwritesOnlyTheArticlesAndReferencesFiles)
{
    // true asks for the articles backup, which holds only the files of articles and references.
    ASSERT_EQ(HacerCopia(state, copia(), true, {}), platform::qt::ZipResultado::Ok);
    const auto antes = contenido(datos);
    escribir(datos / "datos_a.dbf", "cambiado");
    escribir(datos / "datos_r.mdx", "cambiado");
    // Not in the articles archive, so this change has to outlast the restore while the two above
    // are undone.
    escribir(datos / "control.dbf", "cambiado");
    Tib_unzip form(state);
    form.show();
    auto* articulos = hijo<QCheckBox>(form, "S_arti");
    QTest::keyClick(articulos, Qt::Key_Space);
    {
        Cajas cajas({Qt::Key_Y});
        QTest::keyClick(articulos, Qt::Key_Return);
        EXPECT_EQ(cajas.textos.value(1), QStringLiteral("Proceso de Restauración Finalizado."));
    }
    auto despues = contenido(datos);
    EXPECT_EQ(despues["control.dbf"], "cambiado");
    // The original bytes are put into the map, not on disk, so one comparison covers all the other
    // files.
    despues["control.dbf"] = antes.at("control.dbf");
    EXPECT_TRUE(despues == antes);
}

TEST_F(backup, noToTheRestoreQuestionChangesNoFileButTheTablesAreClosed)
{
    ASSERT_EQ(HacerCopia(state, copia(), false, {}), platform::qt::ZipResultado::Ok);
    escribir(datos / "datos_r.dbf", "cambiado");
    // Taken after the change to datos_r.dbf, so answering No must leave the changed file, not the
    // archived one.
    const auto antes = contenido(datos);
    dm->TB_CONTROL.Open();
    Tib_unzip form(state);
    form.show();
    {
        Cajas cajas({Qt::Key_N});
        QTest::keyClick(&form, Qt::Key_Return);
        EXPECT_EQ(cajas.textos, cajasDe({Tib_unzip::PreguntaText()}));
    }
    // The tables are closed whatever the answer, so code that runs after this form cannot count on
    // them being open.
    EXPECT_FALSE(dm->TB_CONTROL.Active());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(contenido(datos) == antes);
}

TEST_F(backup, aCraftedArchiveWithEntriesOutsideTheDataFolderWritesNothing)
{
    // Names that climb out of the data folder or start at the root, beside a good one.
    const std::string script =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
        "for n in ['control.dbf', '../fuera.txt', '..\\\\..\\\\fuera2.txt', '/tmp/vendaro-fuera.txt']:\n"
        "    z.writestr(zipfile.ZipInfo(n), 'malo')\n"
        "z.close()\n";
    ASSERT_EQ(runProgram({"/usr/bin/python3", "-c", script, copia() + "COPIA.ZIP"}).exitCode, 0);
    // Covers the whole test folder and not just the data folder, because "../fuera.txt" would land
    // beside it. The absolute name falls outside both and is looked for separately.
    const auto antes = contenido(dir.path());
    Tib_unzip form(state);
    form.show();
    {
        Cajas cajas({Qt::Key_Y});
        QTest::keyClick(&form, Qt::Key_Return);
        EXPECT_EQ(cajas.textos.value(1), QStringLiteral("Se han detectado errores en el Proceso de Restauración."));
    }
    EXPECT_EQ(hijo<QLabel>(form, "statusp_0")->text(), QStringLiteral(" Error en el proceso de RESTAURACION."));
    EXPECT_TRUE(contenido(dir.path()) == antes);
    EXPECT_FALSE(fs::exists("/tmp/vendaro-fuera.txt"));
}

TEST_F(backup, aDailyCopyChosenByKeysIsRestoredWithTheTablesClosed)
{
    ASSERT_TRUE(CopiaDiaria(state, program() + "diaria/2026-3-5.zip"));
    ASSERT_TRUE(CopiaDiaria(state, program() + "diaria/2026-11-20.zip"));
    // Taken after both copies and before the damage, so it is the state that either copy should
    // bring back.
    const auto antes = contenido(datos);
    dm->TB_ARTICULOS.Open();
    escribir(datos / "datos_a.dbf", "cambiado");
    fs::remove_all(datos / "2026");

    TF_RCOPIA form(state);
    form.show();
    auto* lista = hijo<QListWidget>(form, "FileListBox1");
    ASSERT_EQ(lista->count(), 2);
    // At the first differing character '1' sorts before '3', so November comes ahead of March and
    // the March copy is item 1.
    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("2026-11-20.zip"));  // sorted as text
    EXPECT_EQ(hijo<QLabel>(form, "Label2")->text(), QString());
    {
        // Nothing chosen: Enter does nothing and the form stays.
        Cajas cajas;
        QTest::keyClick(&form, Qt::Key_Return);
        EXPECT_EQ(cajas.vistas(), 0);
        EXPECT_TRUE(form.isVisible());
    }
    lista->setFocus();
    QTest::keyClick(lista, Qt::Key_Down);
    QTest::keyClick(lista, Qt::Key_Down);
    // The selection is also set directly, so the chosen file does not hang on where the arrow keys
    // left the current row.
    lista->item(1)->setSelected(true);
    // Both copies hold the same bytes, so this label, and not the restored data, shows which one
    // was chosen.
    EXPECT_EQ(hijo<QLabel>(form, "Label2")->text(), QString::fromStdString(program() + "diaria/2026-3-5.zip"));
    {
        Cajas cajas({Qt::Key_Y});
        QTest::keyClick(lista, Qt::Key_Return);
        EXPECT_EQ(cajas.textos,
                  cajasDe({TF_RCOPIA::PreguntaText(),
                           QStringLiteral("Copia Restaurada :\rAcabamos de restaurar los datos a partir de la fecha "
                                          "seleccionada.")}));
    }
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(contenido(datos) == antes);
}

TEST_F(backup, deletingADailyCopyKeepsTheFormOpenAndAFailedDeleteIsSaid)
{
    ASSERT_TRUE(CopiaDiaria(state, program() + "diaria/2026-3-5.zip"));
    ASSERT_TRUE(CopiaDiaria(state, program() + "diaria/2026-3-6.zip"));
    TF_BCOPIA form(state);
    form.show();
    auto* lista = hijo<QListWidget>(form, "FileListBox1");
    // Row 0 is 2026-3-5.zip. The list is not read again after a deletion, so the row goes on
    // naming that file in the steps below.
    lista->setCurrentRow(0);
    {
        Cajas cajas({Qt::Key_Y});
        QTest::keyClick(lista, Qt::Key_Return);
        EXPECT_EQ(cajas.textos, cajasDe({TF_BCOPIA::PreguntaText(),
                                         QStringLiteral("Confimación :\rAcabamos de borrar el fichero seleccionado.")}));
    }
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(fs::exists(program() + "diaria/2026-3-5.zip"));
    EXPECT_TRUE(fs::exists(program() + "diaria/2026-3-6.zip"));
    EXPECT_EQ(lista->count(), 2);  // the names read at first
    {
        // The same name again: its file is gone, and the user is told.
        Cajas cajas({Qt::Key_Y});
        QTest::keyClick(lista, Qt::Key_Return);
        EXPECT_EQ(cajas.textos.value(1), platform::qt::TMessageBox::displayText(QStringLiteral(
                                             "Error de Proceso :\rNo se ha podido borrar el fichero seleccionado.")));
    }
    {
        // No closes the form, while a deletion, done or failed, leaves it open for another choice.
        Cajas cajas({Qt::Key_N});
        QTest::keyClick(lista, Qt::Key_Return);
        EXPECT_EQ(cajas.vistas(), 1);
    }
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(fs::exists(program() + "diaria/2026-3-6.zip"));
}

namespace {

// PATH holding only `carpeta` while it lives.
class SoloEnPath {
public:
    // The old value is saved in the initialiser, before the body overwrites it, and the destructor
    // puts it back even when an ASSERT leaves the test early. Programs started meanwhile inherit
    // the narrowed PATH.
    explicit SoloEnPath(const std::string& carpeta) : antes_(qgetenv("PATH")) { qputenv("PATH", carpeta.c_str()); }
    ~SoloEnPath() { qputenv("PATH", antes_); }

private:
    QByteArray antes_;
};

// What a program wrote into a named pipe, once it closed it; waits at most a minute
// (stretched by the time scale).
std::string leerTuberia(const std::string& fifo)
{
    // O_NONBLOCK lets the open succeed with no writer there yet. A writer blocks on opening the
    // pipe until it has a reader, so nothing is lost if the mail program starts first.
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    std::string texto;
    // A read of 0 bytes can mean that no writer has come or that the writer has closed the pipe.
    // Only after some data has arrived is it taken as the end.
    bool escrito = false;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // A timeout or an error ends the wait with whatever was read so far, so the test fails on
        // its text checks instead of hanging.
        if (::poll(&p, 1, testsupport::ScaledMs(60000)) <= 0) break;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            texto.append(buf, static_cast<std::size_t>(n));
            escrito = true;
        } else if (n == 0 && escrito) {
            break;
        } else if (n == 0) {
            // No writer yet: wait for one without spinning.
            pollfd q{fd, POLLIN, 0};
            ::poll(&q, 1, testsupport::ScaledMs(60000));
            if (!(q.revents & POLLIN)) break;
        }
    }
    ::close(fd);
    return texto;
}

}  // namespace

TEST_F(backup, theLastFullBackupGoesToSupportThroughTheMailProgram)
{
    ASSERT_EQ(HacerCopia(state, copia(), false, {}), platform::qt::ZipResultado::Ok);
    state.Empresa = "TIENDA PRUEBA";
    const std::string bin = program() + "bin";
    fs::create_directories(bin);
    const std::string fifo = program() + "correo.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    escribir(bin + "/xdg-email", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > '" + fifo + "'\n");
    fs::permissions(bin + "/xdg-email", fs::perms::owner_all);
    // From here a real xdg-email on the machine cannot be found, so no mail window opens during
    // the test.
    SoloEnPath path(bin);
    TF_ACTUALIZA form(state);
    form.show();
    {
        Cajas cajas({Qt::Key_Y});
        QTest::keyClick(&form, Qt::Key_Return);
        // Only the question is shown: when the mail program starts, no further message follows.
        EXPECT_EQ(cajas.textos, cajasDe({TF_ACTUALIZA::PreguntaText()}));
    }
    const std::string argumentos = leerTuberia(fifo);
    EXPECT_NE(argumentos.find("--subject\n--\nVendaro : Actualización VENDARO_LOCAL\n--\n"), std::string::npos)
        << argumentos;
    EXPECT_NE(argumentos.find("Cliente  : TIENDA PRUEBA"), std::string::npos) << argumentos;
    EXPECT_NE(argumentos.find("--attach\n--\n" + copia() + "COPIA.ZIP\n--\n"), std::string::npos) << argumentos;
    // The separator right after the address shows that nothing is appended to that argument.
    EXPECT_NE(argumentos.find(std::string(kCorreoSoporte) + "\n--\n"), std::string::npos) << argumentos;
    EXPECT_FALSE(form.isVisible());
}

TEST_F(backup, withoutAMailProgramTheMessageGivesTheArchivesPath)
{
    ASSERT_EQ(HacerCopia(state, copia(), false, {}), platform::qt::ZipResultado::Ok);
    // An empty folder as the whole PATH makes the search for xdg-email fail on any machine.
    fs::create_directories(program() + "vacia");
    SoloEnPath path(program() + "vacia");
    TF_ACTUALIZA form(state);
    form.show();
    Cajas cajas({Qt::Key_Y});
    QTest::keyClick(&form, Qt::Key_Return);
    // ASSERT, because the next line reads the second text by index and would run past the list if
    // only one box had appeared.
    ASSERT_EQ(cajas.vistas(), 2);
    EXPECT_TRUE(cajas.textos[1].contains(QString::fromStdString(copia() + "COPIA.ZIP"))) << cajas.textos[1].toStdString();
    EXPECT_FALSE(form.isVisible());
}
