// Quantities with the decimals they hold: without decimal quantities (option 7 "N") a
// weight of 1,250 in a stored sale reads "1,250" in the grid and " 1.250" on the ticket,
// a whole quantity stays whole; the decimal key typed into the quantity is refused with a
// tone instead of being dropped (so "1.5" no longer becomes 15 unheard); with decimal
// quantities the key types a comma as before; a letter typed with Alt held is refused
// as any other.
#include "tests/sales/cajero.h"
#include "tests/sales/filas.h"
#include "tests/support/boxwatch.h"
#include "tests/support/ptypair.h"

using namespace salestest;

class CashierQuantityTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;
    std::unique_ptr<Tonos> oido;

private slots:
    void initTestCase() { EstiloDelPrograma(); }
    void init() { oido = std::make_unique<Tonos>(); }
    void cleanup()
    {
        oido.reset();
        surtido.reset();
        tienda.reset();
    }

    void aWeightKeepsItsDecimalsInTheGridAndOnTheTicket_data() { AmbasPantallas(); }
    void aWeightKeepsItsDecimalsInTheGridAndOnTheTicket()
    {
        QFETCH(int, boton);
        tienda = std::make_unique<Tienda>();
        const std::vector<Venta> ventas = {{{{"A", 1.25}, {"B", 2}}}};
        tienda->Abrir(ventas, ventas);
        testsupport::PtyPair ticket(tienda->dir.path());
        tienda->menu->PtoTicket = "COM10";
        tienda->menu->DispositivosPuerto = {{"COM10", ticket.device()}};
        tienda->menu->ConfigImpresion = "NNNNNNNNNNNNNNNNNN0NN";
        testsupport::BoxWatch boxes;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QAbstractItemModel* m = pv::rejilla(v)->model();
            QStringList uds;
            for (int r = 0; r < m->rowCount(); ++r) uds << m->index(r, 0).data().toString().trimmed();
            QCOMPARE(uds, (QStringList{QStringLiteral("2"), QStringLiteral("1,250")}));
            Tienda::Tecla(v, Qt::Key_F9);
        }));
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QStringLiteral(" | "))));
        const std::string bytes = ticket.take();
        auto fila = [](const char* q, const char* descripcion) {
            std::string d = descripcion;
            d.resize(24, ' ');
            return L(std::string(q) + " " + d);
        };
        for (const std::string& trozo : {fila(" 1.250", "ARTICULO A"), L("       1.250 x      1.21 ......     1.51"),
                                         fila("     2", "ARTICULO B"), L("           2 x      2.42 ......     4.84")})
            QVERIFY2(contiene(bytes, trozo), (bytes + "\n--- lacks ---\n" + trozo).c_str());
    }

    void theDecimalKeyIsRefusedAloudWithoutDecimals_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<char>("opcion");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("caja");
        QTest::addColumn<int>("tonosRechazo");
        QTest::newRow("cash N point") << 1 << 'N' << QStringLiteral("1.5") << QStringLiteral("15") << 1;
        QTest::newRow("cash N comma") << 1 << 'N' << QStringLiteral("1,5") << QStringLiteral("15") << 1;
        QTest::newRow("credit N point") << 2 << 'N' << QStringLiteral("2.") << QStringLiteral("2") << 1;
        QTest::newRow("cash S point") << 1 << 'S' << QStringLiteral("1.5") << QStringLiteral("1,5") << 0;
        QTest::newRow("credit S comma") << 2 << 'S' << QStringLiteral("1,25") << QStringLiteral("1,25") << 0;
    }
    void theDecimalKeyIsRefusedAloudWithoutDecimals()
    {
        QFETCH(int, boton);
        QFETCH(char, opcion);
        QFETCH(QString, tecleado);
        QFETCH(QString, caja);
        QFETCH(int, tonosRechazo);
        TiendaConSurtido(tienda, surtido);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::DecimalesCantidad, opcion);
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            NuevaVenta(v);
            oido->oidos.clear();
            pv::cantidad(v)->selectAll();
            QTest::keyClicks(pv::cantidad(v), tecleado);
            QCOMPARE(pv::cantidad(v)->text(), caja);
            QCOMPARE(oido->oidos, std::vector<unsigned>(static_cast<std::size_t>(tonosRechazo), 600));
            v.Tipo().Detalle(tienda->dm()).Cancel();
            v.Tipo().Cabecera(tienda->dm()).Cancel();
        }));
    }

    // A letter typed with Alt held is a letter all the same: the quantity refuses it as any
    // other letter, and the reference takes it in capitals.
    void aLetterTypedWithAltIsNoWayPastTheLineFilters_data() { AmbasPantallas(); }
    void aLetterTypedWithAltIsNoWayPastTheLineFilters()
    {
        QFETCH(int, boton);
        TiendaConSurtido(tienda, surtido);
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            NuevaVenta(v);
            pv::cantidad(v)->selectAll();
            QTest::keyClicks(pv::cantidad(v), QStringLiteral("2"));
            QTest::keyClick(pv::cantidad(v), Qt::Key_A, Qt::AltModifier);
            QCOMPARE(pv::cantidad(v)->text(), QStringLiteral("2"));
            QTest::keyClick(pv::cantidad(v), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::referencia(v)));
            QTest::keyClick(pv::referencia(v), Qt::Key_A, Qt::AltModifier);
            QCOMPARE(pv::referencia(v)->text(), QStringLiteral("A"));
            v.Tipo().Detalle(tienda->dm()).Cancel();
            v.Tipo().Cabecera(tienda->dm()).Cancel();
        }));
    }

    // The quantity field keeps two decimals: a third one typed (or weighed) is rounded before
    // the line is priced, so the amount is that of the quantity stored and printed.
    void aThirdDecimalIsRoundedBeforeTheLineIsPriced()
    {
        TiendaConSurtido(tienda, surtido);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::DecimalesCantidad, 'S');
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            NuevaVenta(v);
            venta = v.VentaEnCurso();
            Teclear(QStringLiteral("8,412"));
            Teclear(QStringLiteral("1001"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTest::keyClick(pv::descuentoVenta(v), Qt::Key_Return);
            QTest::keyClick(pv::formaPago(v), Qt::Key_Escape);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        }));
        const std::vector<LineaGuardada> lineas = LineasGuardadas(*tienda, "datos_cl.dbf", venta);
        QCOMPARE(lineas.size(), std::size_t(1));
        QCOMPARE(lineas[0].cantidad, 8.41);
        QCOMPARE(lineas[0].importe, 101.76);  // 8,41 x 12,10; not 8,412 x 12,10 = 101,79
    }
};

QTEST_MAIN(CashierQuantityTest)
#include "cashier_quantity_test.moc"
