// Pending collections kept (option 6): the unpaid part of a finished sale recorded in
// datos_i.dbf under its kind, year and number, the client typed or the sale's own, a
// return, a second finish the same day editing the same record, a change that pays the
// sale in full taking the record away, and the payment boxes' filters with Alt held.
#include "tests/sales/cobro.h"
#include "tests/support/boxwatch.h"

using namespace salestest;

class FinishPendingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;

    std::string hoy() const { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString(); }

    // F4 on the shown sale when it is not the run's last one: yes to changing its payment.
    static void CambiarCobro(TfVenta& v)
    {
        QVERIFY(!Tienda::Tecla(v, Qt::Key_F4, Qt::NoModifier, Qt::Key_Return).isEmpty());
        QCOMPARE(v.ModoVenta(), TfVenta::Modo::Modifica);
        // The window is given back the focus the question box took.
        v.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::formaPago(v)));
    }

private slots:
    void init()
    {
        TiendaConSurtido(tienda, surtido);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::Impagados, 'S');
    }
    void cleanup()
    {
        surtido.reset();
        tienda.reset();
    }

    void theUnpaidPartIsRecordedForItsClient_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("cantidad");  // of CAMISA, 12,10 each
        QTest::addColumn<QString>("entrega");
        QTest::addColumn<QString>("cliente");  // typed into IMP_CLIENTE (cash)
        QTest::addColumn<QString>("segunda");  // amount of a payment-only change the same day; "" none
        QTest::addColumn<bool>("registro");
        QTest::addColumn<double>("pte");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("nombre");  // CLIENTE as stored, trimmed
        QTest::newRow("cash, part paid, client typed") << 1 << "2"
                                                       << "10"
                                                       << "JUAN PEREZ"
                                                       << "" << true << 14.20 << 24.20 << "JUAN PEREZ";
        QTest::newRow("cash, part paid, no client") << 1 << "2"
                                                    << "10"
                                                    << ""
                                                    << "" << false << 0.0 << 0.0 << "";
        QTest::newRow("cash, paid in full") << 1 << "2"
                                            << "30"
                                            << ""
                                            << "" << false << 0.0 << 0.0 << "";
        QTest::newRow("credit, nothing paid") << 2 << "2"
                                              << ""
                                              << ""
                                              << "" << true << 24.20 << 24.20 << "CLIENTE N";
        QTest::newRow("credit, paid exactly") << 2 << "2"
                                              << "24,20"
                                              << ""
                                              << "" << false << 0.0 << 0.0 << "";
        QTest::newRow("cash, a return paid nothing") << 1 << "-1"
                                                     << ""
                                                     << "ANA"
                                                     << "" << true << -12.10 << -12.10 << "ANA";
        QTest::newRow("cash, a return paid out") << 1 << "-1"
                                                 << "-12,10"
                                                 << "ANA"
                                                 << "" << false << 0.0 << 0.0 << "";
        QTest::newRow("cash, a second finish edits the record") << 1 << "2"
                                                                << "10"
                                                                << "JUAN PEREZ"
                                                                << "20" << true << 4.20 << 24.20 << "JUAN PEREZ";
        QTest::newRow("credit, a second finish edits the record") << 2 << "2"
                                                                  << ""
                                                                  << ""
                                                                  << "5" << true << 19.20 << 24.20 << "CLIENTE N";
        QTest::newRow("cash, a change that pays it in full") << 1 << "2"
                                                             << "10"
                                                             << "JUAN PEREZ"
                                                             << "24,20" << false << 0.0 << 0.0 << "";
        QTest::newRow("credit, a change that pays it in full") << 2 << "2"
                                                               << ""
                                                               << ""
                                                               << "30" << false << 0.0 << 0.0 << "";
    }
    void theUnpaidPartIsRecordedForItsClient()
    {
        QFETCH(int, boton);
        QFETCH(QString, cantidad);
        QFETCH(QString, entrega);
        QFETCH(QString, cliente);
        QFETCH(QString, segunda);
        QFETCH(bool, registro);
        QFETCH(double, pte);
        QFETCH(double, total);
        QFETCH(QString, nombre);
        const bool contado = boton == 1;
        std::int64_t venta = 0;
        testsupport::BoxWatch boxes;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            venta = HastaElCobro(v, {{cantidad, QStringLiteral("1001")}}, QStringLiteral("1"));
            Pagar(QString());
            Pagar(entrega);
            Pagar(QString());
            Pagar(QString());
            // Unpaid (or nothing tendered): the pending section takes the client.
            const bool abierto = pv::pendienteCliente(v)->isEnabled();
            QCOMPARE(QApplication::focusWidget(),
                     abierto ? static_cast<QWidget*>(pv::pendienteCliente(v)) : static_cast<QWidget*>(pv::btnFin(v)));
            if (abierto) {
                QCOMPARE(pv::pendienteCliente(v)->isReadOnly(), !contado);
                if (!contado) QCOMPARE(pv::pendienteCliente(v)->text(), QStringLiteral("CLIENTE N"));
                if (contado && !cliente.isEmpty()) QTest::keyClicks(pv::pendienteCliente(v), cliente);
                // Esc in the pending section does nothing.
                QTest::keyClick(pv::pendienteCliente(v), Qt::Key_Escape);
                QCOMPARE(v.ModoVenta(), TfVenta::Modo::Edicion);
            }
            QTest::mouseClick(pv::btnFin(v), Qt::LeftButton);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            if (segunda.isEmpty()) return;
            // The same sale's payment changed the same day, once it is no longer the run's last.
            (contado ? tienda->menu->UltimaVentaContado : tienda->menu->UltimaVentaCredito) = 0;
            CambiarCobro(v);
            Pagar(QString());
            Pagar(segunda);
            Pagar(QString());
            Pagar(QString());
            if (pv::pendienteCliente(v)->isEnabled() && contado) QCOMPARE(pv::pendienteCliente(v)->text(), cliente);
            QTest::mouseClick(pv::btnFin(v), Qt::LeftButton);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        }));
        // No message but F4's question.
        QCOMPARE(boxes.texts.size(), segunda.isEmpty() ? 0 : 1);
        if (!segunda.isEmpty()) QVERIFY(boxes.texts.front().endsWith(QStringLiteral("Modificamos la forma de cobro?")));
        const std::vector<Pendiente> pendientes = Pendientes(*tienda);
        QCOMPARE(pendientes.size(), std::size_t(registro ? 1 : 0));
        if (!registro) return;
        const Pendiente& p = pendientes.front();
        QCOMPARE(p.tipo, std::string(contado ? "CT " : "CR "));
        QCOMPARE(p.numero, Relleno(std::to_string(venta), 6));
        QCOMPARE(p.ano, std::to_string(QDate::currentDate().year()));
        QCOMPARE(p.fecha, hoy());
        QCOMPARE(p.cliente, Relleno(nombre.toStdString(), 45));
        QCOMPARE(p.pte, pte);
        QCOMPARE(p.total, total);
    }

    void aCashierMayChangeThePendingAmount()
    {
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            HastaElCobro(v, {{QStringLiteral("2"), QStringLiteral("1001")}});
            Pagar(QString());
            Pagar(QStringLiteral("10"));
            Pagar(QString());
            Pagar(QString());
            QCOMPARE(pv::pendienteImporte(v)->text(), QStringLiteral("14,20"));
            QTest::keyClicks(pv::pendienteCliente(v), QStringLiteral("LUIS"));
            Teclear(QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::pendienteImporte(v)));
            pv::pendienteImporte(v)->selectAll();
            QTest::keyClicks(pv::pendienteImporte(v), QStringLiteral("12.5x"));
            QCOMPARE(pv::pendienteImporte(v)->text(), QStringLiteral("12,5"));
            // " &Cobro Pendiente" finishes as "&Finaliza Venta" does.
            QTest::mouseClick(pv::btnPendiente(v), Qt::LeftButton);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        }));
        const std::vector<Pendiente> pendientes = Pendientes(*tienda);
        QCOMPARE(pendientes.size(), std::size_t(1));
        QCOMPARE(pendientes[0].pte, 12.5);
        QCOMPARE(pendientes[0].total, 24.20);
    }

    // A letter typed with Alt held is a letter all the same: the payment method and the
    // pending amount refuse it as any other, a digit with Alt is a digit; Alt+C, the key of
    // " &Cobro Pendiente", still finishes the sale.
    void aLetterTypedWithAltIsNoWayPastThePaymentFilters_data() { AmbasPantallas(); }
    void aLetterTypedWithAltIsNoWayPastThePaymentFilters()
    {
        QFETCH(int, boton);
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            HastaElCobro(v, {{QStringLiteral("2"), QStringLiteral("1001")}}, QStringLiteral("1"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::formaPago(v)));
            pv::formaPago(v)->selectAll();
            QTest::keyClick(pv::formaPago(v), Qt::Key_1, Qt::AltModifier);
            QTest::keyClick(pv::formaPago(v), Qt::Key_X, Qt::AltModifier);
            QCOMPARE(pv::formaPago(v)->text(), QStringLiteral("1"));
            Teclear(QString());
            Pagar(QStringLiteral("10"));
            Pagar(QString());
            Pagar(QString());
            if (boton == 1) QTest::keyClicks(pv::pendienteCliente(v), QStringLiteral("LUIS"));
            Teclear(QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::pendienteImporte(v)));
            // The credit screen's pending amount is the sale's own and takes no keys.
            if (boton == 1) {
                pv::pendienteImporte(v)->selectAll();
                QTest::keyClicks(pv::pendienteImporte(v), QStringLiteral("1"));
                QTest::keyClick(pv::pendienteImporte(v), Qt::Key_2, Qt::AltModifier);
                QTest::keyClick(pv::pendienteImporte(v), Qt::Key_X, Qt::AltModifier);
                QCOMPARE(pv::pendienteImporte(v)->text(), QStringLiteral("12"));
            }
            // The button's key clicks it as a click does, the button shown pressed a moment.
            QTest::keyClick(pv::pendienteImporte(v), Qt::Key_C, Qt::AltModifier);
            QTRY_COMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        }));
        const std::vector<Pendiente> pendientes = Pendientes(*tienda);
        QCOMPARE(pendientes.size(), std::size_t(1));
        QCOMPARE(pendientes[0].pte, boton == 1 ? 12.0 : 14.2);
    }

    void aSaleOfNoAmountLeavesNoRecord_data() { AmbasPantallas(); }
    void aSaleOfNoAmountLeavesNoRecord()
    {
        QFETCH(int, boton);
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            HastaElCobro(v, {}, QStringLiteral("1"));
            Pagar(QString());
            Pagar(QString());
            Pagar(QString());
            Pagar(QString());
            // Nothing tendered on nothing: the record is opened, and the finish drops it.
            QVERIFY(pv::pendienteCliente(v)->isEnabled());
            if (boton == 1) QTest::keyClicks(pv::pendienteCliente(v), QStringLiteral("NADIE"));
            QTest::mouseClick(pv::btnFin(v), Qt::LeftButton);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        }));
        QCOMPARE(Pendientes(*tienda).size(), std::size_t(0));
    }
};

QTEST_MAIN(FinishPendingTest)
#include "finish_pending_test.moc"
