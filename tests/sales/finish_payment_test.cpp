// Changing only the payment of a stored sale (F4 on a sale other than the run's last):
// its payment fields and its pending record change, nothing else of it or of any other
// sale; a sale of an earlier day keeps its pending record as it was.
#include "tests/sales/cobro.h"

using namespace salestest;

namespace {

// Two sales of two lines: 4,84 each.
const std::vector<Venta> kVentas = {{{{"A", 2}, {"B", 1}}, "", 1, 1}, {{{"A", 2}, {"B", 1}}, "", 1, 1}};

// Read in binary, so that two readings compare byte for byte with no line-end translation. A file
// that cannot be opened gives an empty string.
std::string bytes(const std::string& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

}  // namespace

// The sales are stored beforehand by the shop and not typed on the screen, so each test compares
// the files as they were with the files after a payment-only change.
class FinishPaymentTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    // Payment method numbers by name, read from the shop in `init` so that the tests do not rely
    // on fixed codes.
    std::map<std::string, std::int64_t> formas;

    // Moves the first stored sale of the screen's kind to yesterday.
    void AyerLaPrimera(int boton)
    {
        auto& d = tienda->dm();
        engine::TDvDbf& cab = boton == 1 ? d.TB_CTDO_CAB : d.TB_CDTO_CAB;
        // The header's store rule names the client from the clients' file.
        d.TB_CONTROL.Open();
        // The clients must be open before the header is posted, as its store rule looks the client
        // up there.
        d.TB_CLIENTES.Open();
        cab.Open();
        cab.First();
        const QDate ayer = QDate::currentDate().addDays(-1);
        cab.Edit();
        cab.FieldByName("FECHA").SetValue(platform::encodeDate(ayer.year(), ayer.month(), ayer.day()));
        cab.Post();
        // Every table is closed again, so the screen opens them afresh and meets the sale with its
        // new date.
        for (engine::TDvDbf* t : d.Tables()) t->Close();
    }

private slots:
    void init()
    {
        tienda = std::make_unique<Tienda>();
        // The same two sales are given for cash and for credit, so both screens start with sales 1
        // and 2 and can share one test body.
        tienda->Abrir(kVentas, kVentas);
        formas = FormasDePago(*tienda);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::Impagados, 'S');
    }
    void cleanup() { tienda.reset(); }

    // The date decides the pending record: a change made on the day of the sale writes one, and a
    // change to yesterday's sale must leave none.
    void onlyThePaymentAndThePendingRecordChange_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<bool>("ayer");
        QTest::newRow("cash, today") << 1 << false;
        QTest::newRow("credit, today") << 2 << false;
        QTest::newRow("cash, an earlier day") << 1 << true;
        QTest::newRow("credit, an earlier day") << 2 << true;
    }
    void onlyThePaymentAndThePendingRecordChange()
    {
        QFETCH(int, boton);
        QFETCH(bool, ayer);
        const bool contado = boton == 1;
        if (ayer) AyerLaPrimera(boton);
        const char* cabeceras = contado ? "datos_cc.dbf" : "datos_dc.dbf";
        // The sale's lines are in a file apart from its headers, so that file can be compared
        // whole.
        const std::string lineas = tienda->anoDir() + (contado ? "/datos_cl.dbf" : "/datos_dl.dbf");
        const Pago antes1 = PagoGuardado(*tienda, cabeceras, 1);
        const Pago antes2 = PagoGuardado(*tienda, cabeceras, 2);
        const std::string lineasAntes = bytes(lineas);
        // Sale 2 is named as the last of the run on both screens. Sale 1 is then an older one, and
        // for it F4 offers a change of payment alone.
        tienda->menu->UltimaVentaContado = 2;
        tienda->menu->UltimaVentaCredito = 2;
        const QString tarjeta = QString::number(formas.at("TARJETA"));
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            // The screen opens on the latest sale, and one page up leads to sale 1.
            QTest::keyClick(&v, Qt::Key_PageUp);
            QCOMPARE(pv::numero(v)->text(), QStringLiteral("1"));
            QVERIFY(!Tienda::Tecla(v, Qt::Key_F4, Qt::NoModifier, Qt::Key_Return).isEmpty());
            v.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&v));
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Modifica);
            QVERIFY(!pv::panelCobro(v)->isHidden());
            // The line panel stays hidden: in this mode the cashier gets to the payment but not to
            // the articles sold.
            QVERIFY(pv::panelLinea(v)->isHidden());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::formaPago(v)));
            Pagar(tarjeta);
            QCOMPARE(pv::nombreFormaPago(v)->text(), QStringLiteral("TARJETA"));
            Pagar(QStringLiteral("2"));
            Pagar(QString());
            Pagar(QString());
            // The sale comes to 4,84 and 2 is tendered, so the change shows 2 - 4,84 = -2,84, the
            // part still owed.
            QCOMPARE(pv::cambio(v)->text(), QStringLiteral("   -2,84"));
            // A cash sale needs a name typed for its pending record; a credit sale brings its own
            // client, checked at the end as CLIENTE N.
            if (contado) QTest::keyClicks(pv::pendienteCliente(v), QStringLiteral("PEPE"));
            QTest::mouseClick(pv::btnFin(v), Qt::LeftButton);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            QCOMPARE(pv::numero(v)->text(), QStringLiteral("1"));
        }));
        // The run's last sale is still the one it was.
        QCOMPARE(contado ? tienda->menu->UltimaVentaContado : tienda->menu->UltimaVentaCredito, std::int64_t(2));
        const Pago despues1 = PagoGuardado(*tienda, cabeceras, 1);
        const Pago despues2 = PagoGuardado(*tienda, cabeceras, 2);
        QCOMPARE(despues1.fcobro, formas.at("TARJETA"));
        QCOMPARE(despues1.incrementa, std::string("N"));
        QCOMPARE(despues1.entrega, 2.0);
        QCOMPARE(despues1.entrega1, 0.0);
        QCOMPARE(despues1.fcobro1, std::int64_t(0));
        QCOMPARE(despues1.increment1, std::string("S"));
        // What was read of each sale besides its payment must match the values taken before the
        // screen opened. Sale 2 is checked as well, in case the change landed on the wrong record.
        QCOMPARE(despues1.resto, antes1.resto);
        QCOMPARE(despues2.resto, antes2.resto);
        QCOMPARE(despues2.fcobro, antes2.fcobro);
        QCOMPARE(despues2.entrega, antes2.entrega);
        QCOMPARE(bytes(lineas), lineasAntes);
        const std::vector<Pendiente> pendientes = Pendientes(*tienda);
        QCOMPARE(pendientes.size(), std::size_t(ayer ? 0 : 1));
        // An earlier day's sale leaves the list empty, so the test ends here, before it reads the
        // first element.
        if (ayer) return;
        QCOMPARE(pendientes[0].tipo, std::string(contado ? "CT " : "CR "));
        QCOMPARE(pendientes[0].numero, Relleno("1", 6));
        // The debt is stored as a positive amount, 4,84 - 2 = 2,84, though the screen showed it as
        // negative change.
        QCOMPARE(pendientes[0].pte, 2.84);
        QCOMPARE(pendientes[0].total, 4.84);
        QCOMPARE(pendientes[0].cliente, Relleno(contado ? "PEPE" : "CLIENTE N", 45));
    }
};

QTEST_MAIN(FinishPaymentTest)
#include "finish_payment_test.moc"
