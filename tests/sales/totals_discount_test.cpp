// The whole sale's discount box: Esc after the last line moves to it, Enter confirms it;
// a changed discount reaches every stored line and the header's totals, the credit
// client's own discount is proposed, a restricted login is held to its cap.
#include "datamodel/qrprev.h"
#include "platform/qt/dbtext.h"
#include "tests/sales/cabeceras.h"
#include "tests/support/ptypair.h"

using namespace salestest;

// Drives both sale screens by keyboard and mouse and then checks what the sale's discount left in
// the stored tables. Each test opens a screen through Tienda::Pantalla, enters lines of article
// 1001, leaves line entry for the discount box and confirms it, which brings up the payment panel.
// Where stored figures are checked, the sale's number is noted while the screen is open, the
// script posts the header itself, and the lines are read back by that number once the screen has
// closed. One test watches the ticket port instead.
class TotalsDiscountTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;
    // The code of the client with the discount, as typed into the client box; it is not the
    // percentage.
    std::int64_t clienteConDto = 0;

    // A client with a discount of 20 % of its own.
    void ClienteConDescuento()
    {
        // CODIGO is not set here but read back after Post, while the new record is still the
        // current one, so it has to be taken before the tables are closed. The closing loop leaves
        // the tables as a screen expects to find them.
        auto& d = tienda->dm();
        d.TB_CONTROL.Open();
        d.TB_CLIENTES.Open();
        d.TB_CLIENTES.Append();
        d.TB_CLIENTES.FieldByName("NOMBRE").SetAsString("CON DESCUENTO");
        d.TB_CLIENTES.FieldByName("DTO").SetAsInteger(20);
        d.TB_CLIENTES.FieldByName("EXCENTO").SetAsString("N");
        d.TB_CLIENTES.Post();
        clienteConDto = d.TB_CLIENTES.FieldByName("CODIGO").AsInteger();
        for (engine::TDvDbf* t : d.Tables()) t->Close();
    }

