// Every window of the program on an 800x600 screen under a window manager: each form the
// main window's registry opens and each window the registry lists as opened from inside a
// form is shown, taken by the manager, and judged: the window with its frame on the screen,
// no label, box, list, button or column too small for its text or its field's longest value,
// no control cut by its panel, every button on the screen (encaje.h). Tab controls are
// judged page by page. With VENDARO_CAPTURAS=<folder> a picture of the screen is written for
// each window and page. The program runs as it starts, on a new shop folder.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include "app/registro.h"
#include "platform/core/exceptions.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "shell/startup.h"
#include "tests/shell/encaje.h"
#include "tests/support/enescritorio.h"

namespace {

constexpr int kAncho = 800;
constexpr int kAlto = 600;
// The screen of the 800x600 option's run (the test named on the command line picks it).
constexpr int kAnchoGrande = 1024;
constexpr int kAltoGrande = 768;
constexpr const char* kPruebaGrande = "withThe800x600OptionEveryWindowKeepsToAnArea";

class Vigia : public QObject {
public:
    // `pantalla`: where every window must stand (the screen, or the 800x600 area).
    Vigia(testsupport::EscritorioX& x, const QRect& pantalla) : x_(x), pantalla_(pantalla)
    {
        const QByteArray carpeta = qgetenv("VENDARO_CAPTURAS");
        if (!carpeta.isEmpty()) {
            capturas_ = QString::fromLocal8Bit(carpeta);
            QDir().mkpath(capturas_);
        }
        qApp->installEventFilter(this);
    }
    ~Vigia() override { qApp->removeEventFilter(this); }

    // Judges `w` now; hides it afterwards unless `dejar` (the main window stays).
    void Revisar(QWidget* w, bool dejar = false)
    {
        const QString clase = QString::fromLatin1(w->metaObject()->className());
        const QString clave = clase + QStringLiteral(" \"") + w->windowTitle() + QLatin1Char('"');
        if (vistas_.insert(clave).second) juzgar(w, clase, clave);
        if (!dejar && w->isVisible()) w->hide();  // a dialog's exec() ends with it
    }

    QStringList fallos, vistas;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isWindow() || w == fMenuVentana) return false;
        const Qt::WindowType tipo = w->windowType();
        if (tipo == Qt::Popup || tipo == Qt::ToolTip || tipo == Qt::Desktop) return false;
        // A modal window is judged and hidden from inside its own event loop, one level
        // above the one showing it, and when no window it opened is on top of it; hidden
        // before its loop runs, its exec() would wait for ever.
        const int nivel = w->isModal() ? QThread::currentThread()->loopLevel() + 1 : 0;
        enCuanto(QPointer<QWidget>(w), nivel);
        return false;
    }

    void enCuanto(QPointer<QWidget> p, int nivel)
    {
        QTimer::singleShot(0, this, [this, p, nivel] {
            if (!p || !p->isVisible()) return;
            const QWidget* modal = QApplication::activeModalWidget();
            if (QThread::currentThread()->loopLevel() < nivel || (modal && modal != p)) {
                enCuanto(p, nivel);
                return;
            }
            Revisar(p);
        });
    }

public:
    QWidget* fMenuVentana = nullptr;
    QRect marcoMenu;  // the main window with its frame, once judged

private:
    void juzgar(QWidget* w, const QString& clase, const QString& clave)
    {
        // A passing window (a progress window that finished) is judged when it stays.
        const auto sePaso = [&] {
            if (w->isVisible()) return false;
            vistas_.erase(clave);
            return true;
        };
        QCoreApplication::processEvents();
        if (sePaso()) return;
        testsupport::EscritorioX::Marco m;
        try {
            m = x_.Gestionada(static_cast<std::uint32_t>(w->winId()));
        } catch (const std::exception& e) {
            anotar(clase, clave, {QString::fromUtf8(e.what())});
            return;
        }
        if (!QTest::qWaitForWindowExposed(w)) {
            if (sePaso()) return;
            anotar(clase, clave, {QStringLiteral("never shown on the screen")});
            return;
        }
        const QRect& pantalla = pantalla_;
        const QRect marco(m.x, m.y, m.ancho, m.alto);
        if (w == fMenuVentana) marcoMenu = marco;
        const QRect cliente(m.clienteX, m.clienteY, w->width(), w->height());
        QStringList f;
        // Every page of every tab control, one control at a time.
        QList<QTabWidget*> pestanas;
        for (QTabWidget* t : w->findChildren<QTabWidget*>())
            if (t->isVisible()) pestanas << t;
        auto mirar = [&](const QString& pagina) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            for (const QString& r : shelltest::Recortes(w, cliente, marco, pantalla))
                f << (pagina.isEmpty() ? r : pagina + QStringLiteral(": ") + r);
            capturar(clase, pagina);
        };
        if (pestanas.isEmpty()) mirar({});
        for (QTabWidget* t : pestanas) {
            const int antes = t->currentIndex();
            for (int i = 0; i < t->count(); ++i) {
                t->setCurrentIndex(i);
                mirar(QStringLiteral("page \"%1\"").arg(t->tabText(i)));
            }
            t->setCurrentIndex(antes);
        }
        f.removeDuplicates();
        anotar(clase, clave, f);
    }

    void anotar(const QString& clase, const QString& clave, const QStringList& f)
    {
        vistas << clave;
        for (const QString& r : f) fallos << clave + QStringLiteral(": ") + r;
    }

    void capturar(const QString& clase, const QString& pagina)
    {
        if (capturas_.isEmpty()) return;
        QString n = QStringLiteral("%1-%2").arg(++capturadas_, 3, 10, QLatin1Char('0')).arg(clase);
        if (!pagina.isEmpty()) n += QLatin1Char('-') + pagina;
        n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("_"));
        QGuiApplication::primaryScreen()->grabWindow(0).save(capturas_ + QLatin1Char('/') + n + QStringLiteral(".png"));
    }

    testsupport::EscritorioX& x_;
    QRect pantalla_;
    QString capturas_;
    int capturadas_ = 0;
    std::set<QString> vistas_;
};

}  // namespace

