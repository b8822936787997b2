// The sale screens at the counter on an 800x600 display with a window manager, driven by
// keys through the X server as a keyboard sends them: after a sale ends the status line with
// "Ult. Devolución" stays on the screen; the line grid's "Artículo" column takes the room the
// other columns leave; a modification (F4) shows the calendar button in the header and the
// sales after it do not. The program runs on its own Xvfb with openbox; without them the
// test fails, it does not skip. Pictures of the whole screen go to VENDARO_CAPTURAS.
#include <QDebug>
#include <QScreen>
#include <memory>

#include "shell/entertab.h"
#include "tests/sales/cajero.h"
#include "tests/support/columnasrejilla.h"
#include "tests/support/entradax.h"

using namespace salestest;

namespace {

// X keysyms of the keys the cashier presses.
constexpr std::uint32_t kF2 = 0xffbf, kF4 = 0xffc1, kReturn = 0xff0d, kEscape = 0xff1b;

// Where `w` stands on the screen.
QRect EnPantalla(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

}  // namespace

class KeysScreenTest : public QObject {
    Q_OBJECT
    testsupport::EntradaX entrada;
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;

    template <class F> static bool Esperar(F hecho) { return testsupport::EntradaX::Esperar(hecho); }
    bool Pulsar(std::uint32_t keysym) { return entrada.Pulsar(keysym); }

    // Digits typed key by key, then Enter.
    bool Escribir(const char* texto)
    {
        for (const char* c = texto; *c; ++c)
            if (!Pulsar(static_cast<std::uint32_t>(static_cast<unsigned char>(*c)))) return false;
        return Pulsar(kReturn);
    }

    static void Captura(const QString& nombre)
    {
        const QByteArray carpeta = qgetenv("VENDARO_CAPTURAS");
        if (carpeta.isEmpty()) return;
        QCoreApplication::processEvents();
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(carpeta) + QLatin1Char('/') + nombre +
                                                             QStringLiteral(".png"));
    }

    // The screen's window whole on the display, its status line inside it, the grid's
    // columns filling the grid with each value whole.
    static QString FueraDePantalla(TfVenta& v)
    {
        QCoreApplication::processEvents();
        const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
        if (!pantalla.contains(v.frameGeometry()))
            return QStringLiteral("window %1").arg(QDebug::toString(v.frameGeometry()));
        for (QLabel* l : {pv::estadoPosicion(v), pv::estadoTexto(v), pv::estadoCambio(v)}) {
            if (!l->isVisible()) return l->objectName() + QStringLiteral(" hidden");
            if (!pantalla.contains(EnPantalla(l)) || !v.geometry().contains(EnPantalla(l)))
                return l->objectName() + QStringLiteral(" at ") + QDebug::toString(EnPantalla(l));
            if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
                return l->objectName() + QStringLiteral(" cut: ") + l->text();
        }
        return {};
    }

public:
    explicit KeysScreenTest(testsupport::EscritorioX& escritorio) : entrada(escritorio) {}

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(800, 600));
        EstiloDelPrograma();
        shell::InstalarEnterATab();
        entrada.Vigilar();
    }

    void cleanup()
    {
        surtido.reset();
        tienda.reset();
    }

    void aSaleAndItsChangeByKeysAt800x600_data()
    {
        QTest::addColumn<int>("boton");
        QTest::newRow("cash") << 1;
        QTest::newRow("credit") << 2;
    }
    void aSaleAndItsChangeByKeysAt800x600()
    {
        QFETCH(int, boton);
        TiendaConSurtido(tienda, surtido);
        tienda->menu->FormasCobroVenta = "1";
        const QString nombre = boton == 1 ? QStringLiteral("contado") : QStringLiteral("credito");
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QVERIFY(Esperar([&v] { return QApplication::activeWindow() == &v; }));
            QVERIFY(Esperar([&v] { return v.frameGeometry() != v.geometry(); }));  // framed by the manager
            QCOMPARE(FueraDePantalla(v), QString());

            // A new sale, paid: the change stays in sight in the status line.
            QVERIFY(Pulsar(kF2));
            QVERIFY(Pulsar(kReturn));
            if (pv::cliente(v)) QVERIFY(Escribir("0"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            QVERIFY(Escribir("2"));
            QVERIFY(Escribir("1001"));
            // The grid: each column holds what it shows, the description has the free room.
            platform::qt::TDBGrid& g = *pv::rejilla(v);
            int suma = 0;
            QStringList anchos;
            for (int c = 0; c < g.model()->columnCount(); ++c) {
                suma += g.columnWidth(c);
                anchos << g.model()->headerData(c, Qt::Horizontal).toString() + QLatin1Char(' ') +
                              QString::number(g.columnWidth(c));
                QVERIFY(testsupport::FaltaEnTitulo(g, c) == 0);
                for (int r = 0; r < g.model()->rowCount(); ++r) {
                    const QString t = g.model()->index(r, c).data().toString();
                    QVERIFY2(testsupport::FaltaEnColumna(g, c, t) == 0, qPrintable(t));
                }
            }
            QVERIFY2(suma == g.viewport()->width(), qPrintable(anchos.join(QStringLiteral(", "))));
            QCOMPARE(g.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Artículo"));
            for (int c = 0; c < g.model()->columnCount(); ++c)
                if (c != 2) QVERIFY(g.columnWidth(2) > g.columnWidth(c));
            Captura(nombre + QStringLiteral("-teclas-lineas"));
            QVERIFY(Pulsar(kEscape));
            QVERIFY(Pulsar(kReturn));
            QVERIFY(pv::panelCobro(v)->isVisible());
            QCOMPARE(FueraDePantalla(v), QString());
            QVERIFY(Pulsar(kReturn));
            QVERIFY(Escribir("30"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::btnFin(v)));
            QVERIFY(Pulsar(kReturn));
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            QVERIFY(pv::estadoCambio(v)->text().startsWith(QStringLiteral("Ult. Devolución : ")));
            QCOMPARE(FueraDePantalla(v), QString());
            Captura(nombre + QStringLiteral("-teclas-fin"));

            // F4 on that sale: the calendar button in the header while it is changed.
            QVERIFY(Pulsar(kF4));
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Edicion);
            QVERIFY(pv::btnCalendario(v)->isVisible());
            QVERIFY(Pulsar(kReturn));
            if (pv::cliente(v)) QVERIFY(Pulsar(kReturn));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            QVERIFY(Pulsar(kEscape));
            QVERIFY(Pulsar(kReturn));
            QVERIFY(pv::panelCobro(v)->isVisible());
            QVERIFY(Pulsar(kReturn));
            QVERIFY(Escribir("30"));
            QVERIFY(Pulsar(kReturn));
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            QVERIFY(!pv::btnCalendario(v)->isVisible());
            // The next sale starts without it.
            QVERIFY(Pulsar(kF2));
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Edicion);
            QVERIFY(!pv::btnCalendario(v)->isVisible());
            QCOMPARE(FueraDePantalla(v), QString());
            QVERIFY(Pulsar(kEscape));  // in the operator: the new sale is dropped
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        }));
    }
};

int main(int argc, char** argv)
{
    return testsupport::EjecutarEnEscritorio(
        argc, argv, 800, 600, [](testsupport::EscritorioX& x) { return std::make_unique<KeysScreenTest>(x); });
}

#include "keys_screen_test.moc"
