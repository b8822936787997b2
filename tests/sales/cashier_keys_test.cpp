// Keys that reach the program on a Linux desktop: every Ctrl+Alt+Fn key of the sale
// screens (the cash screen's ticket copy and article form) also answers to Ctrl+Shift+Fn,
// as the tooltips say; the ticket copy has a button of its own, shown while browsing.
#include "tests/sales/cajero.h"
#include "tests/sales/filas.h"
#include "tests/support/boxwatch.h"
#include "tests/support/ptypair.h"

using namespace salestest;

namespace {
const std::vector<Venta> kVenta = {{{{"A", 2}, {"B", 1}}, "", 3, 1}};
constexpr Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
}  // namespace

class CashierKeysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;

private slots:
    void initTestCase() { EstiloDelPrograma(); }
    void init()
    {
        tienda = std::make_unique<Tienda>();
        // No time of day on the ticket: two prints of one sale are the same bytes.
        tienda->menu->ConfigImpresion = "NNNNNNNSNNNNNNNNNN0NN";
    }
    void cleanup() { tienda.reset(); }

    void theCopyAnswersToItsKeysAndItsButton_data() { AmbasPantallas(); }
    void theCopyAnswersToItsKeysAndItsButton()
    {
        QFETCH(int, boton);
        const bool contado = boton == 1;
        testsupport::PtyPair ticket(tienda->dir.path());
        tienda->Abrir(kVenta, kVenta);
        tienda->menu->PtoTicket = "COM10";
        tienda->menu->DispositivosPuerto = {{"COM10", ticket.device()}};
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::OperadorFijo, 'S');
        testsupport::BoxWatch boxes;
        std::string original, sustituta, boton_, enVenta;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QPushButton* copia = v.findChild<QPushButton*>(QStringLiteral("Btn_Imprimir_t_copia"));
            QVERIFY(copia);
            QVERIFY(copia->isVisible());
            QVERIFY(copia->toolTip().contains(contado ? QStringLiteral("Ctrl+Alt+F9") : QStringLiteral("Alt+F9")));
            QCOMPARE(copia->toolTip().contains(QStringLiteral("Ctrl+Shift+F9")), contado);
            QTest::keyClick(&v, Qt::Key_F9, contado ? kCtrlAlt : Qt::AltModifier);
            original = ticket.take();
            QTest::keyClick(&v, Qt::Key_F9, kCtrlShift);
            sustituta = ticket.take();
            QTest::mouseClick(copia, Qt::LeftButton);
            boton_ = ticket.take();
            // Not while a sale is entered.
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            QVERIFY(copia->isHidden());
            QTest::keyClick(&v, Qt::Key_F9, kCtrlShift);
            enVenta = ticket.take();
            v.Tipo().Detalle(tienda->dm()).Cancel();
            v.Tipo().Cabecera(tienda->dm()).Cancel();
        }));
        QCOMPARE(boxes.texts, QStringList());
        QVERIFY(contiene(original, L(contado ? "Factura Simplificada : FS-1" : "Fact. Simplificada : FA-1")));
        QCOMPARE(boton_, original);
        // The credit screen has no Ctrl+Alt+F9: Ctrl+Shift+F9 is nothing there either.
        QCOMPARE(sustituta, contado ? original : std::string());
        QCOMPARE(enVenta, std::string());
    }

    void theArticleFormAnswersToCtrlShiftF7()
    {
        tienda->Abrir(kVenta);
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QVERIFY(pv::btnBuscarArticulo(v)->toolTip().contains(QStringLiteral("Ctrl+Alt+F7")));
            QVERIFY(pv::btnBuscarArticulo(v)->toolTip().contains(QStringLiteral("Ctrl+Shift+F7")));
            // The article form is not in this shop's registry: both keys get the same answer.
            const QString ctrlAlt = Tienda::Tecla(v, Qt::Key_F7, kCtrlAlt);
            QVERIFY(!ctrlAlt.isEmpty());
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F7, kCtrlShift), ctrlAlt);
        }));
    }
};

QTEST_MAIN(CashierKeysTest)
#include "cashier_keys_test.moc"
