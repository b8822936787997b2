#include "shell/startup.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <memory>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/ucommon.h"
#include "engine/vfiles.h"
#include "engine/workarea.h"
#include "platform/core/codepage.h"
#include "platform/core/events.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/qt/appstyle.h"
#include "platform/qt/areatrabajo.h"
#include "platform/qt/dvmsg.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/operaciones.h"
#include "platform/qt/printers.h"
#include "platform/qt/systemmessagebox.h"
#include "platform/qt/traducciones.h"
#include "shell/ajustesini.h"
#include "shell/argumento.h"
#include "shell/ayudaenlinea.h"
#include "shell/ejercicio.h"
#include "shell/entertab.h"
#include "shell/espera.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "shell/login.h"
#include "shell/menusettings.h"
#include "shell/preferencias.h"
#include "shell/tflash.h"

namespace shell {

namespace {

std::unique_ptr<TPreferencias>& preferencias()
{
    static std::unique_ptr<TPreferencias> p;
    return p;
}

// The data module reads the main window's settings through this view from the start-up on.
std::unique_ptr<MenuSettingsView>& vistaAjustes()
{
    static std::unique_ptr<MenuSettingsView> v;
    return v;
}

void mostrarError(const std::string& texto)
{
    platform::qt::MD()->MessageDlg(QString::fromStdString(texto), platform::qt::mtError, platform::qt::mbOK);
}

void medirPantalla(TfMenu& m)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const QSize t = s ? s->size() : QSize();
    m.AnchoInicial = t.width();
    m.AltoInicial = t.height();
}

platform::DateTime aFecha(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime h = t.time();
    return {platform::encodeDate(d.year(), d.month(), d.day()).value +
            platform::encodeTime(h.hour(), h.minute(), h.second(), h.msec()).value};
}

// Steps before the splash: switches, screen, version, sound, argument, printers, the
// Enter key, the preferences and the terminal settings.
void prepararTerminal(TfMenu& m, const Arranque& a)
{
    engine::EngineExceptionsOff();
    medirPantalla(m);
    m.LeerVersion();
    m.CarpetaPrograma = a.carpeta;
    m.ParVisorReposo = 0;
    m.VarianteTerminal = 0;
    m.SonidoAviso.clear();
    const std::string sonido = platform::findExisting(a.carpeta + "vendaro.wav");
    if (platform::fileExists(sonido))
        m.SonidoAviso = QFileInfo(QString::fromStdString(sonido)).absoluteFilePath().toStdString();

    const ArgumentoTerminal arg = LeerArgumento(a.argumentos);
    m.VarianteTerminal = arg.VarianteTerminal;
    m.FocoInsertar = arg.FocoInsertar;
    m.BotonesAltaExtra = arg.BotonesAltaExtra;

    m.Impresoras = platform::qt::InstalledPrinters();
    InstalarEnterATab();
    preferencias() = std::make_unique<TPreferencias>(a.carpeta, "Vendaro.INI");
    Preferencias = preferencias().get();
    m.OpcionesGenerales = Preferencias->General;
    AyudaEnLinea(m.OpcionesGenerales);
    CargarAjustesInicio(m, *Preferencias, a.carpeta);

    // The screen's own mode is left alone: the window fills it at 800x600 when asked, and
    // on a screen of that very size.
    m.PantallaCompleta = m.Pantalla800x600 == "S" || (m.AnchoInicial == 800 && m.AltoInicial == 600);
    // On a larger screen every window from here on (the splash and the first start's forms
    // included) keeps to the 800x600 area the main window will fill.
    if (m.Pantalla800x600 == "S" && !(m.AnchoInicial == 800 && m.AltoInicial == 600))
        platform::qt::LimitarVentanas(platform::qt::AreaCentrada(QSize(800, 600)));
}

void splash(TfMenu& m, const Arranque& a, const QDateTime& ahora)
{
    TFlash flash;
    flash.show();
    flash.FormActivate(m, ahora.date());
    EsperaVisible(&flash, a.esperaFlashMs);
}

// Steps after the splash: the work year's record, the login, the status bar and timers.
bool abrirEjercicio(TfMenu& m, const QDateTime& ahora)
{
    CargarParametros(m);
    m.MostrarEmpresa();
    if (!Acceso(m)) return false;
    m.Timer1Timer();
    m.FechaTrabajo = aFecha(ahora);
    m.Seccion = 1;
    m.AnoTrabajo = ahora.date().year();
    m.MesTrabajo = ahora.date().month();
    m.EscribirFecha(m.FechaTrabajo);
    m.MostrarRed();
    m.EscribirOperador();
    RunVisorReposo();
    m.Timer1()->start();
    m.Timer2()->start();
    return true;
}

}  // namespace

void startProgram(QApplication& app)
{
    SetProgramNumberFormat();
    datamodel::CreateDataModule();  // the data module comes before the main window
    engine::EngineStartup();
    platform::qt::installQtSystemMessageBox();
    platform::qt::installQtProgressWindow();
    platform::setProcessMessagesHook([] { QCoreApplication::processEvents(); });
    platform::setWaitMessagesHook([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    platform::setBeepHook([](unsigned, int) { QApplication::beep(); });
    platform::setSystemSoundHook([](char) { QApplication::beep(); });
    platform::qt::MarcarOperaciones();
    instalarAvisoDeErrores();
    engine::SetFlushOnWrite();
    engine::SetIndexFlush();
    app.setApplicationName(QStringLiteral("VENDARO_LOCAL "));
    platform::qt::applyApplicationStyle(app);
    platform::qt::cargarTraduccionesQt(app);
}

void instalarAvisoDeErrores()
{
    platform::setExceptionReporter([](const std::string& message) { mostrarError(message); });
    // Its full-disk message lasts as long as the user's action that met the full disk.
    platform::qt::MarcarOperaciones();
}

bool IniciarMenu(TfMenu& menu, const Arranque& arranque)
{
    vistaAjustes() = std::make_unique<MenuSettingsView>(menu);
    SetMenuSettings(vistaAjustes().get());
    try {
        prepararTerminal(menu, arranque);
        const auto ahora = [&] { return arranque.reloj ? arranque.reloj() : QDateTime::currentDateTime(); };
        splash(menu, arranque, ahora());
        return abrirEjercicio(menu, ahora());
    } catch (const platform::EAbort&) {
        return false;
    } catch (const std::exception& e) {
        mostrarError(platform::ansiToUtf8(e.what()));  // raised in ANSI
        return false;
    }
}

void endProgram()
{
    SetMenuSettings(nullptr);  // the window is gone
    vistaAjustes().reset();
    Preferencias = nullptr;
    preferencias().reset();
    datamodel::FreeDataModule();  // its tables closed while the engine is still whole
    engine::ShutdownAreas();      // index semaphore logouts, memo and table files closed
    engine::VFilesShutdown();
}

}  // namespace shell
