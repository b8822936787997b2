// A till killed in the middle of a sale, as a desktop that loses power: its own process
// sells two lines on the cash or the credit screen. While it lives, a screen opened on
// another desktop leaves its sale alone; once it is killed, its lines and stock are stored
// and its header still holds the totals of before. The next start of that screen shows a
// notice naming the sale, and the header file then holds the total of its lines; a start
// after that finds nothing to put right.
#include <signal.h>

#include "tests/sales/cajas.h"
#include "tests/sales/carga.h"
#include "tests/support/escalatiempo.h"

using namespace salestest;

namespace {

constexpr auto kLimite = std::chrono::seconds(60);  // for one till's step, a run gone wrong

struct Ficheros {
    const char* cabeceras;
    const char* lineas;
};

// The stored header of sale `n` and the sum of its stored lines, in cents.
std::pair<long long, long long> TotalYLineas(Tienda& t, const Ficheros& f, std::int64_t n)
{
    long long total = -1, lineas = 0;
    for (const Registro& c : LeerDbf(t.anoDir() + "/" + f.cabeceras))
        if (!c.borrado && std::stoll(c["N_ALBARAN"]) == n) total = Centesimas(c["TOTAL_EU"]);
    for (const Registro& l : LeerDbf(t.anoDir() + "/" + f.lineas))
        if (!l.borrado && std::stoll(l["N_ALBARAN"]) == n) lineas += Centesimas(l["IMPORTE"]);
    return {total, lineas};
}

}  // namespace

class CashierInterruptedTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;

    // The notice the screen at MOVIMIENTOS `boton` shows as it opens, "" when none.
    QString AvisoAlAbrir(int boton)
    {
        QString aviso;
        const auto visto = Tienda::CuandoAparezca<QMessageBox>([&aviso](QMessageBox& box) {
            aviso = box.text();
            QTest::keyClick(&box, Qt::Key_Return);
            // The screen under the notice takes the keyboard back (offscreen nobody gives
            // it back on its own).
            QTimer::singleShot(0, [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (qobject_cast<TfVenta*>(w) && w->isVisible()) QApplication::setActiveWindow(w);
            });
        });
        const bool abierta = tienda->Pantalla(boton, [&](TfVenta& v) {
            // The check runs once the screen is idle; a screen with nothing to put right
            // stays quiet. It reads the shared files: the bound is one for a run gone wrong.
            QTRY_VERIFY_WITH_TIMEOUT(!v.RevisionPendiente(), testsupport::ScaledMs(60000));
            QVERIFY(v.isVisible());
        });
        if (!abierta) return QStringLiteral("(no screen)");
        return *visto ? aviso : QString();
    }

private slots:
    void initTestCase() { ::signal(SIGPIPE, SIG_IGN); }
    void cleanup() { tienda.reset(); }

    void aTillKilledMidSaleIsPutRightAtTheNextStart_data() { AmbasPantallas(); }
    void aTillKilledMidSaleIsPutRightAtTheNextStart()
    {
        QFETCH(int, boton);
        const bool credito = boton == 2;
        const Ficheros f = credito ? Ficheros{"datos_dc.dbf", "datos_dl.dbf"} : Ficheros{"datos_cc.dbf", "datos_cl.dbf"};
        tienda = std::make_unique<Tienda>();
        tienda->Abrir({});
        Surtido surtido(*tienda);
        TablasDeRed(*tienda);

        // The till sells two lines and is killed with the sale open.
        const auto limite = std::chrono::steady_clock::now() + testsupport::Scaled(kLimite);
        std::unique_ptr<testsupport::ProgramSession> caja;
        std::int64_t venta = 0;
        CajaAMitadDeVenta(*tienda, credito, {"line 1001 2", "line 2002 1"}, limite, caja, venta);
        if (QTest::currentTestFailed()) return;
        // While the till sells on, its header is behind its lines, and it is the till's
        // own: a screen opened meanwhile on another desktop leaves it alone.
        const auto [antes, lineas] = TotalYLineas(*tienda, f, venta);
        QVERIFY(lineas > 0);
        QVERIFY2(antes != lineas, std::to_string(antes).c_str());
        QCOMPARE(AvisoAlAbrir(boton), QString());
        QCOMPARE(TotalYLineas(*tienda, f, venta).first, antes);
        MatarCaja(*caja, limite);
        if (QTest::currentTestFailed()) return;

        const QString aviso = AvisoAlAbrir(boton);
        QVERIFY2(aviso.contains(QStringLiteral("Nº %1 ").arg(venta)), qPrintable(aviso));
        QVERIFY2(aviso.contains(QStringLiteral("quedó sin terminar")), qPrintable(aviso));
        const auto [despues, lineas2] = TotalYLineas(*tienda, f, venta);
        QCOMPARE(lineas2, lineas);
        QCOMPARE(despues, lineas);
        // Put right once: the next start has nothing to say.
        QCOMPARE(AvisoAlAbrir(boton), QString());
        QCOMPARE(TotalYLineas(*tienda, f, venta).first, lineas);
    }
};

QTEST_MAIN(CashierInterruptedTest)
#include "cashier_interrupted_test.moc"
