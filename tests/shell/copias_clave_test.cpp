// The backup password and crafted archives at the backup and restore forms, driven by keys:
// no archive without a password, a byte-order mark that does not hide the password, an
// archive of another password restored with the one typed for it, and archives with names
// or sizes no restore may take, each refused with the restore's message and the data folder
// unchanged. unzip reads what the program writes.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <deque>

#include "platform/qt/messagebox.h"
#include "shell/ajustesini.h"
#include "shell/copias.h"
#include "shell/copias_clave.h"
#include "shell/copias_rdiaria.h"
#include "shell/copias_soportes.h"
#include "shell/copias_unzip.h"
#include "shell/copias_zip.h"
#include "shell/preferencias.h"
#include "tests/shell/cajas.h"
#include "tests/shell/copiasarchivos.h"
#include "tests/shell/shellfixture.h"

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

// Expected texts go through the same conversion as the texts a box displays, so they can be
// compared directly with what Cajas collected.
QString visto(const QString& t) { return platform::qt::TMessageBox::displayText(t); }

// Types a password into each password box that shows, one from the list per box, and
// presses Enter (Esc once the list is spent).
class TeclearClave : public QObject {
public:
    explicit TeclearClave(std::vector<std::string> claves) : claves_(std::move(claves))
    {
        // A zero interval fires whenever an event loop is idle, including the nested loop of a
        // modal box. That is how this object can type while the test itself is blocked in
        // keyClick, and why it must be built before the key that starts the run.
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { responder(); });
        timer_.start();
    }
    // Counts password boxes answered, not timer ticks, so a test can tell one request from two.
    int vistas = 0;
    // Starts true and is only ever ANDed, so one box with a readable field makes it false for
    // good. It also stays true when no box appears, so it means something only together with
    // vistas.
    bool enmascarada = true;

private:
    // Answers at most one box per tick. It leaves the loop after sending keys because the list of
    // widgets is a snapshot, and the keys may have closed windows that are still in it.
    void responder()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<TF_ClaveCopia*>(w);
            if (!d || !d->isVisible() || d->property("respondida").toBool()) continue;
            // Marked before any key is sent, so a tick that arrives while the box is still
            // handling them skips it instead of spending a second password on it.
            d->setProperty("respondida", true);
            ++vistas;
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("Edit1"));
            enmascarada = enmascarada && edit && edit->echoMode() == QLineEdit::Password;
            if (claves_.empty()) {
                QTest::keyClick(edit, Qt::Key_Escape);
                return;
            }
            QTest::keyClicks(edit, QString::fromStdString(claves_.front()));
            // Taken off the list before Enter, so a further box gets the next password. With
            // {"old1234"} the first box gets that text and a second one would get Esc.
            claves_.erase(claves_.begin());
            QTest::keyClick(edit, Qt::Key_Return);
            return;
        }
    }
    QTimer timer_;
    std::vector<std::string> claves_;
};

}  // namespace

// Sets up a data folder of plain files, each filled with its own letter and of its own size, so a
// file missing, cut short or swapped for another shows in a byte comparison. The tests take a
// snapshot with contenido, spoil the data, run a form by keys and compare again.
class password : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        md_ = std::make_unique<platform::qt::TMessageBox>();
        platform::qt::setMD(md_.get());
        FijarSoportes({});
        datos = state.DirDatos;
        escribir(datos / "control.dbf", std::string(600, 'c'));
        escribir(datos / "datos_a.dbf", std::string(3000, 'a'));
        escribir(datos / "datos_r.dbf", std::string(900, 'r'));
        // A file inside the year folder gives the archives a nested name, 2026/datos_cc.dbf,
        // beside the flat ones.
        escribir(datos / "2026" / "datos_cc.dbf", std::string(1200, 'v'));
        for (const char* c : {"diaria", "copia"}) fs::create_directories(program() + c);
    }
    void TearDown() override
    {
        FijarSoportes({});
        // setMD was given a raw pointer to the object md_ owns, so the pointer is cleared before
        // the object is destroyed.
        platform::qt::setMD(nullptr);
        md_.reset();
        ShellTest::TearDown();
    }
    std::string copia() const { return program() + "copia/"; }
    // The restore form run by keys: Enter, then one key per box.
    QStringList restaurar(std::deque<Qt::Key> teclas)
    {
        // Cajas has to exist before Enter is pressed, because that key returns only when the run
        // and its boxes are over. The texts are copied out before the helper and the form are
        // destroyed.
        Tib_unzip form(state);
        form.show();
        Cajas cajas(std::move(teclas));
        QTest::keyClick(&form, Qt::Key_Return);
        return cajas.textos;
    }

    // Kept apart from state.DirDatos, so tests that load the settings into state can put the
    // fixture's folder back from here.
    fs::path datos;

