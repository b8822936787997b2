// A whole sale by keys from F2 to the finish on both screens: the payment panel's methods
// and amounts, the change, the finish's status texts, browsing again with the focus on F2,
// and the header's payment fields as the file holds them.
#include "datamodel/frmview1.h"
#include "platform/qt/dbtext.h"
#include "tests/sales/cobro.h"
#include "tests/support/boxwatch.h"

using namespace salestest;

// Runs each test against a shop of its own and checks in two stages: inside the Pantalla callback
// on the live widgets, then after it returns on what the tables and the menu hold.
class FinishSaleTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;
    // Payment method codes by name, read from the shop, so that the tests look up "TARJETA"
    // instead of relying on a fixed number.
    std::map<std::string, std::int64_t> formas;

private slots:
    void init()
    {
        tienda = std::make_unique<Tienda>();
        tienda->Abrir({});
        surtido = std::make_unique<Surtido>(*tienda);
        formas = FormasDePago(*tienda);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::PreciosFijos, 'S');
    }
    void cleanup()
    {
        // Surtido was built on *tienda, so it goes first, while the shop it was given still
        // exists.
        surtido.reset();
        tienda.reset();
    }

    // The expected change is entrega plus entrega1 less 24,20, with a decimal comma and padded on
    // the left to eight characters.
    void aSaleIsPaidAndFinishedByKeys_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("formas");   // FormasCobroVenta
        QTest::addColumn<QString>("metodo");   // typed into FCOBRO ("T": the card's code)
        QTest::addColumn<QString>("importe");  // into entrega
        QTest::addColumn<QString>("metodo1");
        QTest::addColumn<QString>("importe1");
        QTest::addColumn<QString>("nombre");  // lb_fpago after leaving FCOBRO
        QTest::addColumn<bool>("tarjeta");    // FCOBRO stored as the card's code (else 0)
        QTest::addColumn<QString>("incrementa");
        QTest::addColumn<double>("entrega");
        QTest::addColumn<double>("entrega1");
        QTest::addColumn<QString>("cambio");
        // Two CAMISA of 12,10: a total of 24,20.
        for (int boton : {1, 2}) {
            const char* pantalla = boton == 1 ? "cash" : "credit";
            // The two screens capitalise this text differently, so the expected label depends on
            // boton.
            const QString sinRegistrar = boton == 1 ? QStringLiteral("Sin registrar") : QStringLiteral("Sin Registrar");
            QTest::addRow("%s, cash, 30", pantalla) << boton << "2"
                                                    << ""
                                                    << "30"
                                                    << ""
                                                    << ""
                                                    << "PAGO EN  EFECTIVO" << false << "S" << 30.0 << 0.0 << "    5,80";
            // 20 by card and 10,5 in cash give 30,50, which is 6,30 over the total. The second
            // amount is typed with a comma; the row below types its amount with a point, and both
            // must be read as decimals.
            QTest::addRow("%s, card and cash", pantalla) << boton << "2"
                                                         << "T"
                                                         << "20"
                                                         << "0"
                                                         << "10,5"
                                                         << "TARJETA" << true << "N" << 20.0 << 10.5 << "    6,30";
            // The unknown code is not refused: the label says it is not registered, the sale
            // finishes, and FCOBRO is stored as 0 with incrementa "S", just as for cash.
            QTest::addRow("%s, a code that does not exist", pantalla)
                << boton << "2"
                << "77"
                << "24.20"
                << ""
                << "" << sinRegistrar << false << "S" << 24.20 << 0.0 << "    0,00";
            // With FormasCobroVenta "1" there is no second method to fill in. 20 against 24,20
            // falls short, and the sale still finishes, with a negative change of -4,20.
            QTest::addRow("%s, one method a sale", pantalla)
                << boton << "1"
                << ""
                << "20"
                << ""
                << ""
                << "PAGO EN  EFECTIVO" << false << "S" << 20.0 << 0.0 << "   -4,20";
        }
    }
    void aSaleIsPaidAndFinishedByKeys()
    {
        QFETCH(int, boton);
        QFETCH(QString, formas);
        QFETCH(QString, metodo);
        QFETCH(QString, importe);
        QFETCH(QString, metodo1);
        QFETCH(QString, importe1);
        QFETCH(QString, nombre);
        QFETCH(bool, tarjeta);
        QFETCH(QString, incrementa);
        QFETCH(double, entrega);
        QFETCH(double, entrega1);
        QFETCH(QString, cambio);
        tienda->menu->FormasCobroVenta = formas.toStdString();
        // The local QString formas hides the member map of the same name, hence this->.
        const QString codigoTarjeta = QString::number(this->formas.at("TARJETA"));
        // Qt Test builds the rows before init() runs for them, so a row cannot know the card's
        // code; it carries "T", which is replaced here.
        if (metodo == QLatin1String("T")) metodo = codigoTarjeta;
        std::int64_t venta = 0;
        testsupport::BoxWatch boxes;
        // A failed QVERIFY or QCOMPARE in here returns from the lambda, not from the test
        // function. Results needed afterwards, such as venta, are therefore captured by reference.
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            // Two units of reference 1001 at 12,10 make the 24,20 checked below. The number
            // returned identifies the sale on the screen and in the tables later on.
            venta = HastaElCobro(v, {{QStringLiteral("2"), QStringLiteral("1001")}});
            QVERIFY(!pv::panelCobro(v)->isHidden());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::formaPago(v)));
            QCOMPARE(pv::totalCobro(v)->text().trimmed(), QStringLiteral("24,20"));
            QCOMPARE(pv::nombreFormaPago(v)->text(), QStringLiteral("PAGO EN  EFECTIVO"));
            QVERIFY(pv::estadoCambio(v)->text().isEmpty());
            // While the payment panel is open the key bar, the header and the grid are all
            // disabled; the bar is checked again as enabled after the finish.
            QVERIFY(!pv::barraTeclas(v)->isEnabled());
            QVERIFY(!pv::panelCabecera(v)->isEnabled());
            QVERIFY(!pv::rejilla(v)->isEnabled());
            QCOMPARE(pv::formaPago2(v)->isHidden(), formas == QLatin1String("1"));
            QCOMPARE(pv::entrega2(v)->isHidden(), formas == QLatin1String("1"));
            // Pagar works on the box that has the focus, so the calls must follow the panel's
            // order: method, amount, second method, second amount. An empty text accepts what the
            // box already holds.
            Pagar(metodo);
            QCOMPARE(pv::nombreFormaPago(v)->text(), nombre);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::entrega(v)));
            Pagar(importe);
            // With a single method the focus goes from the amount straight to the finish button,
            // and an extra Pagar here would act on that button.
            if (formas != QLatin1String("1")) {
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::formaPago2(v)));
                Pagar(metodo1);
                QCOMPARE(pv::nombreFormaPago2(v)->text(), QStringLiteral("PAGO EN  EFECTIVO"));
                Pagar(importe1);
            }
            QCOMPARE(pv::cambio(v)->text(), cambio);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::btnFin(v)));
            // Entering the last amount does not finish the sale; it stays in entry until the
            // button is pressed.
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Edicion);
            // Enter on "&Finaliza Venta".
            QTest::keyClick(pv::btnFin(v), Qt::Key_Return);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            QVERIFY(pv::panelCobro(v)->isHidden());
            QVERIFY(pv::barraTeclas(v)->isEnabled());
            QCOMPARE(cab.State(), platform::DataSetState::Browse);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::btnNueva(v)));
            // The status text repeats the change with its padding, so 5,80 appears with its four
            // leading blanks and two more after it.
            QCOMPARE(pv::estadoCambio(v)->text(), QStringLiteral("Ult. Devolución : ") + cambio + QStringLiteral("  "));
            QCOMPARE(pv::estadoTexto(v)->text(), QStringLiteral(" Consultando un registro"));
            QCOMPARE(Tienda::Mostrada(v, cab), venta);
            // F2 starts the next sale at once.
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Edicion);
            // The new sale must get a higher number. Escape then leaves it, and the last sale
            // recorded in the menu must still be the paid one.
            QVERIFY(v.VentaEnCurso() > venta);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }));
        // No message may have been collected on the way, not even for the unknown code 77 or for
        // the amount that falls short.
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(boton == 1 ? tienda->menu->UltimaVentaContado : tienda->menu->UltimaVentaCredito, venta);
        // Each screen stores in its own pair of tables: cash in datos_cc and datos_cl, credit in
        // datos_dc and datos_dl.
        const Pago p = PagoGuardado(*tienda, boton == 1 ? "datos_cc.dbf" : "datos_dc.dbf", venta);
        QCOMPARE(p.total, 24.20);
        QCOMPARE(p.fcobro, tarjeta ? this->formas.at("TARJETA") : std::int64_t(0));
        QCOMPARE(p.incrementa, incrementa.toStdString());
        QCOMPARE(p.entrega, entrega);
        // QCOMPARE allows doubles a tiny relative difference, but next to an expected 0.0 that
        // margin vanishes, so an unused second amount must be stored as exactly zero.
        QCOMPARE(p.entrega1, entrega1);
        if (formas != QLatin1String("1")) {
            QCOMPARE(p.fcobro1, std::int64_t(0));
            QCOMPARE(p.increment1, std::string("S"));
        }
        // Quantity 2 is one stored line, not two.
        QCOMPARE(LineasGuardadas(*tienda, boton == 1 ? "datos_cl.dbf" : "datos_dl.dbf", venta).size(), std::size_t(1));
    }

    void escInAnAmountFinishesTheSaleWithWhatWasTyped()
    {
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            venta = HastaElCobro(v, {{QStringLiteral("1"), QStringLiteral("1001")}});
            Pagar(QString());
            // Selecting the content first makes the typed keys replace whatever amount the box
            // shows.
            pv::entrega(v)->selectAll();
            QTest::keyClicks(pv::entrega(v), QStringLiteral("15.5"));
            QCOMPARE(pv::entrega(v)->text(), QStringLiteral("15,5"));
            // Esc is pressed with the amount still being edited, so the finish must take in the
            // text itself: 15,5 less 12,10 leaves 3,40.
            QTest::keyClick(pv::entrega(v), Qt::Key_Escape);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            QCOMPARE(pv::cambio(v)->text(), QStringLiteral("    3,40"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::btnNueva(v)));
        }));
        const Pago p = PagoGuardado(*tienda, "datos_cc.dbf", venta);
        QCOMPARE(p.entrega, 15.5);
        QCOMPARE(p.entrega1, 0.0);
        QCOMPARE(tienda->menu->UltimaVentaContado, venta);
    }

    // Invoicing is expected just on the credit screen with option 10 on, even when option 8 is
    // off. The A4 print is expected just on the cash screen with both options on.
    void invoicingAndTheA4InvoiceAtTheFinishGoThroughTheirHooks_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<char>("automatica");  // option 8
        QTest::addColumn<char>("directa");     // option 10
        QTest::addColumn<int>("facturas");     // invoicing runs
        QTest::addColumn<int>("a4");           // A4 invoice prints
        QTest::newRow("cash, automatic tickets and direct invoicing") << 1 << 'S' << 'S' << 0 << 1;
        QTest::newRow("cash, direct invoicing without automatic tickets") << 1 << 'N' << 'S' << 0 << 0;
        QTest::newRow("cash, automatic tickets") << 1 << 'S' << 'N' << 0 << 0;
        QTest::newRow("credit, direct invoicing") << 2 << 'N' << 'S' << 1 << 0;
        QTest::newRow("credit") << 2 << 'S' << 'N' << 0 << 0;
    }
    void invoicingAndTheA4InvoiceAtTheFinishGoThroughTheirHooks()
    {
        QFETCH(int, boton);
        QFETCH(char, automatica);
        QFETCH(char, directa);
        QFETCH(int, facturas);
        QFETCH(int, a4);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::ImpresionAutomatica, automatica);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::FacturacionDirecta, directa);
        int facturadas = 0, impresas = 0;
        std::int64_t enLaFactura = 0;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            // The hooks are set before the payment because the finish is what calls them. They
            // count the calls, and this one also notes which sale the header table shows at that
            // moment.
            AccesoVenta::AlFacturarVenta(v, [&] {
                ++facturadas;
                // The sale is stored and shown when it is invoiced.
                QCOMPARE(cab.State(), platform::DataSetState::Browse);
                enLaFactura = cab.FieldByName("N_ALBARAN").AsInteger();
            });
            AccesoVenta::AlImprimirFacturaA4(v, [&] { ++impresas; });
            const std::int64_t venta = HastaElCobro(v, {{QStringLiteral("1"), QStringLiteral("1001")}});
            // Esc in the first method box finishes the sale at once, with no method or amount
            // typed.
            QTest::keyClick(pv::formaPago(v), Qt::Key_Escape);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            // Where no invoicing is expected the hook does not run and enLaFactura stays 0, so
            // there is nothing to compare.
            if (facturas) QCOMPARE(enLaFactura, venta);
            // The control table is open again after invoicing.
            QVERIFY(tienda->dm().TB_CONTROL.Active());
        }));
        QCOMPARE(facturadas, facturas);
        QCOMPARE(impresas, a4);
    }

    void aReopenedSaleThatBelongsToAnInvoiceIsInvoicedAgain()
    {
        int facturadas = 0;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            AccesoVenta::AlFacturarVenta(v, [&] {
                ++facturadas;
                AccesoVenta::PonerVentaFacturada(v, false);
            });
            HastaElCobro(v, {{QStringLiteral("1"), QStringLiteral("1001")}});
            // Set once the sale is in progress and before the finish. Cash rows of the previous
            // test expect no invoicing whatever the options, so the single call counted here comes
            // from this mark.
            AccesoVenta::PonerVentaFacturada(v, true);
            QTest::keyClick(pv::formaPago(v), Qt::Key_Escape);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        }));
        QCOMPARE(facturadas, 1);
    }

    // F10 in a payment-method box searches the methods by name; in the pending client box,
    // the clients.
    void theSearchesOfThePanel()
    {
        // With this option on, a payment short of the total leads on to the pending client's box.
        // The first test does not set it, and there a short payment goes to the finish button.
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::Impagados, 'S');
        QStringList titulos;
        // Stands in for the user in either search window: it notes the title, goes to the first
        // entry with Home and takes it with Return.
        auto elegirPrimero = [&titulos](datamodel::forms::TfrmVisor1& b) {
            titulos << b.windowTitle();
            QTest::keyClick(b.ed_buscar, Qt::Key_Home);
            QTest::keyClick(b.ed_buscar, Qt::Key_Return);
        };
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            venta = HastaElCobro(v, {{QStringLiteral("1"), QStringLiteral("1001")}});
            // The reply must be armed before F10 is pressed, since *hecho is checked as soon as
            // the key returns and the search has to be over by then.
            auto hecho = Tienda::CuandoAparezca<datamodel::forms::TfrmVisor1>(elegirPrimero);
            QTest::keyClick(pv::formaPago(v), Qt::Key_F10);
            QVERIFY(*hecho);
            // The search window had the activation. The sale's window must be active again before
            // more keys are sent, because they go to the box with the focus.
            v.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&v));
            // "TARJETA" comes first by name.
            QCOMPARE(pv::formaPago(v)->text().trimmed(), QString::number(formas.at("TARJETA")));
            Teclear(QString());
            QCOMPARE(pv::nombreFormaPago(v)->text(), QStringLiteral("TARJETA"));
            // 5 of the 12,10 is paid by card; the two empty answers pass over the second method
            // and its amount, which leaves 7,10 pending.
            Pagar(QStringLiteral("5"));
            Pagar(QString());
            Pagar(QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::pendienteCliente(v)));
            hecho = Tienda::CuandoAparezca<datamodel::forms::TfrmVisor1>(elegirPrimero);
            QTest::keyClick(pv::pendienteCliente(v), Qt::Key_F10);
            QVERIFY(*hecho);
            v.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&v));
            QCOMPARE(pv::pendienteCliente(v)->text().trimmed(), QStringLiteral("CLIENTE N"));
            QTest::mouseClick(pv::btnFin(v), Qt::LeftButton);
        }));
        QCOMPARE(titulos, QStringList({QStringLiteral("Búsqueda en el Fichero de Formas de Pago"),
                                       QStringLiteral("Búsqueda en el Fichero de Clientes")}));
        QCOMPARE(PagoGuardado(*tienda, "datos_cc.dbf", venta).fcobro, formas.at("TARJETA"));
        const std::vector<Pendiente> pendientes = Pendientes(*tienda);
        QCOMPARE(pendientes.size(), std::size_t(1));
        // The client's name is stored padded to 45 characters, while the check on the screen trims
        // it.
        QCOMPARE(pendientes[0].cliente, Relleno("CLIENTE N", 45));
        QCOMPARE(pendientes[0].pte, 7.10);
    }

    void theChangeIsCountedInTenThousandths()
    {
        // Amounts of two decimals give the change exactly, whatever the binary sums leave.
        QCOMPARE(sales::CambioDeVenta(30, 0, 24.2), std::int64_t(58000));
        // In binary 0.1 + 0.2 is slightly more than 0.3; the result must still be 0 and not a
        // stray unit.
        QCOMPARE(sales::CambioDeVenta(0.1, 0.2, 0.3), std::int64_t(0));
        QCOMPARE(sales::CambioDeVenta(10.10, 20.20, 30.30), std::int64_t(0));
        // 0.00006 is 0.6 of a ten-thousandth, so the result is rounded to one unit; cutting the
        // decimals off would give 0.
        QCOMPARE(sales::CambioDeVenta(0, 0, 0.00006), std::int64_t(-1));
        // For a return both the amount and the total are negative and cancel out. MenosTotal turns
        // the sign round: -12.30 becomes 123000.
        QCOMPARE(sales::CambioDeVenta(-12.30, 0, -12.30), std::int64_t(0));
        QCOMPARE(sales::MenosTotal(-12.30), std::int64_t(123000));
    }
};

// The class is declared in a .cpp, so the meta-object code for Q_OBJECT has to be included below
// it; without it the test does not link.
QTEST_MAIN(FinishSaleTest)
#include "finish_sale_test.moc"
