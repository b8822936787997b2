// The credit screen's client box at F2: it holds "0" selected, so the client's number
// typed over it is the number looked up (1 finds client 1, not 10).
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
            engine::TDvDbf& cab = tienda->dm().TB_CDTO_CAB;
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(v.OPERADOR));
            Teclear(QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(v.CLIENTE));
            QCOMPARE(v.CLIENTE->text().trimmed(), QStringLiteral("0"));
            QCOMPARE(v.CLIENTE->selectedText().trimmed(), QStringLiteral("0"));
            // A client that does not exist would be refused with a box: it is answered
            // and kept to be shown.
            QString caja;
            const auto visto = Tienda::CuandoAparezca<QMessageBox>([&caja](QMessageBox& box) {
                caja = box.text();
                QTest::keyClick(&box, Qt::Key_Return);
            });
            Teclear(QStringLiteral("1"));
            QCOMPARE(caja, QString());
            QCOMPARE(cab.FieldByName("CLIENTE").AsInteger(), std::int64_t(1));
            QCOMPARE(v.D_NOMBRE->text().trimmed(), QStringLiteral("CLIENTE N"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(v.CDBEdit1));
        }));
    }
};

QTEST_MAIN(CashierClientTest)
#include "cashier_client_test.moc"