private:
    std::unique_ptr<platform::qt::TMessageBox> md_;
};

TEST_F(password, anEmptyPasswordStartsNoBackupAndSaysHowToSetOne)
{
    escribir(program() + "Vendaro.INI", "[Seguridad]\r\nClaveCopias=\r\n");
    TPreferencias prefs(program(), kFicheroAjustes);
    CargarAjustesInicio(state, prefs, program());
    ASSERT_EQ(state.ClaveCopias, "");
    state.DirDatos = datos.string();
    {
        Tib_zip form(state);
        form.show();
        Cajas cajas;
        QTest::keyClick(&form, Qt::Key_Return);
        EXPECT_EQ(cajas.textos, QStringList{visto(TextoClaveCopiasVacia())});
        EXPECT_FALSE(form.isVisible());
    }
    // The message has to name both the section and the key, since that is what the user must write
    // in the settings file.
    EXPECT_TRUE(TextoClaveCopiasVacia().contains(QStringLiteral("[Seguridad]")));
    EXPECT_TRUE(TextoClaveCopiasVacia().contains(QStringLiteral("ClaveCopias")));
    EXPECT_TRUE(fs::is_empty(copia()));
    // The daily copy refuses through its return value, and its folder stays empty as well.
    EXPECT_FALSE(CopiaDiaria(state, program() + "diaria/2026-1-2.zip"));
    EXPECT_TRUE(fs::is_empty(program() + "diaria"));
}

TEST_F(password, aByteOrderMarkAtTheTopOfTheSettingsDoesNotHideThePassword)
{
    // The three bytes EF BB BF stand right before "[Seguridad]". A reader that took them as part
    // of the line would not recognise the section and would miss the password in it.
    escribir(program() + "Vendaro.INI", "\xEF\xBB\xBF[Seguridad]\r\nClaveCopias=qrs5555\r\n[TPV]\r\n");
    TPreferencias prefs(program(), kFicheroAjustes);
    CargarAjustesInicio(state, prefs, program());
    EXPECT_EQ(state.ClaveCopias, "qrs5555");
    state.DirDatos = datos.string();
    ASSERT_TRUE(CopiaDiaria(state, program() + "diaria/2026-1-2.zip"));
    const std::string archivo = program() + "diaria/2026-1-2.zip";
    EXPECT_TRUE(abreCon(archivo, "qrs5555", "datos_a.dbf", leer(datos / "datos_a.dbf")));
    // The password that applies when the settings give none must fail, which proves the one in the
    // file was really used.
    EXPECT_FALSE(abreCon(archivo, "vnd2026", "datos_a.dbf", leer(datos / "datos_a.dbf")));
}

TEST_F(password, anArchiveOfAnEarlierPasswordIsRestoredWithThePasswordTypedForIt)
{
    // An archive keeps the password state held when it was made. Changing ClaveCopias afterwards
    // is what makes it an archive of an earlier password.
    state.ClaveCopias = "old1234";
    ASSERT_EQ(HacerCopia(state, copia(), false, {}), platform::qt::ZipResultado::Ok);
    EXPECT_TRUE(abreCon(copia() + "COPIA.ZIP", "old1234", "2026/datos_cc.dbf", leer(datos / "2026/datos_cc.dbf")));
    const auto antes = contenido(datos);
    state.ClaveCopias = "new5678";
    escribir(datos / "datos_a.dbf", "cambiado");
    fs::remove_all(datos / "2026");
    const std::string ini = leer(program() + "Vendaro.INI");

    // Two helpers share the run: TeclearClave fills the password box and Cajas answers the message
    // boxes. The first Y accepts the restore, the second agrees to type a password after the
    // stored one fails, and the third text is the closing message.
    TeclearClave teclear({"old1234"});
    const QStringList cajas = restaurar({Qt::Key_Y, Qt::Key_Y});
    EXPECT_EQ(cajas, (QStringList{visto(Tib_unzip::PreguntaText()), visto(TextoClaveCopiasErronea()),
                                  QStringLiteral("Proceso de Restauración Finalizado.")}));
    EXPECT_EQ(teclear.vistas, 1);
    EXPECT_TRUE(teclear.enmascarada);
    EXPECT_TRUE(contenido(datos) == antes);
    // The typed password is not kept: the settings still hold theirs, and no file holds it.
    EXPECT_EQ(state.ClaveCopias, "new5678");
    EXPECT_EQ(leer(program() + "Vendaro.INI"), ini);
}

