// The start-up on a built main window, in a temporary application folder: the folders of a
// first start, the day's copy, the splash, the command line, and a step that fails.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "cajas.h"
#include "shell/argumento.h"
#include "shell/carpetasinicio.h"
#include "shell/espera.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "shell/startup.h"

using namespace shell;
using shelltest::Cajas;

namespace {

// The fixed clock for the starts. It is a Tuesday in March, so the expected folders, copy name,
// month and date text can be written out: Datos/2024, 2024-3-12 and "martes, 12 de marzo de 2024".
const QDateTime kHoy(QDate(2024, 3, 12), QTime(10, 20, 30));

// The services the start-up calls, counted; the day's copy writes its file.
struct Servicios {
    int ordenar = 0;
    QStringList copias;
    Servicios()
    {
        // Registrations are shared by the whole process, so anything left over is cleared before
        // this object adds its own.
        ClearForms();
        // Both callbacks capture this object, so it has to be declared before the start that calls
        // them and live longer than it.
        RegisterForm(kSeccionOrdenar, kBotonOrdenar, [this] { ++ordenar; });
        RegisterCopiaDiaria([this](const std::string& archivo) {
            copias << QString::fromStdString(archivo);
            // A real file must appear, because a later start on the same day looks for it to
            // decide whether the copy is already made.
            QFile f(QString::fromStdString(archivo));
            // Inside the callback a failed QVERIFY marks the test as failed but returns from the
            // callback alone; the start goes on.
            QVERIFY(f.open(QIODevice::WriteOnly));
        });
    }
    // Clearing here keeps the registry from calling into an object that is gone.
    ~Servicios() { ClearForms(); }
};

// Runs a complete start in its constructor and keeps the window for inspection. A second object on
// the same folder acts as the next start of the program.
struct Arranca {
    QString carpeta;
    TfMenu w;
    bool ok = false;
    // Stays at -1 if the start never asks for a wait, which cannot be mistaken for a real length.
    int esperaFlash = -1;
    bool flashVisible = false;
    Arranca(const QString& dir, QDateTime hoy = kHoy, std::vector<std::string> args = {}) : carpeta(dir + "/")
    {
        // The hook is called when the start waits, the one moment the splash should be on the
        // screen, so its visibility is noted here and not after the start.
        SetEsperaHook([this](int ms) {
            esperaFlash = ms;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->objectName() == QLatin1String("Flash") && t->isVisible()) flashVisible = true;
        });
        Arranque a;
        a.carpeta = carpeta.toStdString();
        a.argumentos = std::move(args);
        // The time is captured by value, so every reading of the clock during the start gives the
        // same moment.
        a.reloj = [hoy] { return hoy; };
        ok = IniciarMenu(w, a);
        // The hook captures this object and is global, so it is removed as soon as the start is
        // over.
        SetEsperaHook(nullptr);
    }
    // QDir::exists is true for folders alone, so a plain file of that name does not count.
    bool existe(const QString& rel) const { return QDir(carpeta + rel).exists(); }
    // Asks isHidden and not isVisible: the main window has not been shown yet, and a child of an
    // unshown window is not visible even when nothing has hidden it.
    bool visible(const char* nombre) const { return !w.findChild<QWidget*>(QLatin1String(nombre))->isHidden(); }
    QString texto(const char* nombre) const { return w.findChild<QLabel*>(QLatin1String(nombre))->text(); }
};

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { startProgram(*qApp); }

    // The rows state the rules: one argument exactly, blanks round it ignored, case respected. "3"
    // and "5" choose a variant, while "0", "6" and "33" fall back to 0, and two arguments are
    // treated as none.
    void commandLineArgument_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("variante");
        QTest::addColumn<bool>("foco");
        QTest::addColumn<bool>("extra");
        QTest::newRow("none") << QStringList{} << 0 << true << false;
        QTest::newRow("N") << QStringList{"N"} << 0 << false << false;
        QTest::newRow("lower-case n") << QStringList{"n"} << 0 << true << false;
        QTest::newRow("3") << QStringList{"3"} << 3 << true << false;
        QTest::newRow("3 with blanks") << QStringList{"  3 "} << 3 << true << false;
        QTest::newRow("5") << QStringList{"5"} << 5 << true << false;
        QTest::newRow("0") << QStringList{"0"} << 0 << true << false;
        QTest::newRow("6") << QStringList{"6"} << 0 << true << false;
        QTest::newRow("33") << QStringList{"33"} << 0 << true << false;
        QTest::newRow("hidden word") << QStringList{"zdr"} << 0 << true << true;
        QTest::newRow("hidden word with blanks") << QStringList{" zdr "} << 0 << true << true;
        QTest::newRow("hidden word upper-case") << QStringList{"ZDR"} << 0 << true << false;
        QTest::newRow("two arguments") << QStringList{"3", "N"} << 0 << true << false;
        QTest::newRow("two arguments, hidden word") << QStringList{"zdr", "zdr"} << 0 << true << false;
    }
    void commandLineArgument()
    {
        QFETCH(QStringList, args);
        QFETCH(int, variante);
        QFETCH(bool, foco);
        QFETCH(bool, extra);
        std::vector<std::string> v;
        for (const QString& a : args) v.push_back(a.toStdString());
        const ArgumentoTerminal a = LeerArgumento(v);
        QCOMPARE(a.VarianteTerminal, variante);
        QCOMPARE(a.FocoInsertar, foco);
        QCOMPARE(a.BotonesAltaExtra, extra);
        // The same reaches the main window through the start-up.
        QTemporaryDir dir;
        // The counters and the message boxes' catcher come before the start, which may already
        // call a service or show the new year's notice.
        Servicios s;
        Cajas cajas;
        Arranca arr(dir.path(), kHoy, v);
        QVERIFY(arr.ok);
        QCOMPARE(arr.w.VarianteTerminal, variante);
        QCOMPARE(arr.w.FocoInsertar, foco);
        QCOMPARE(arr.w.BotonesAltaExtra, extra);
    }

    void firstStartCreatesTheFoldersAndSortsWithoutACopy()
    {
        QTemporaryDir dir;
        Servicios s;
        Cajas cajas;
        Arranca arr(dir.path());
        QVERIFY(arr.ok);
        for (const char* f : {"Datos", "Datos/2024", "diaria", "copia", "traspasos"}) QVERIFY2(arr.existe(f), f);
        QVERIFY(!arr.existe("Datos/2024/01"));  // quarters only when asked
        // Comparing the whole list also proves that there was a single box. The notice's text
        // separates lines with a carriage return, which the box shows as a line feed.
        QCOMPARE(cajas.textos, QStringList{QString::fromStdString(AvisoNuevoAnoText()).replace('\r', '\n')});
        QCOMPARE(s.ordenar, 1);
        QVERIFY(s.copias.isEmpty());
        // The copy indicators exclude one another: CP_SI for a copy made, CP_NO for none, CP_RED
        // for a network desktop. A first start has nothing to copy yet, hence CP_NO.
        QVERIFY(arr.visible("CP_NO"));
        QVERIFY(!arr.visible("CP_SI"));
        QVERIFY(!arr.visible("CP_RED"));
        // The rest of the sequence ran: timers, section, work date, panels.
        QVERIFY(arr.w.Timer1()->isActive());
        QVERIFY(arr.w.Timer2()->isActive());
        QCOMPARE(arr.w.Timer1()->interval(), 5000);
        QCOMPARE(arr.w.Timer2()->interval(), 30000);
        QCOMPARE(arr.w.Seccion, 1);
        QCOMPARE(arr.w.AnoTrabajo, 2024);
        QCOMPARE(arr.w.MesTrabajo, 3);
        int y, m, d, h, n, sec, ms;
        // The work date is a platform date value, so it is split into parts and rebuilt for the
        // comparison. Milliseconds are left out of it.
        platform::decodeDate(arr.w.FechaTrabajo, y, m, d);
        platform::decodeTime(arr.w.FechaTrabajo, h, n, sec, ms);
        QCOMPARE(QDateTime(QDate(y, m, d), QTime(h, n, sec)), kHoy);
        QCOMPARE(arr.texto("statusp_1"), QStringLiteral("martes, 12 de marzo de 2024"));
        // The panel shows the operator's two digits, a hyphen and option position 1, so default
        // options give "00-S".
        QCOMPARE(arr.texto("statusp_0"), QStringLiteral("Operador Actual : ") +
                                             QString::fromStdString(arr.w.OpcionesGenerales.OperadorActual()) +
                                             QLatin1Char('-') + QLatin1Char(arr.w.OpcionesGenerales.En(1)));
        QCOMPARE(arr.texto("statusp_4"), QStringLiteral("Seguridad : %1").arg(arr.w.NivelSeguridad));
        QVERIFY(
            arr.texto("lb_version").contains(QRegularExpression(QStringLiteral("^Versión : \\d+\\.\\d+\\.\\d+\\.\\d+$"))));
        QCOMPARE(arr.w.CarpetaPrograma, arr.carpeta.toStdString());
    }

    void splashShowsForItsWait()
    {
        QTemporaryDir dir;
        Servicios s;
        Cajas cajas;
        Arranca arr(dir.path());
        QCOMPARE(arr.esperaFlash, 5000);
        QVERIFY(arr.flashVisible);
        // The splash has to be gone once the start returns, not merely hidden, since top-level
        // widgets are listed whether visible or not.
        for (QWidget* t : QApplication::topLevelWidgets()) QVERIFY(t->objectName() != QLatin1String("Flash"));
    }

    void laterStartMakesTheDaysCopyOnce()
    {
        QTemporaryDir dir;
        Servicios s;
        Cajas cajas;
        {
            // This start creates the folders and so makes no copy. The inner block destroys its
            // window before the next start.
            Arranca primera(dir.path());
        }
        QVERIFY(s.copias.isEmpty());
        Arranca segunda(dir.path());
        // The copy is named after the date without leading zeros, so March is "3" and not "03".
        QCOMPARE(s.copias, QStringList{dir.path() + QStringLiteral("/diaria/2024-3-12.zip")});
        QVERIFY(segunda.visible("CP_SI"));
        QVERIFY(!segunda.visible("CP_NO"));
        Arranca tercera(dir.path());
        QCOMPARE(s.copias.size(), 1);  // the file is there
        QVERIFY(tercera.visible("CP_SI"));
        QCOMPARE(s.ordenar, 1);       // only the start that created the data folder sorts
        QCOMPARE(cajas.vistas(), 1);  // and only it warned
        // The copy found under another case of its name counts as made.
        Arranca otroDia(dir.path(), QDateTime(QDate(2024, 3, 13), QTime(9, 0)));
        // The next day has no file of its own yet, so a second copy is made in the same folder.
        QCOMPARE(s.copias.size(), 2);
        QVERIFY(QFile::rename(dir.path() + "/diaria/2024-3-13.zip", dir.path() + "/diaria/2024-3-13.ZIP"));
        Arranca otraVez(dir.path(), QDateTime(QDate(2024, 3, 13), QTime(9, 5)));
        QCOMPARE(s.copias.size(), 2);
    }

    void newYearWarnsAndMakesNoCopyInThatStart()
    {
        QTemporaryDir dir;
        Servicios s;
        Cajas cajas;
        {
            Arranca primera(dir.path());
        }
        Arranca nuevo(dir.path(), QDateTime(QDate(2025, 1, 2), QTime(8, 0)));
        QVERIFY(nuevo.existe("Datos/2025"));
        // The count covers both starts: one notice for 2024 and one for 2025. The data folder
        // already existed, so sorting stays at one.
        QCOMPARE(cajas.vistas(), 2);
        QVERIFY(s.copias.isEmpty());
        QVERIFY(nuevo.visible("CP_NO"));
        QCOMPARE(s.ordenar, 1);
        // An hour later the year's folder is there, so this start is an ordinary one and makes the
        // day's copy.
        Arranca luego(dir.path(), QDateTime(QDate(2025, 1, 2), QTime(9, 0)));
        QCOMPARE(s.copias.size(), 1);
    }

    void quarterFolderWhenTheOptionAsks()
    {
        QTemporaryDir dir;
        Servicios s;
        Cajas cajas;
        TMenuState st;
        st.DirAplicacion = dir.path().toStdString() + "/";
        st.DirDatos = st.DirAplicacion + "Datos";
        st.AnoTrabajo = 2024;
        st.MesTrabajo = 8;
        // Position 11 is 'S' here and 'N' in the default; it asks for quarter folders.
        st.OpcionesGenerales = TOpciones("SSRN NNNNNSSPNNNNSSSS00SS0----");
        const ResultadoCarpetas r = PrepararCarpetas(st, "2024-8-1", true);
        QVERIFY(r.datosNuevos && r.anoNuevo && !r.copiaDelDia && !r.red);
        // August is month 8 and falls in the third quarter, so the folder is "03". The next check
        // shows that the other quarters are not created in advance.
        QVERIFY(QDir(dir.path() + "/Datos/2024/03").exists());
        QCOMPARE(QDir(dir.path() + "/Datos/2024").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"03"});
    }

    void networkDesktopCreatesNothing()
    {
        QTemporaryDir dir;
        Servicios s;
        Cajas cajas;
        TMenuState st;
        st.DirAplicacion = dir.path().toStdString() + "/";
        st.DirDatos = st.DirAplicacion + "Datos";
        // A network folder that is not empty is what makes this a network desktop. The function
        // then leaves before it creates, copies or warns.
        st.DirRed = "/srv/tienda/";
        st.AnoTrabajo = 2024;
        st.MesTrabajo = 3;
        const ResultadoCarpetas r = PrepararCarpetas(st, "2024-3-12", true);
        QVERIFY(r.red && !r.datosNuevos && !r.copiaDelDia);
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY(s.copias.isEmpty());
        QCOMPARE(cajas.vistas(), 0);
        TfMenu w;
        // With the network flag set, both copy buttons are hidden, whatever the second argument
        // says about the day's copy.
        w.MostrarCopias(r.red, r.copiaDelDia);
        QVERIFY(w.findChild<QToolButton*>(QStringLiteral("CP_SI"))->isHidden());
        QVERIFY(w.findChild<QToolButton*>(QStringLiteral("CP_NO"))->isHidden());
    }

    void existingFoldersAreFoundWhateverTheirCase()
    {
        QTemporaryDir dir;
        Servicios s;
        Cajas cajas;
        for (const char* f : {"DATOS/2024", "Diaria", "COPIA", "Traspasos"}) QVERIFY(QDir(dir.path()).mkpath(f));
        Arranca arr(dir.path());
        QVERIFY(arr.ok);
        // Exactly four entries means that no second folder, such as "Datos" beside "DATOS", was
        // created on a disk that respects case.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{"COPIA", "DATOS", "Diaria", "Traspasos"}));
        // The path uses the folder's spelling as found, "Diaria". The year folder was there as
        // well, so this first start already copies and neither sorts nor warns.
        QCOMPARE(s.copias, QStringList{dir.path() + QStringLiteral("/Diaria/2024-3-12.zip")});
        QCOMPARE(s.ordenar, 0);
        QCOMPARE(cajas.vistas(), 0);
    }

    void alertSoundIsTakenFromTheProgramsFolder()
    {
        QTemporaryDir dir;
        Servicios s;
        Cajas cajas;
        {
            Arranca sin(dir.path());
            QCOMPARE(sin.w.SonidoAviso, std::string());
        }
        // An empty file is enough, since the start looks for its presence and does not play it.
        QFile wav(dir.path() + "/vendaro.wav");
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.close();
        Arranca con(dir.path());
        QCOMPARE(QString::fromStdString(con.w.SonidoAviso), QFileInfo(wav).absoluteFilePath());
    }

    // A step that fails shows its error and the start ends there: no year record, no timers.
    void aFailedStepShowsItsErrorAndStops()
    {
        QTemporaryDir dir;
        Servicios s;
        Cajas cajas;
        QFile estorbo(dir.path() + "/Datos");  // a file where the data folder must go
        QVERIFY(estorbo.open(QIODevice::WriteOnly));
        estorbo.close();
        Arranca arr(dir.path());
        QVERIFY(!arr.ok);
        QCOMPARE(cajas.vistas(), 1);
        // The one box must name the folder that could not be made, so that the user can find the
        // obstacle.
        QVERIFY(cajas.textos[0].contains(QStringLiteral("Datos")));
        QVERIFY(!arr.w.Timer1()->isActive());
        QVERIFY(!arr.w.Timer2()->isActive());
        QCOMPARE(s.ordenar, 0);
        QVERIFY(!arr.w.isVisible());
    }

    // The screen's own mode is never changed: the window fills a screen of 800 x 600; on any
    // other screen the setting makes it an 800 x 600 area in the screen's middle.
    void screenSizeDecidesFullScreen()
    {
        QTemporaryDir dir;
        Servicios s;
        Cajas cajas;
        Arranca arr(dir.path());
        const QSize pantalla = QGuiApplication::primaryScreen()->size();
        QCOMPARE(QSize(arr.w.AnchoInicial, arr.w.AltoInicial), pantalla);
        QCOMPARE(arr.w.PantallaCompleta, pantalla == QSize(800, 600) || arr.w.Pantalla800x600 == "S");
        // The flag is forced on so that the area is tested on any screen, whatever the start
        // decided from the size and the setting.
        arr.w.PantallaCompleta = true;
        arr.w.Mostrar();
        if (pantalla == QSize(800, 600)) {
            QVERIFY(arr.w.isFullScreen());
        } else {
            QVERIFY(!arr.w.isFullScreen());
            QCOMPARE(arr.w.geometry().size(), QSize(800, 600));
            // The middle is taken from the available geometry, which leaves out panels and task
            // bars, and not from the full screen rectangle.
            QCOMPARE(arr.w.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
        }
        QCOMPARE(QGuiApplication::primaryScreen()->size(), pantalla);
        arr.w.hide();
        arr.w.PantallaCompleta = false;
        arr.w.Mostrar();
        QVERIFY(!arr.w.isFullScreen());
        arr.w.hide();
    }

    void endOfTheStartTheWindowIsNotShownYet()
    {
        QTemporaryDir dir;
        Servicios s;
        Cajas cajas;
        Arranca arr(dir.path());
        QVERIFY(arr.ok);
        QVERIFY(!arr.w.isVisible());  // the program entry shows it after the sequence
    }
};

// This supplies main with the QApplication that initTestCase hands to the program's set-up. The
// moc output is included below it because the class with Q_OBJECT is declared in a .cpp.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
