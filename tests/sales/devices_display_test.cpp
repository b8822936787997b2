// The pole display of the two sale screens on socat pty pairs: what each moment of a sale
// writes, on the display port the settings name (never the screens' design ports), and
// nothing at all without a display.
#include "sales/visorventa.h"
#include "tests/sales/surtido.h"
#include "tests/sales/tienda.h"
#include "tests/support/ptypair.h"

using namespace salestest;
using testsupport::PtyPair;

namespace {

// Two stored sales, so number 2 is the one a screen opens on and the next new sale is number 3.
// Tests decide separately whether sale 2 counts as the run's last.
const std::vector<Venta> kVentas = {
    {{{"A", 1}, {"B", 2}}, "", 1},
    {{{"A", 1}, {"B", 1}, {"C", 3}}, "", 2},
};

// Builds the exact bytes expected for one write: a prefix, then ESC Q, the line letter, the text
// and CR for each entry. {{'A', "FACTURA"}} gives "\x1b@\x0c" followed by "\x1bQAFACTURA\r". The
// list keeps its order and repeated letters, which the credit payment needs because it writes line
// A twice.
std::string pantalla(std::initializer_list<std::pair<char, std::string>> lineas)
{
    std::string t = "\x1b@\x0c";
    // The std::string must come first: a bare literal plus a char would be pointer arithmetic, not
    // concatenation.
    for (const auto& [l, texto] : lineas) t += std::string("\x1bQ") + l + texto + "\r";
    return t;
}

// The greeting carries the menu's working date, so the expected text comes from FechaTrabajo
// rather than from the computer's clock.
std::string hoy(const Tienda& t)
{
    int y = 0, m = 0, d = 0;
    platform::decodeDate(t.menu->FechaTrabajo, y, m, d);
    return QDate(y, m, d).toString(QStringLiteral("dd/MM/yyyy")).toStdString();
}

}  // namespace

class DisplayTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;

