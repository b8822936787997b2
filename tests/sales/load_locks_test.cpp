// A till whose line meets another desktop's lock on the article: the other desktop (a
// process of its own holding the article's record lock) lets go after a second, and the
// line is written once it can be, or holds on past the wait, and the screen shows the
// engine's notice and writes nothing. While it waits the screen keeps painting, and keys
// typed meanwhile wait in the window system's queue until the write is over.
#include <QWindow>
#include <chrono>

#include "engine/reclocks.h"
#include "platform/core/events.h"
#include "tests/sales/carga.h"
#include "tests/sales/surtido.h"
#include "tests/support/escalatiempo.h"

// Qt's own entry for input from the window system: a key given to it is queued as a
// keyboard's key is, and delivered when the application next takes user input. The
// offscreen platform has no keyboard, so this is how a key is typed during a wait.
class QWindowSystemInterface {
public:
    class AsynchronousDelivery;
    template <typename Delivery> static bool handleKeyEvent(QWindow* window, QEvent::Type t, int k,
                                                            Qt::KeyboardModifiers mods, const QString& text = QString(),
                                                            bool autorep = false, ushort count = 1);
};

using namespace salestest;

namespace {

void Escribir(QWindow* w, Qt::Key tecla, const QString& texto)
{
    for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(w, t, tecla, Qt::NoModifier,
                                                                                             texto);
}

// What the screen got while a write waited: paints and keys.
class Testigo : public QObject {
public:
    explicit Testigo(QWidget& ventana) : ventana_(ventana) { qApp->installEventFilter(this); }
    ~Testigo() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->window() != &ventana_) return false;
        if (e->type() == QEvent::Paint) ++pinturas;
        if (e->type() == QEvent::KeyPress) ++teclas;
        return false;
    }
    int pinturas = 0, teclas = 0;

private:
    QWidget& ventana_;
};

// The lock probe's arguments that hold the record lock of the article `codigo`.
std::vector<std::string> BloqueoDeArticulo(Tienda& t, std::int64_t codigo)
{
    const std::string ruta = t.menu->DirDatos + "/datos_a.dbf";
    std::ifstream in(ruta, std::ios::binary);
    unsigned char h[12] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    const std::uint64_t cabecera = h[8] | h[9] << 8, longitud = h[10] | h[11] << 8;
    const auto registros = LeerDbf(ruta);
    std::uint64_t n = 0;
    while (n < registros.size() && registros[n]["CODIGO"] != std::to_string(codigo)) ++n;
    return {ruta, "66", std::to_string(engine::kLockBase + cabecera + n * longitud), std::to_string(longitud)};
}

}  // namespace

class LoadLocksTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;

private slots:
    void init()
    {
        tienda = std::make_unique<Tienda>();
        tienda->Abrir({});
        surtido = std::make_unique<Surtido>(*tienda);
        // Prices as the article has them: the reference's Enter writes the line.
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::PreciosFijos, 'S');
        // The program's own pump for engine waits.
        platform::setWaitMessagesHook([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    }
    void cleanup()
    {
        platform::setWaitMessagesHook(nullptr);
        surtido.reset();
        tienda.reset();
    }

    void aLineWaitsForTheArticleItsDesktopHolds_data()
    {
        QTest::addColumn<bool>("suelta");  // the other desktop lets go after a second
        QTest::newRow("held for a second: the line waits and is written") << true;
        QTest::newRow("held past the wait: the notice, nothing written") << false;
    }
    void aLineWaitsForTheArticleItsDesktopHolds()
    {
        QFETCH(bool, suelta);
        const double antes = surtido->Existencia("CAMISA");
        std::int64_t venta = 0;
        int pinturas = -1, teclasEnEspera = -1;
        QString referenciaEnEspera, cantidadDespues;
        std::chrono::milliseconds espera{};
        // Let go of, the lock must come before the wait's bound however loaded the machine:
        // the bound is then one for a run gone wrong. Held past it, the bound is the usual.
        if (suelta) tienda->dm().lockWait.boundMs = static_cast<unsigned>(testsupport::ScaledMs(60000));
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            Tienda::Tecla(v, Qt::Key_F2);
            venta = v.VentaEnCurso();
            Teclear(QString());            // the operator
            Teclear(QStringLiteral("2"));  // the quantity
            Teclear(QStringLiteral("1001"), false);
            auto otro = std::make_unique<testsupport::ProbeHolder>(
                BloqueoDeArticulo(*tienda, surtido->codigos.at("CAMISA")));
            QCOMPARE(otro->greeting(), std::string("ready 0 0"));
            Testigo testigo(v);
            // Inside the wait: the screen is asked to paint and a key is typed; before the
            // other desktop lets go, what the screen took of them is noted.
            int teclasAntes = 0;  // the Enter of the write itself
            QTimer::singleShot(200, &v, [&] {
                teclasAntes = testigo.teclas;
                v.update();
                Escribir(v.windowHandle(), Qt::Key_9, QStringLiteral("9"));
            });
            QTimer::singleShot(900, &v, [&] {
                pinturas = testigo.pinturas;
                teclasEnEspera = testigo.teclas - teclasAntes;
                referenciaEnEspera = pv::referencia(v)->text();
                if (suelta) otro.reset();
            });
            const auto desde = std::chrono::steady_clock::now();
            QTest::keyClick(pv::referencia(v), Qt::Key_Return);  // the line's write
            espera = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - desde);
            otro.reset();
            // The key typed during the wait comes now, to the box that has the focus.
            QCoreApplication::processEvents();
            cantidadDespues = pv::cantidad(v)->text();
            if (suelta) QCOMPARE(Tienda::Lineas(v), QStringList{QStringLiteral("1001")});
        }));
        QVERIFY2(pinturas > 0, "the screen did not paint while it waited");
        QCOMPARE(teclasEnEspera, 0);
        QCOMPARE(referenciaEnEspera.trimmed(), QStringLiteral("1001"));
        QVERIFY(espera >= std::chrono::milliseconds(900));
        const auto lineas = LineasGuardadas(*tienda, "datos_cl.dbf", venta);
        if (suelta) {
            QCOMPARE(tienda->avisosMotor, std::vector<std::string>());
            QCOMPARE(lineas.size(), std::size_t(1));
            QCOMPARE(lineas.front().cantidad, 2.0);
            QCOMPARE(surtido->Existencia("CAMISA"), antes - 2);
            QVERIFY(cantidadDespues.contains(QLatin1Char('9')));
        } else {
            QVERIFY(espera >= std::chrono::milliseconds(tienda->dm().lockWait.boundMs));
            QCOMPARE(tienda->avisosMotor, std::vector<std::string>{"Lock failed [Post]"});
            QCOMPARE(lineas.size(), std::size_t(0));
            QCOMPARE(surtido->Existencia("CAMISA"), antes);
        }
    }
};

QTEST_MAIN(LoadLocksTest)
#include "load_locks_test.moc"
