// Every text of a credit sale's tickets reaches the ticket port in the printer's code page
// (858, 850 with the euro): a credit sale to "ONG PEÑA ÁLVAREZ" typed on the screen and
// paid by "TARJETA DÉBITO", then its ticket (F9), its copy (Alt+F9) and its gift ticket
// (F8) read from a socat pty. The client's name, the shop's address, the operator's name
// and the payment method's carry the OEM bytes (Ñ A5h, Á B5h, É 90h, í A1h, ó A2h) and
// never the Windows bytes the tables hold (D1h, C1h, C9h, EDh, F3h).
#include "tests/sales/cobro.h"
#include "tests/sales/filas.h"
#include "tests/support/boxwatch.h"
#include "tests/support/ptypair.h"

using namespace salestest;

namespace {

// Each text as the tables hold it (Windows code page) and as the printer must get it.
struct Texto {
    std::string tabla, impresora;
};
const Texto kCliente{
    "ONG PE\xd1"
    "A \xc1"
    "LVAREZ",
    "ONG PE\xa5"
    "A \xb5"
    "LVAREZ"};
const Texto kDomicilio{"Avda. Constituci\xf3n, 5", "Avda. Constituci\xa2n, 5"};
const Texto kOperadora{
    "Luc\xed"
    "a",
    "Luc\xa1"
    "a"};
const Texto kTarjeta{
    "TARJETA D\xc9"
    "BITO",
    "TARJETA D\x90"
    "BITO"};

}  // namespace

class MoneyCodepageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;
    std::int64_t tarjeta = 0;

private slots:
    void init()
    {
        TiendaConSurtido(tienda, surtido);
        auto& d = tienda->dm();
        d.TB_CONTROL.Open();
        d.TB_CLIENTES.Open();
        QVERIFY(d.TB_CLIENTES.Locate("CODIGO", {platform::Variant(1LL)}, {}));
        d.TB_CLIENTES.Edit();
        d.TB_CLIENTES.FieldByName("NOMBRE").SetAsString(kCliente.tabla);
        d.TB_CLIENTES.Post();
        d.TB_FPAGOS.Open();
        d.TB_FPAGOS.Append();
        d.TB_FPAGOS.FieldByName("FPAGO").SetAsString(kTarjeta.tabla);
        d.TB_FPAGOS.FieldByName("INCREMENTA").SetAsString("N");
        d.TB_FPAGOS.Post();
        tarjeta = d.TB_FPAGOS.FieldByName("CODIGO").AsInteger();
        for (engine::TDvDbf* t : d.Tables()) t->Close();
        QVERIFY(tienda->CambiarControl([](engine::TDvDbf& c) {
            c.FieldByName("EMPRESA").SetAsString("FERRETERIA LOPEZ");
            c.FieldByName("DOMICILIO").SetAsString(kDomicilio.tabla);
            c.FieldByName("EMP3").SetAsString(kOperadora.tabla);
        }));
        tienda->menu->ConfigImpresion = "SSSSSSSSSSSSSSSSSS5NS";
    }
    void cleanup()
    {
        surtido.reset();
        tienda.reset();
    }

    void theClientsNameAndEveryTextGoOutInThePrintersCodePage()
    {
        testsupport::PtyPair ticket(tienda->dir.path());
        tienda->menu->PtoTicket = "LPT1";
        tienda->menu->DispositivosPuerto = {{"LPT1", ticket.device()}};
        testsupport::BoxWatch boxes;
        std::string venta, copia, regalo;
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            Tienda::Tecla(v, Qt::Key_F2);
            pv::operador(v)->selectAll();
            Teclear(QStringLiteral("3"));
            pv::cliente(v)->selectAll();
            Teclear(QStringLiteral("1"));
            QCOMPARE(pv::nombreCliente(v)->text().trimmed(), QString::fromUtf8("ONG PEÑA ÁLVAREZ"));
            Teclear(QStringLiteral("1"));
            Teclear(QStringLiteral("1001"));  // CAMISA, 12,10
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTest::keyClick(pv::descuentoVenta(v), Qt::Key_Return);
            Pagar(QString::number(tarjeta));
            QCOMPARE(pv::nombreFormaPago(v)->text(), QString::fromUtf8("TARJETA DÉBITO"));
            Pagar(QStringLiteral("20"));
            Pagar(QString());
            Pagar(QString());
            QTest::keyClick(pv::btnFin(v), Qt::Key_Return);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            ticket.take();
            QTest::keyClick(&v, Qt::Key_F9);
            venta = ticket.take();
            QTest::keyClick(&v, Qt::Key_F9, Qt::AltModifier);
            copia = ticket.take();
            QTest::keyClick(&v, Qt::Key_F8);
            regalo = ticket.take();
        }));
        QCOMPARE(boxes.texts, QStringList());
        const std::string nombre = L(" ") + L(kCliente.impresora) + L(" ");
        const std::string domicilio = L(std::string(10, ' ') + kDomicilio.impresora);
        const std::string atendio = L(" LE ATENDIO " + kOperadora.impresora);
        QVERIFY(contiene(venta, domicilio));
        QVERIFY(contiene(venta, nombre));
        QVERIFY(contiene(venta, L("      " + kTarjeta.impresora + "........." + "      20.00")));
        QVERIFY(contiene(venta, atendio));
        QVERIFY(contiene(copia, domicilio));
        QVERIFY(contiene(copia, nombre));
        QVERIFY(contiene(regalo, domicilio));
        QVERIFY(contiene(regalo, atendio));
        for (const std::string* b : {&venta, &copia, &regalo})
            for (char ansi : {'\xd1', '\xc1', '\xc9', '\xed', '\xf3'})
                QVERIFY2(b->find(ansi) == std::string::npos, "a byte of the Windows code page reached the printer");
    }
};

QTEST_MAIN(MoneyCodepageTest)
#include "money_codepage_test.moc"