TEST_F(password, aWrongTypedPasswordAsksAgainAndGivingUpChangesNothing)
{
    state.ClaveCopias = "old1234";
    ASSERT_EQ(HacerCopia(state, copia(), false, {}), platform::qt::ZipResultado::Ok);
    state.ClaveCopias = "new5678";
    escribir(datos / "datos_a.dbf", "cambiado");
    // Taken after the file was spoiled, so equality later means that not even a part of the
    // archive was restored.
    const auto antes = contenido(datos);

    {
        // The stored password fails, Y asks for another, zzz0000 fails too and N gives up: four
        // texts and one password box. The block ends this helper before the next one starts, so
        // two timers never compete for a box.
        TeclearClave teclear({"zzz0000"});
        const QStringList cajas = restaurar({Qt::Key_Y, Qt::Key_Y, Qt::Key_N});
        EXPECT_EQ(cajas, (QStringList{visto(Tib_unzip::PreguntaText()), visto(TextoClaveCopiasErronea()),
                                      visto(TextoClaveCopiasErronea()),
                                      QStringLiteral("Se han detectado errores en el Proceso de Restauración.")}));
        EXPECT_EQ(teclear.vistas, 1);
        EXPECT_TRUE(contenido(datos) == antes);
    }
    // Esc in the password box is giving up too.
    TeclearClave nada({});
    const QStringList otra = restaurar({Qt::Key_Y, Qt::Key_Y});
    // value(2) gives an empty string when fewer boxes appeared, so the comparison fails instead of
    // reading past the end.
    EXPECT_EQ(otra.value(2), QStringLiteral("Se han detectado errores en el Proceso de Restauración."));
    EXPECT_EQ(nada.vistas, 1);
    EXPECT_TRUE(contenido(datos) == antes);
}

TEST_F(password, aDailyCopyOfAnEarlierPasswordIsRestoredWithThePasswordTypedForIt)
{
    state.ClaveCopias = "old1234";
    ASSERT_TRUE(CopiaDiaria(state, program() + "diaria/2026-3-5.zip"));
    const auto antes = contenido(datos);
    state.ClaveCopias = "new5678";
    escribir(datos / "control.dbf", "cambiado");

    TF_RCOPIA form(state);
    form.show();
    auto* lista = form.findChild<QListWidget*>(QStringLiteral("FileListBox1"));
    ASSERT_NE(lista, nullptr);
    lista->setFocus();
    lista->item(0)->setSelected(true);
    TeclearClave teclear({"old1234"});
    Cajas cajas({Qt::Key_Y, Qt::Key_Y});
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_EQ(cajas.textos, (QStringList{visto(TF_RCOPIA::PreguntaText()), visto(TextoClaveCopiasErronea()),
                                         visto(QStringLiteral("Copia Restaurada :\rAcabamos de restaurar los datos a "
                                                              "partir de la fecha seleccionada."))}));
    EXPECT_TRUE(contenido(datos) == antes);
}

// ---- crafted archives at the restore form ----

class crafted : public password {};