private slots:
    // Qt Test runs init and cleanup around each test function and each data row, so the cash and
    // credit rows never share a Tienda.
    void init() { tienda = std::make_unique<Tienda>(); }
    void cleanup() { tienda.reset(); }

    void theTextsOfEachMomentOfASale()
    {
        using namespace sales::visor;
        // Totals use a dot for thousands and a comma for decimals, rounded to two places:
        // 1234567.891 becomes 1.234.567,89.
        QCOMPARE(TextoTotal(1234.5), std::string("1.234,50"));
        QCOMPARE(TextoTotal(0), std::string("0,00"));
        QCOMPARE(TextoTotal(1234567.891), std::string("1.234.567,89"));
        QCOMPARE(Importe(false, "7", TextoTotal(1234.5)), pantalla({{'A', "OP.PERSON. :7"}, {'B', "IMPORTE -> 1.234,50"}}));
        QCOMPARE(Importe(true, "7", "3,00"), pantalla({{'A', "FACTURA :7"}, {'B', "IMPORTE :3,00"}}));
        // Str pads to seven characters and keeps the decimal point, so 20 arrives as "  20.00" and
        // leaves two blanks after "E :". The amounts already passed as text keep their comma.
        QCOMPARE(Cobro(false, "7", "17,50", Str(20.0 + 0.0, 7, 2), "2,50"),
                 pantalla({{'A', "OP.PERSON. :7"}, {'A', "TOTAL :17,50"}, {'B', "E :  20.00/D :2,50"}}));
        QCOMPARE(Cobro(true, "7", "17,50", Str(20.0, 7, 2), "2,50"),
                 pantalla({{'A', "TOTAL :17,50"}, {'B', "E:  20.00/D:2,50"}}));
        // Operation 1 announces a new sale and 3 a change. Leading blanks of the total are
        // dropped, and the cash variant further down ignores the total and writes line A alone.
        QCOMPARE(Operacion(false, 1, "7", "  3,00"), pantalla({{'A', "NUEVA VENTA :7"}, {'B', "TOTAL OP->3,00"}}));
        QCOMPARE(Operacion(false, 3, "7", "3,00"), pantalla({{'A', "MODIFICANDO OP :7"}, {'B', "TOTAL OP->3,00"}}));
        QCOMPARE(Operacion(true, 1, "7", "3,00"), pantalla({{'A', "NUEVA VENTA :7"}}));
        QCOMPARE(Operacion(true, 3, "7", "3,00"), pantalla({{'A', "MODIFICA VENTA :7"}}));
        QCOMPARE(Saludo("05/03/2014"), pantalla({{'A', "FACTURA"}, {'B', "05/03/2014"}}));
        // The clearing text is the single byte 0x0c, without the "\x1b@" that starts the other
        // texts. It is what the tests below expect when a screen closes.
        QCOMPARE(Borrado(), std::string("\x0c"));
    }

    // Qt Test finds the rows by the _data suffix; they fill the "boton" column that QFETCH reads,
    // where 1 means the cash screen.
    void eachScreenWritesItsSaleToTheDisplayPortSet_data() { AmbasPantallas(); }
    void eachScreenWritesItsSaleToTheDisplayPortSet()
    {
        QFETCH(int, boton);
        const bool contado = boton == 1;
        // The second pair stands on the design ports COM1 and COM3, so a text sent to either of
        // them is caught by the last check instead of vanishing.
        PtyPair visor(tienda->dir.path()), diseno(tienda->dir.path());
        tienda->Abrir(kVentas, kVentas);
        // Marks sale 2 as the last of this run for the screen under test. Without it F4 would ask
        // a question and allow only the payment to change.
        if (contado) tienda->menu->UltimaVentaContado = 2;
        else tienda->menu->UltimaVentaCredito = 2;
        // The display on COM7; the screens' design ports lead elsewhere.
        tienda->menu->PtoVisor = "COM7";
        tienda->menu->DispositivosPuerto = {{"COM7", visor.device()}, {"COM1", diseno.device()}, {"COM3", diseno.device()}};
        // A failed check inside the lambda returns from the lambda only, not from the test
        // function.
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            QCOMPARE(visor.take(), pantalla({{'A', "FACTURA"}, {'B', hoy(*tienda)}}));
            const std::string numero = pv::numero(v)->text().toStdString();
            QCOMPARE(numero, std::string("2"));
            // This text has no thousands dot, so it matches what the display shows only for totals
            // under 1000.
            const std::string total =
                QString::number(cab.FieldByName("TOTAL_EU").AsFloat(), 'f', 2).replace('.', ',').toStdString();
            // A zero total would let the comparisons below pass even if the screen never read the
            // sale.
            QVERIFY(total != "0,00");

            // F4 on the run's last sale: the change notice.
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F4), QString());
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Edicion);
            QCOMPARE(visor.take(), contado ? pantalla({{'A', "MODIFICA VENTA :2"}})
                                           : pantalla({{'A', "MODIFICANDO OP :2"}, {'B', "TOTAL OP->" + total}}));
            // A line entered, the payment and a new sale, as line entry and payment call them.
            v.VisorImporte();
            QCOMPARE(visor.take(), contado ? pantalla({{'A', "FACTURA :2"}, {'B', "IMPORTE :" + total}})
                                           : pantalla({{'A', "OP.PERSON. :2"}, {'B', "IMPORTE -> " + total}}));
            // The amounts handed over are set in the open header record, and the change goes in as
            // ten-thousandths: 25000 is shown as 2,50. Both have to be in place before VisorCobro
            // writes them.
            cab.FieldByName("ENTREGA").SetAsFloat(20);
            cab.FieldByName("ENTREGA1").SetAsFloat(0);
            AccesoVenta::PonerImporteCambio(v, 25000);
            v.VisorCobro();
            QCOMPARE(visor.take(),
                     contado ? pantalla({{'A', "TOTAL :" + total}, {'B', "E:  20.00/D:2,50"}})
                             : pantalla({{'A', "OP.PERSON. :2"}, {'A', "TOTAL :" + total}, {'B', "E :  20.00/D :2,50"}}));
            // Called directly while the sale is still being changed, so the notice carries the
            // current number 2 and no new sale begins.
            v.VisorOperacion(1);
            QCOMPARE(visor.take(), contado ? pantalla({{'A', "NUEVA VENTA :2"}})
                                           : pantalla({{'A', "NUEVA VENTA :2"}, {'B', "TOTAL OP->" + total}}));
            // Esc in the operator field gives the change up; Esc again closes the screen.
            pv::operador(v)->setFocus();
            QTest::keyClick(&v, Qt::Key_Escape);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            QTest::keyClick(&v, Qt::Key_Escape);
            QVERIFY(!v.isVisible());
        }));
        // Everything up to the new sale notice was already taken, so this also shows that giving
        // up the change writes nothing: closing sends the one clearing byte.
        QCOMPARE(visor.take(), std::string("\x0c"));
        QCOMPARE(diseno.take(), std::string());
    }

    // Typed at the counter: F2 shows the sale that was on the screen as the new one
    // begins, and each completed line shows the running total.
    void aSaleTypedByKeysShowsItsNoticeAndRunningTotal()
    {
        PtyPair visor(tienda->dir.path());
        tienda->Abrir(kVentas, kVentas);
        Surtido surtido(*tienda);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::PreciosFijos, 'S');
        tienda->menu->PtoVisor = "COM7";
        tienda->menu->DispositivosPuerto = {{"COM7", visor.device()}};
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            visor.take();  // the greeting
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            // The notice still has number 2; only the completed line below shows the new sale's
            // number, 3.
            QCOMPARE(visor.take(), pantalla({{'A', "NUEVA VENTA :2"}}));
            // The entries name no field, so their order matters: operator, quantity, then
            // reference. Two units of 1001 come to 24,20.
            Teclear(QString());  // the operator
            Teclear(QStringLiteral("2"));
            Teclear(QStringLiteral("1001"));
            QCOMPARE(visor.take(), pantalla({{'A', "FACTURA :3"}, {'B', "IMPORTE :24,20"}}));
        }));
    }

    void changingTheMethodOfPaymentOfAnEarlierSaleShowsItsTotal_data() { AmbasPantallas(); }
    // The run's last sale numbers are left unset here, which sends F4 down the path that asks
    // first. Answering Y opens the payment of sale 2, and answering N must leave both the sale and
    // the display alone.
    void changingTheMethodOfPaymentOfAnEarlierSaleShowsItsTotal()
    {
        QFETCH(int, boton);
        const bool contado = boton == 1;
        PtyPair visor(tienda->dir.path());
        tienda->Abrir(kVentas, kVentas);
        tienda->menu->PtoVisor = "COM2";
        tienda->menu->DispositivosPuerto = {{"COM2", visor.device()}};
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            QCOMPARE(visor.take(), pantalla({{'A', "FACTURA"}, {'B', hoy(*tienda)}}));
            const std::string total =
                QString::number(cab.FieldByName("TOTAL_EU").AsFloat(), 'f', 2).replace('.', ',').toStdString();
            // Not the run's last sale: only its payment may change, after the question.
            QVERIFY(!Tienda::Tecla(v, Qt::Key_F4, Qt::NoModifier, Qt::Key_Y).isEmpty());
            QCOMPARE(visor.take(), contado ? pantalla({{'A', "FACTURA :2"}, {'B', "IMPORTE :" + total}})
                                           : pantalla({{'A', "OP.PERSON. :2"}, {'B', "IMPORTE -> " + total}}));
            // The payment panel is open on that sale; Esc finishes it as it stands.
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Modifica);
            // The question box had the keyboard, so the screen has to be active again before Esc
            // is sent to it.
            v.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&v));
            QTest::keyClick(&v, Qt::Key_Escape);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            visor.take();  // the payment, shown as it is taken
            // No: nothing is written.
            QVERIFY(!Tienda::Tecla(v, Qt::Key_F4, Qt::NoModifier, Qt::Key_N).isEmpty());
            QCOMPARE(visor.take(), std::string());
        }));
        QCOMPARE(visor.take(), std::string("\x0c"));
    }

    void noDisplayMeansNoBytesAtAll_data() { AmbasPantallas(); }
    void noDisplayMeansNoBytesAtAll()
    {
        QFETCH(int, boton);
        PtyPair com(tienda->dir.path());
        tienda->Abrir(kVentas, kVentas);
        tienda->menu->UltimaVentaContado = 2;
        tienda->menu->UltimaVentaCredito = 2;
        // Both design ports lead to the same pair, so a fallback to either one would leave bytes
        // to find.
        tienda->menu->DispositivosPuerto = {{"COM1", com.device()}, {"COM3", com.device()}};
        // An empty name, blanks, and "Nada" with or without blanks around it all mean that there
        // is no display.
        for (const char* puerto : {"", "  ", "Nada", " Nada "}) {
            tienda->menu->PtoVisor = puerto;
            QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
                QCOMPARE(Tienda::Tecla(v, Qt::Key_F4), QString());
                v.VisorImporte();
                v.VisorCobro();
                v.VisorOperacion(1);
                v.VisorOperacion(3);
                // Giving the change up returns the sale to browsing, so the next port name starts
                // from the same state.
                pv::operador(v)->setFocus();
                QTest::keyClick(&v, Qt::Key_Escape);
            }));
            // Read after the screen has closed, so even the clearing byte has to be absent.
            QCOMPARE(com.take(), std::string());
        }
    }
};

QTEST_MAIN(DisplayTest)
#include "devices_display_test.moc"