class FitTest : public QObject {
    Q_OBJECT
public:
    explicit FitTest(testsupport::EscritorioX& x) : x_(x) {}

private slots:
    void everyWindowFitsAn800x600Screen() { recorrer(QRect(0, 0, kAncho, kAlto), false); }

    // "Activar resolución 800*600" on a larger screen: the main window is the 800x600 area
    // in its middle and every window keeps to that area.
    void withThe800x600OptionEveryWindowKeepsToAnArea()
    {
        QRect area(0, 0, 800, 600);
        area.moveCenter(QRect(0, 0, kAnchoGrande, kAltoGrande).center());
        recorrer(area, true);
    }

private:
    void recorrer(const QRect& pantalla, bool opcion800)
    {
        QTemporaryDir tienda;
        QVERIFY(tienda.isValid());
        if (opcion800) {
            QFile ini(tienda.filePath(QStringLiteral("Vendaro.INI")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[Pantalla]\r\n800_600=S\r\n");
        }
        Vigia vigia(x_, pantalla);
        app::RegisterAll();
        {
            shell::TfMenu menu;
            vigia.fMenuVentana = &menu;
            shell::fMenu = &menu;
            shell::Arranque a;
            a.carpeta = tienda.path().toStdString() + "/";
            a.esperaFlashMs = 0;
            // A new shop: its first start's notices and sort form are windows too.
            QVERIFY(shell::IniciarMenu(menu, a));
            menu.Mostrar();
            vigia.Revisar(&menu, true);
            if (opcion800) QCOMPARE(vigia.marcoMenu, pantalla);
            for (const auto& [seccion, boton] : shell::RegisteredForms()) {
                platform::guarded([s = seccion, b = boton] { shell::OpenForm(s, b, "formulario"); });
                QCoreApplication::processEvents();
            }
            for (const auto& [nombre, crear] : shell::RegisteredVentanas()) {
                std::unique_ptr<QWidget> w;
                platform::guarded([&w, &menu, f = crear] { w = f(&menu); });
                if (!w) {
                    vigia.fallos << QString::fromStdString(nombre) + QStringLiteral(": not made");
                    continue;
                }
                if (auto* d = qobject_cast<QDialog*>(w.get())) {
                    d->exec();
                } else {
                    w->show();
                    while (w->isVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                }
            }
            shell::fMenu = nullptr;
        }
        shell::ClearForms();
        std::fprintf(stderr, "%lld windows judged:\n  %s\n", static_cast<long long>(vigia.vistas.size()),
                     qPrintable(vigia.vistas.join(QStringLiteral("\n  "))));
        if (!vigia.fallos.isEmpty())
            std::fprintf(stderr, "windows that do not fit:\n  %s\n", qPrintable(vigia.fallos.join(QStringLiteral("\n  "))));
        QVERIFY2(vigia.fallos.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(vigia.fallos.size())));
    }

    testsupport::EscritorioX& x_;
};

int main(int argc, char** argv)
{
    bool grande = false;
    for (int i = 1; i < argc; ++i) grande = grande || std::strcmp(argv[i], kPruebaGrande) == 0;
    return testsupport::EnEscritorio(grande ? kAnchoGrande : kAncho, grande ? kAltoGrande : kAlto,
                                     [&](testsupport::EscritorioX& x) {
                                         QApplication app(argc, argv);
                                         shell::startProgram(app);
                                         FitTest prueba(x);
                                         const int resultado = QTest::qExec(&prueba, argc, argv);
                                         shell::endProgram();
                                         return resultado;
                                     });
}

#include "fit_test.moc"
