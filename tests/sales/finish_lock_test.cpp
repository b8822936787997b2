// A finish whose write another desktop's lock refuses: the refusal is told, the sale stays
// in the payment panel in edit with nothing shown as finished, and once the other desktop
// lets go the same finish stores it.
#include "engine/dvcommon.h"
#include "tests/sales/cobro.h"
#include "tests/sales/regionregistro.h"
#include "tests/support/escalatiempo.h"

using namespace salestest;

// Both tests go through the same steps: a second program locks one record, a finish is refused,
// the lock is released and the same button is pressed again. They differ in the record held, the
// sale's header or its pending collection.
class FinishLockTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;

private slots:
    void init()
    {
        TiendaConSurtido(tienda, surtido);
        // A refused lock is given up soon: the other desktop holds it until told.
        tienda->dm().lockWait.boundMs = 100;
        // Every write reaches the file at once, as on a shared folder, so the file tells.
        engine::SetFlushOnWriteState(true);
    }
    void cleanup()
    {
        // The flush setting belongs to the engine and not to the shop, so it is put back here or
        // it would carry over into whatever runs next.
        engine::SetFlushOnWriteState(false);
        surtido.reset();
        tienda.reset();
    }

    void aRefusedWriteLeavesTheSaleInThePanelUntilItCanBeStored_data() { AmbasPantallas(); }
    void aRefusedWriteLeavesTheSaleInThePanelUntilItCanBeStored()
    {
        QFETCH(int, boton);
        const bool contado = boton == 1;
        // Button 1 is the cash screen and any other the credit one; each keeps its headers in a
        // file of its own within the year's folder.
        const std::string fichero = tienda->anoDir() + (contado ? "/datos_cc.dbf" : "/datos_dc.dbf");
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            // This is the screen's own header table, not a second one: its record number says
            // which record to lock, and its state shows whether the edit is still open.
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            venta = HastaElCobro(v, {{QStringLiteral("1"), QStringLiteral("1001")}});
            Pagar(QString());
            Pagar(QStringLiteral("20"));
            // Another desktop holds the sale's header record.
            const auto [offset, largo] = RegionDeRegistro(fichero, cab.RecNo());
            testsupport::ProgramSession otro({VENDARO_LOCKPROBE, "hold", fichero, "66", offset, largo});
            // The click must wait for this answer. Without it the finish could be stored before
            // the other program holds the record, and nothing would be refused.
            QCOMPARE(otro.next(), std::string("ready 0 0"));
            QTest::mouseClick(pv::btnFin(v), Qt::LeftButton);
            QCOMPARE(tienda->avisosMotor, std::vector<std::string>{"Lock failed [Post]"});
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Edicion);
            QVERIFY(!pv::panelCobro(v)->isHidden());
            QCOMPARE(cab.State(), platform::DataSetState::Edit);
            QVERIFY(pv::estadoCambio(v)->text().isEmpty());
            // The run's last sale is noted only once the sale is stored, so after the refusal it
            // still has its starting value of 0.
            QCOMPARE(contado ? tienda->menu->UltimaVentaContado : tienda->menu->UltimaVentaCredito, std::int64_t(0));
            // Read from the file and not from the screen: the 20 typed is still in the open edit,
            // while the stored record shows 0.
            QCOMPARE(PagoGuardado(*tienda, contado ? "datos_cc.dbf" : "datos_dc.dbf", venta).entrega, 0.0);

            // It lets go: the same button finishes the sale.
            otro.tell("");
            std::string resto;
            // The test waits for the other program to end its output before it clicks again, so
            // the second try does not meet a lock still held. The limit is a minute, scaled for
            // slow machines.
            QVERIFY(otro.rest(resto, std::chrono::steady_clock::now() + testsupport::Scaled(std::chrono::seconds(60))));
            QTest::mouseClick(pv::btnFin(v), Qt::LeftButton);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            QCOMPARE(cab.State(), platform::DataSetState::Browse);
            // One unit of 12,10 paid with 20 gives back 7,90. The text was empty after the refusal
            // and appears only with the finish that succeeds.
            QCOMPARE(pv::estadoCambio(v)->text(), QStringLiteral("Ult. Devolución :     7,90  "));
        }));
        // Still one notice, the one of the first try: the second finish added none.
        QCOMPARE(tienda->avisosMotor.size(), std::size_t(1));
        QCOMPARE(contado ? tienda->menu->UltimaVentaContado : tienda->menu->UltimaVentaCredito, venta);
        QCOMPARE(PagoGuardado(*tienda, contado ? "datos_cc.dbf" : "datos_dc.dbf", venta).entrega, 20.0);
    }

    void aRefusedPendingRecordKeepsThePaymentOpenToo()
    {
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::Impagados, 'S');
        // Pending collections are kept in the general data folder, not in the year's folder where
        // the sale headers are.
        const std::string fichero = tienda->menu->DirDatos + "/datos_i.dbf";
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            // Two units of 12,10 make 24,20. The 10 paid below leaves 14,20 pending, which the
            // first finish records under JUAN.
            HastaElCobro(v, {{QStringLiteral("2"), QStringLiteral("1001")}});
            Pagar(QString());
            Pagar(QStringLiteral("10"));
            Pagar(QString());
            Pagar(QString());
            QTest::keyClicks(pv::pendienteCliente(v), QStringLiteral("JUAN"));
            QTest::mouseClick(pv::btnFin(v), Qt::LeftButton);
            QCOMPARE(Pendientes(*tienda).size(), std::size_t(1));
            // Its payment changed later; another desktop holds the pending record meanwhile.
            tienda->menu->UltimaVentaContado = 0;
            // The last sale was set to 0 just above, so F4 asks whether to change the payment, and
            // Return accepts. An empty text would mean that no question came up.
            QVERIFY(!Tienda::Tecla(v, Qt::Key_F4, Qt::NoModifier, Qt::Key_Return).isEmpty());
            v.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&v));
            Pagar(QString());
            Pagar(QStringLiteral("20"));
            Pagar(QString());
            Pagar(QString());
            // Record 1 is the pending record made by the first finish, the only one in the file as
            // checked above.
            const auto [offset, largo] = RegionDeRegistro(fichero, 1);
            testsupport::ProgramSession otro({VENDARO_LOCKPROBE, "hold", fichero, "66", offset, largo});
            QCOMPARE(otro.next(), std::string("ready 0 0"));
            QTest::mouseClick(pv::btnFin(v), Qt::LeftButton);
            QCOMPARE(tienda->avisosMotor, std::vector<std::string>{"Lock failed [Post]"});
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Modifica);
            QVERIFY(!pv::panelCobro(v)->isHidden());
            // The lock is on another file, yet the header must stay in edit too: a sale stored
            // with the new payment beside the old pending amount would not agree with it.
            QCOMPARE(cab.State(), platform::DataSetState::Edit);
            QCOMPARE(Pendientes(*tienda).front().pte, 14.20);

            otro.tell("");
            std::string resto;
            QVERIFY(otro.rest(resto, std::chrono::steady_clock::now() + testsupport::Scaled(std::chrono::seconds(60))));
            QTest::mouseClick(pv::btnFin(v), Qt::LeftButton);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        }));
        const std::vector<Pendiente> pendientes = Pendientes(*tienda);
        // The retry edits the record already there and adds no second one. Its amount goes from
        // 14,20 to 24,20 - 20 = 4,20, and the client typed the first time is kept.
        QCOMPARE(pendientes.size(), std::size_t(1));
        QCOMPARE(pendientes[0].pte, 4.20);
        QCOMPARE(pendientes[0].cliente, Relleno("JUAN", 45));
    }
};

QTEST_MAIN(FinishLockTest)
#include "finish_lock_test.moc"
