// A credit sale: the client field after the operator, a client that does not exist
// refused, client 0 allowed; a client's own tariff and a client exempt from tax priced as
// the cashier sees them and as the lines are stored.
#include "datamodel/frmview1.h"
#include "tests/sales/surtido.h"

using namespace salestest;

class LinesCreditTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;

    void prepara()
    {
        tienda->Abrir({});
        surtido = std::make_unique<Surtido>(*tienda);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::PreciosFijos, 'S');
    }

    // F2, Enter on the operator, the client typed and Enter.
    static void nuevaVenta(TfVenta& v, const QString& cliente)
    {
        QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::operador(v)));
        Teclear(QString());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cliente(v)));
        pv::cliente(v)->selectAll();
        Teclear(cliente);
    }

private slots:
    void init() { tienda = std::make_unique<Tienda>(); }
    void cleanup()
    {
        surtido.reset();
        tienda.reset();
    }

    void aClientWithATariffOfItsOwn()
    {
        prepara();
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            nuevaVenta(v, QString::number(surtido->clientes.at("TARIFA TRES")));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            QCOMPARE(pv::nombreCliente(v)->text().trimmed(), QStringLiteral("TARIFA TRES"));
            venta = v.VentaEnCurso();
            Teclear(QString());
            Teclear(QStringLiteral("2002"));  // on offer today: the tariff still rules
            Teclear(QString());
            Teclear(QStringLiteral("1001"));
            Teclear(QString());
            Teclear(QStringLiteral("2693307012505"));  // no scale: an unknown reference
            QVERIFY(!pv::avisoReferencia(v)->isHidden());
            QTest::keyClick(pv::referencia(v), Qt::Key_Escape);
        }));
        const auto lineas = LineasGuardadas(*tienda, "datos_dl.dbf", venta);
        QCOMPARE(lineas.size(), std::size_t(2));
        QCOMPARE(lineas[0].referencia, std::string("2002"));
        QCOMPARE(lineas[0].pvp, 6.655);
        QCOMPARE(lineas[0].pvpn, 5.50);
        QCOMPARE(lineas[0].oferta, std::string());
        QCOMPARE(lineas[1].pvp, 9.68);
        QCOMPARE(lineas[1].pvpn, 8.00);
        QCOMPARE(surtido->Existencia("OFERTA"), 39.0);
        QCOMPARE(surtido->Existencia("CAMISA"), 49.0);
    }

    // The open line of an exempt client is priced without tax, and stored as it was shown.
    void anExemptClient()
    {
        prepara();
        std::int64_t venta = 0;
        QString precioAbierto, importeAbierto;
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            nuevaVenta(v, QString::number(surtido->clientes.at("EXENTO")));
            QVERIFY(!pv::avisoExento(v)->isHidden());
            venta = v.VentaEnCurso();
            Teclear(QStringLiteral("2"));
            // The discount unlocked keeps the line open on its figures.
            QTest::keyClick(pv::referencia(v), Qt::Key_D, Qt::ControlModifier);
            Teclear(QStringLiteral("1001"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::descuentoLinea(v)));
            precioAbierto = pv::precio(v)->text().trimmed();
            importeAbierto = pv::importe(v)->text().trimmed();
            Teclear(QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
        }));
        QCOMPARE(precioAbierto, QStringLiteral("10,000"));
        QCOMPARE(importeAbierto, QStringLiteral("20,00"));
        const auto lineas = LineasGuardadas(*tienda, "datos_dl.dbf", venta);
        QCOMPARE(lineas.size(), std::size_t(1));
        QCOMPARE(lineas[0].pvp, 10.00);
        QCOMPARE(lineas[0].pvpn, 10.00);
        QCOMPARE(lineas[0].importe, 20.00);
        QCOMPARE(lineas[0].importen, 20.00);
    }

    void anUnknownClientIsRefusedAndClientZeroAllowed()
    {
        prepara();
        QString aviso;
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());
            pv::cliente(v)->selectAll();
            QTest::keyClicks(pv::cliente(v), QStringLiteral("9x9"));  // digits only
            QCOMPARE(pv::cliente(v)->text(), QStringLiteral("99"));
            const auto visto = Tienda::CuandoAparezca<QMessageBox>([&aviso](QMessageBox& box) {
                aviso = box.text();
                QTest::keyClick(&box, Qt::Key_Return);
            });
            QTest::keyClick(pv::cliente(v), Qt::Key_Return);
            QVERIFY(*visto);
            v.activateWindow();  // as the window manager does once the box is gone
            QVERIFY(QTest::qWaitForWindowActive(&v));
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            QCOMPARE(cab.FieldByName("CLIENTE").AsInteger(), std::int64_t(0));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cliente(v)));
            QCOMPARE(cab.State(), platform::DataSetState::Insert);
            // Client 0 with no name: a delivery note without a client.
            Teclear(QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            venta = v.VentaEnCurso();
            Teclear(QString());
            Teclear(QStringLiteral("1001"));
        }));
        QCOMPARE(aviso, QStringLiteral("Cliente no encontrado : \nNo existe ese Cliente en la Base de Datos."));
        const auto lineas = LineasGuardadas(*tienda, "datos_dl.dbf", venta);
        QCOMPARE(lineas.size(), std::size_t(1));
        QCOMPARE(lineas[0].pvp, 12.10);
    }

    // F10 in the client field searches the clients by name; the one chosen is the sale's.
    void theClientSearch()
    {
        prepara();
        QString titulo;
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());
            const auto hecho = Tienda::CuandoAparezca<datamodel::forms::TfrmVisor1>([&](datamodel::forms::TfrmVisor1& b) {
                titulo = b.windowTitle();
                QTest::keyClick(b.ed_buscar, Qt::Key_Home);
                QTest::keyClick(b.ed_buscar, Qt::Key_Return);
            });
            QTest::keyClick(pv::cliente(v), Qt::Key_F10);
            QVERIFY(*hecho);
            v.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&v));
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            QCOMPARE(cab.FieldByName("CLIENTE").AsInteger(), std::int64_t(1));  // "CLIENTE N" comes first by name
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cliente(v)));
            Teclear(QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            QCOMPARE(pv::nombreCliente(v)->text().trimmed(), QStringLiteral("CLIENTE N"));
        }));
        QCOMPARE(titulo, QStringLiteral("Búsqueda en el Fichero de Clientes"));
    }

    // F7 while the payment is shown opens the points dialog through the registry with the
    // sale's total in ten-thousandths; without the points mode, or the payment, F7 is the
    // provisional article search.
    void thePointsDialog()
    {
        prepara();
        tienda->menu->ModoPuntos = "P";
        std::vector<std::int64_t> importes;
        int busquedas = 0;
        shell::RegisterForm(3, 9, [&] { importes.push_back(tienda->menu->ImportePuntos); });
        shell::RegisterForm(1, 9, [&] { ++busquedas; });
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            nuevaVenta(v, QStringLiteral("0"));
            Teclear(QStringLiteral("2"));
            Teclear(QStringLiteral("1001"));
            QTest::keyClick(pv::cantidad(v), Qt::Key_F7);
            QVERIFY(importes.empty());
            pv::panelCobro(v)->show();
            QTest::keyClick(pv::cantidad(v), Qt::Key_F7);
            tienda->menu->ModoPuntos = "N";
            QTest::keyClick(pv::cantidad(v), Qt::Key_F7);
            pv::panelCobro(v)->hide();
        }));
        QCOMPARE(importes, std::vector<std::int64_t>{242000});
        QCOMPARE(busquedas, 2);
        shell::ClearForms();
        sales::RegisterForms();
    }

    // Ins and F5 open the client form through the main window's registry; with none there
    // the user is told, and nothing else changes.
    void theClientFormThroughTheRegistry()
    {
        prepara();
        int abierto = 0;
        int contexto = -1;
        shell::RegisterForm(3, 1, [&] {
            ++abierto;
            contexto = tienda->menu->ContextoLlamada;
            // The form adds a client and leaves it current, its tables open for the sale.
            engine::TDvDbf& clientes = tienda->dm().TB_CLIENTES;
            clientes.Append();
            clientes.FieldByName("NOMBRE").SetAsString("NUEVO");
            clientes.Post();
        });
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F5), QString());
            QCOMPARE(abierto, 1);
            QCOMPARE(contexto, 999);
            QCOMPARE(tienda->menu->ContextoLlamada, 0);
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());
            QTest::keyClick(pv::cliente(v), Qt::Key_Insert);
            QCOMPARE(abierto, 2);
            // The client the form made is the sale's.
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            QCOMPARE(cab.FieldByName("CLIENTE").AsInteger(), std::int64_t(6));
            Teclear(QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            QCOMPARE(pv::nombreCliente(v)->text().trimmed(), QStringLiteral("NUEVO"));
        }));
        shell::ClearForms();
        sales::RegisterForms();
        QString aviso;
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) { aviso = Tienda::Tecla(v, Qt::Key_F5); }));
        QVERIFY(aviso.contains(QStringLiteral("Mantenimiento de Clientes")));
    }
};

QTEST_MAIN(LinesCreditTest)
#include "lines_credit_test.moc"