TEST_F(crafted, badNamesOrALyingSizeGiveTheRestoresMessageAndChangeNothing)
{
    // Grows by the 8 bytes of "carpeta/" until it holds 5,000, which is 625 repeats. Each part
    // stays short, so only the length of the whole path is out of range.
    std::string partes;
    while (partes.size() < 5000) partes += "carpeta/";
    // Each case sets the bad entry beside a control.dbf holding "malo", so a restore that wrote
    // the good entries before noticing the bad one would change the data. The order of entries
    // matters: a file before the folder of the same name and the folder before the file are
    // separate cases. In the first, 252 letters and ".dbf" make 256 bytes, one over the usual
    // limit of 255.
    const struct {
        const char* que;
        std::vector<std::pair<std::string, std::string>> entradas;
    } casos[] = {
        {"a name part of 256 bytes", {{"control.dbf", "malo"}, {std::string(252, 'n') + ".dbf", "x"}}},
        {"a name of 5,000 bytes", {{"control.dbf", "malo"}, {std::string(5000, 'n'), "x"}}},
        {"a path of 5,000 bytes", {{"control.dbf", "malo"}, {partes + "a.dbf", "x"}}},
        {"a name twice", {{"control.dbf", "malo"}, {"datos_a.dbf", "uno"}, {"DATOS_A.DBF", "dos"}}},
        {"a file that is also a folder", {{"control.dbf", "malo"}, {"link", "fichero"}, {"link/datos_a.dbf", "x"}}},
        {"a folder that is also a file", {{"LINK/datos_a.dbf", "x"}, {"control.dbf", "malo"}, {"link", "fichero"}}},
        {"a file where the year folder stands", {{"control.dbf", "malo"}, {"2026", "fichero"}}},
        {"a folder where a table stands", {{"control.dbf", "malo"}, {"datos_a.dbf/x.dbf", "x"}}},
        {"a lying size", {{"control.dbf", "malo"}, {"datos_a.dbf", std::string(4 << 20, '\0')}}},
    };
    state.ClaveCopias = "";  // the crafted archives carry no password, so none is asked for
    for (const auto& c : casos) {
        std::string script = "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n";
        // The third element is filled in later with the script. With -c, sys.argv[1] is the
        // archive, so entry 0 takes arguments 2 and 3, and entry 1 takes 4 and 5.
        std::vector<std::string> args = {"/usr/bin/python3", "-c", "", copia() + "COPIA.ZIP"};
        for (std::size_t i = 0; i < c.entradas.size(); ++i) {
            script += "z.writestr(zipfile.ZipInfo(sys.argv[" + std::to_string(2 + 2 * i) + "]), sys.argv[" +
                      std::to_string(3 + 2 * i) + "].encode('latin-1'), zipfile.ZIP_DEFLATED)\n";
            args.push_back(c.entradas[i].first);
            // A program argument cannot hold a zero byte, so such contents are passed as empty
            // text. Only the lying size has them, and its own script makes them itself.
            args.push_back(c.entradas[i].second.find('\0') == std::string::npos ? c.entradas[i].second : "");
        }
        script += "z.close()\n";
        // Picked by its label, which must match the table's text. The script puts datos_a.dbf
        // first, so its local header starts the file with the size at byte 22, and the first
        // central entry found is its own, with the size at byte 24.
        if (std::string(c.que) == "a lying size") {
            // 4 MB of zeros stored as 1,000 bytes in both headers.
            script =
                "import sys, zipfile, struct\n"
                "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                "z.writestr('datos_a.dbf', b'\\0' * (4 << 20))\n"
                "z.writestr('control.dbf', b'malo')\n"
                "z.close()\n"
                "b = bytearray(open(sys.argv[1], 'rb').read())\n"
                "struct.pack_into('<I', b, 22, 1000)\n"
                "c = b.find(b'PK\\x01\\x02')\n"
                "struct.pack_into('<I', b, c + 24, 1000)\n"
                "open(sys.argv[1], 'wb').write(b)\n";
            // Keeps the interpreter, -c, the script and the archive, and drops the names and
            // contents this script does not read.
            args.resize(4);
        }
        args[2] = script;
        ASSERT_EQ(runProgram(args).exitCode, 0) << c.que;
        // Taken anew for each case, so a failure is reported under the case that caused it.
        const auto antes = contenido(datos);
        const QStringList cajas = restaurar({Qt::Key_Y});
        EXPECT_EQ(cajas, (QStringList{visto(Tib_unzip::PreguntaText()),
                                      QStringLiteral("Se han detectado errores en el Proceso de Restauración.")}))
            << c.que;
        EXPECT_TRUE(contenido(datos) == antes) << c.que;
        // Nothing begun either: no swap's journal, no folder made, nothing set aside.
        std::vector<std::string> carpetas;
        for (const auto& e : fs::recursive_directory_iterator(datos))
            if (e.is_directory()) carpetas.push_back(fs::relative(e.path(), datos).generic_string());
        EXPECT_EQ(carpetas, std::vector<std::string>{"2026"}) << c.que;
        fs::remove(copia() + "COPIA.ZIP");
    }
}