private slots:
    // Qt Test calls this before every test function and again for every data row, so no sale or
    // setting carries over from one row to the next. The client is added second because it is
    // written through the data module of the shop just made.
    void init()
    {
        TiendaConSurtido(tienda, surtido);
        ClienteConDescuento();
    }
    void cleanup()
    {
        // The articles' fixture goes first, while the shop is still whole; the shop's destructor
        // then frees the data module and the menu.
        surtido.reset();
        tienda.reset();
    }

    void theDiscountReachesEveryLineAndTheTotals_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<bool>("conDtoCliente");  // credit: the client with 20 %
        QTest::addColumn<bool>("restringido");    // a login held to 10 %
        QTest::addColumn<QString>("tecleado");    // blank: the box left as it shows
        QTest::addColumn<int>("propuesto");       // the box's number on entering
        QTest::addColumn<int>("dto");             // what every line keeps
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("impDto");
        // Two lines of 12,10 with tax: 2 units and 1 unit.
        QTest::newRow("cash, 10 %") << 1 << false << false << "10" << 0 << 10 << 32.67 << 3.63;
        // Nothing is typed and the box shows 0, so the full price stays: 3 units at 12,10 make
        // 36,30.
        QTest::newRow("cash, left at 0") << 1 << false << false << "" << 0 << 0 << 36.30 << 0.0;
        QTest::newRow("credit, 10 %") << 2 << false << false << "10" << 0 << 10 << 32.67 << 3.63;
        // 20 % off 12,10 leaves 9,68 a unit, so 3 units come to 29,04 and the discount to 7,26.
        QTest::newRow("credit, the client's 20 % proposed") << 2 << true << false << "" << 20 << 20 << 29.04 << 7.26;
        QTest::newRow("credit, the client's 20 % typed over") << 2 << true << false << "10" << 20 << 10 << 32.67 << 3.63;
        // The 25 typed is held to the cap of 10, so the figures equal those of the plain 10 % row:
        // 3 x 10,89 = 32,67.
        QTest::newRow("restricted, 25 % cut to 10") << 1 << false << true << "25" << 0 << 10 << 32.67 << 3.63;
        QTest::newRow("restricted, 10 % kept") << 2 << false << true << "10" << 0 << 10 << 32.67 << 3.63;
    }
    void theDiscountReachesEveryLineAndTheTotals()
    {
        QFETCH(int, boton);
        QFETCH(bool, conDtoCliente);
        QFETCH(bool, restringido);
        QFETCH(QString, tecleado);
        QFETCH(int, propuesto);
        QFETCH(int, dto);
        QFETCH(double, total);
        QFETCH(double, impDto);
        tienda->menu->Restringido = restringido;
        // The cap is set for every row but binds only a restricted login; the unrestricted row
        // with the client's 20 % shows that it is otherwise ignored.
        tienda->menu->DtoMaximoOperador = "10";
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            // An empty answer from Tecla means that F2 opened the sale without any message box.
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());
            if (boton == 2) {
                pv::cliente(v)->selectAll();
                Teclear(conDtoCliente ? QString::number(clienteConDto) : QStringLiteral("0"));
            }
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            // The number has to be kept now: the stored lines and header are looked up by it after
            // the screen is gone.
            venta = v.VentaEnCurso();
            Teclear(QStringLiteral("2"));
            Teclear(QStringLiteral("1001"));
            // The second line's quantity is left untouched and counts as 1 unit, which with the 2
            // above gives the 3 units of the expected totals.
            Teclear(QString());
            Teclear(QStringLiteral("1001"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            // Esc ends line entry: the new empty line is given up.
            QTest::keyClick(pv::cantidad(v), Qt::Key_Escape);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::descuentoVenta(v)));
            QVERIFY(pv::panelLinea(v)->isHidden());
            // toInt gives 0 for blank text, so an empty box also passes where 0 is expected.
            QCOMPARE(pv::descuentoVenta(v)->text().trimmed().toInt(), propuesto);
            if (!tecleado.isEmpty()) {
                // Selecting first makes the typed figure replace the proposed one; otherwise 10
                // could be added to the digits of 20.
                pv::descuentoVenta(v)->selectAll();
                QTest::keyClicks(pv::descuentoVenta(v), tecleado);
            }
            QTest::keyClick(pv::descuentoVenta(v), Qt::Key_Return);
            QVERIFY(!pv::panelCobro(v)->isHidden());
            // The discount is checked in the header record before it is posted. The Post that
            // follows matters: a screen the script leaves open is closed by Pantalla, which may
            // cancel a header still being edited.
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            QCOMPARE(cab.FieldByName("DTO").AsInteger(), std::int64_t(dto));
            // The sale is finished by the payment panel; here the header is stored as it is.
            cab.Post();
        }));
        const auto lineas = LineasGuardadas(*tienda, boton == 1 ? "datos_cl.dbf" : "datos_dl.dbf", venta);
        QCOMPARE(lineas.size(), std::size_t(2));
        for (const LineaGuardada& l : lineas) {
            QCOMPARE(l.dto, double(dto));
            // The discount comes off the unit price and the rounding to cents is done once, on the
            // whole line: 2 units at 10 % give 2 x 10,89 = 21,78.
            QCOMPARE(l.importe, std::round(l.cantidad * (12.10 - 12.10 * dto / 100) * 100) / 100);
        }
        const Cabecera c = CabeceraGuardada(*tienda, boton == 1 ? "datos_cc.dbf" : "datos_dc.dbf", venta);
        QCOMPARE(c.total, total);
        QCOMPARE(c.impDto, impDto);
        // The total includes tax, so the tax is what remains after dividing by 1,21: 32,67 - 27,00
        // = 5,67.
        QCOMPARE(c.cuota[0], std::round((total - total / 1.21) * 100) / 100);
        QCOMPARE(c.iva[0], 21.0);
    }

    // The same click has two effects, depending on where the entry stands: from a line it only
    // moves to the discount box, with the payment panel still hidden, and from the discount box it
    // does what Enter does there.
    void aClickOnTheTotalEndsLineEntryThenConfirmsTheDiscount()
    {
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());
            venta = v.VentaEnCurso();
            Teclear(QString());
            Teclear(QStringLiteral("1001"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            // From the quantity of the next line: line entry ends.
            QTest::mouseClick(pv::total(v), Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::descuentoVenta(v)));
            QVERIFY(pv::panelCobro(v)->isHidden());
            pv::descuentoVenta(v)->selectAll();
            QTest::keyClicks(pv::descuentoVenta(v), QStringLiteral("10"));
            // In the discount box: the discount is confirmed.
            QTest::mouseClick(pv::total(v), Qt::LeftButton);
            QVERIFY(!pv::panelCobro(v)->isHidden());
            v.Tipo().Cabecera(tienda->dm()).Post();
        }));
        const auto lineas = LineasGuardadas(*tienda, "datos_cl.dbf", venta);
        QCOMPARE(lineas.size(), std::size_t(1));
        QCOMPARE(lineas[0].dto, 10.0);
        // One unit at 12,10 less 10 % is 10,89.
        QCOMPARE(lineas[0].importe, 10.89);
    }

    void theCashTicketHeadGoesOutWhenTicketsPrintByThemselves_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<char>("automatica");  // option 8
        QTest::addColumn<char>("directa");     // option 10
        QTest::addColumn<int>("veces");        // the ticket's head printed
        // The only row that prints: cash screen, automatic tickets on and direct invoicing off.
        // Each other row changes one of these three and expects nothing at the port.
        QTest::newRow("cash, automatic tickets") << 1 << 'S' << 'N' << 1;
        QTest::newRow("cash, direct invoicing") << 1 << 'S' << 'S' << 0;
        QTest::newRow("cash, no automatic tickets") << 1 << 'N' << 'N' << 0;
        QTest::newRow("credit") << 2 << 'S' << 'N' << 0;
    }
    void theCashTicketHeadGoesOutWhenTicketsPrintByThemselves()
    {
        QFETCH(int, boton);
        QFETCH(char, automatica);
        QFETCH(char, directa);
        QFETCH(int, veces);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::ImpresionAutomatica, automatica);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::FacturacionDirecta, directa);
        // A pseudo-terminal stands in for the serial printer: the port name COM10 is mapped to its
        // device, and the test reads what the program writes there.
        testsupport::PtyPair ticket(tienda->dir.path());
        tienda->menu->PtoTicket = "COM10";
        tienda->menu->DispositivosPuerto = {{"COM10", ticket.device()}};
        std::string antes, despues;
        // Leaving the payment finishes the sale: under direct invoicing its tickets page shows
        // in the preview, closed here.
        const auto vista = Tienda::CuandoAparezca<datamodel::forms::TQRStandardPreview>(
            [](datamodel::forms::TQRStandardPreview& w) { QTest::keyClick(&w, Qt::Key_Escape); });
        // The watch for the preview holds only a weak reference, so vista has to live through this
        // call. Its answer is not checked, as a preview is not expected in every row.
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());
            if (boton == 2) Teclear(QString());  // client 0
            Teclear(QString());
            Teclear(QStringLiteral("1001"));
            QTest::keyClick(pv::cantidad(v), Qt::Key_Escape);
            // Reading the port just before and just after Enter ties the output to the
            // confirmation of the discount, and not to the entry of the lines.
            antes = ticket.take();
            QTest::keyClick(pv::descuentoVenta(v), Qt::Key_Return);
            QVERIFY(!pv::panelCobro(v)->isHidden());
            despues = ticket.take();
        }));
        QVERIFY(antes.empty());
        // The head and the line went out: the line's article is among the bytes.
        QCOMPARE(despues.find("CAMISA") != std::string::npos, veces == 1);
        // Where no head is due the port must stay silent altogether, which is stricter than the
        // article's name being absent.
        if (veces == 0) QVERIFY(despues.empty());
    }

    void leavingTheBoxUnchangedKeepsALineDiscountTypedBefore()
    {
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());
            venta = v.VentaEnCurso();
            Teclear(QStringLiteral("1"));
            // Ctrl+D in the reference box makes the entry stop at the line's own discount after
            // the reference, as the focus check below confirms.
            QTest::keyClick(pv::referencia(v), Qt::Key_D, Qt::ControlModifier);
            Teclear(QStringLiteral("1001"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::descuentoLinea(v)));
            pv::descuentoLinea(v)->selectAll();
            Teclear(QStringLiteral("50"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            QTest::keyClick(pv::cantidad(v), Qt::Key_Escape);
            // Enter without typing leaves the sale's discount as it was, so it must not be written
            // over the line's 50 %: the line stays at 12,10 / 2 = 6,05.
            QTest::keyClick(pv::descuentoVenta(v), Qt::Key_Return);
            v.Tipo().Cabecera(tienda->dm()).Post();
        }));
        const auto lineas = LineasGuardadas(*tienda, "datos_cl.dbf", venta);
        QCOMPARE(lineas.size(), std::size_t(1));
        QCOMPARE(lineas[0].dto, 50.0);
        QCOMPARE(lineas[0].importe, 6.05);
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its generated moc code has to be included
// after it, in this same file.
QTEST_MAIN(TotalsDiscountTest)
#include "totals_discount_test.moc"
