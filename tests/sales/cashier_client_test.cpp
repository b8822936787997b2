// The credit screen's client box at F2: it holds "0" selected, so the client's number
// typed over it is the number looked up (1 finds client 1, not 10).
#include "tests/sales/clienteuno.h"
#include "tests/sales/surtido.h"

using namespace salestest;

class CashierClientTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;

private slots:
    void cleanup() { tienda.reset(); }

    void theClientNumberIsTypedOverTheZero()
    {
        tienda = std::make_unique<Tienda>();
        tienda->Abrir({});
        Surtido surtido(*tienda);
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::operador(v)));
            Teclear(QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cliente(v)));
            ClienteUnoSobreElCero(*tienda, v, [] { Teclear(QStringLiteral("1")); });
        }));
    }
};

QTEST_MAIN(CashierClientTest)
#include "cashier_client_test.moc"
