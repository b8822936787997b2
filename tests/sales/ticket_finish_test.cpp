// A cash sale typed on the screen with automatic tickets: the ticket's head and lines go
// to the ticket port when the discount box is left, its taxes, totals, payment, footer and
// cut when the sale is finished, byte for byte and in that order.
#include <QRegularExpression>

#include "tests/sales/cobro.h"
#include "tests/sales/filas.h"
#include "tests/support/boxwatch.h"
#include "tests/support/ptypair.h"

using namespace salestest;

class TicketFinishTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;

    // The shop's record as the ticket heads it; the year's cash sales so far: 26.
    void Empresa()
    {
        QVERIFY(tienda->CambiarControl([](engine::TDvDbf& c) {
            c.FieldByName("EMPRESA").SetAsString("FERRETERIA LOPEZ");
            c.FieldByName("DOMICILIO").SetAsString("C/ Mayor, 5");
            c.FieldByName("POBLACION").SetAsString("Alcal\xe1");
            c.FieldByName("COD_POSTAL").SetAsInteger(28001);
            c.FieldByName("PROVINCIA").SetAsString("MADRID");
            c.FieldByName("TELEFONO").SetAsInteger(915551234);
            c.FieldByName("CIF").SetAsString("B12345678");
            c.FieldByName("EMP3").SetAsString(
                "Luc\xed"
                "a");
            c.FieldByName("N_CONTADO").SetAsInteger(26);
        }));
    }

private slots:
    void init()
    {
        tienda = std::make_unique<Tienda>();
        tienda->Abrir({});
        surtido = std::make_unique<Surtido>(*tienda);
        Empresa();
        auto& m = *tienda->menu;
        m.OpcionesGenerales.Poner(shell::Opcion::PreciosFijos, 'S');
        m.OpcionesGenerales.Poner(shell::Opcion::ImpresionAutomatica, 'S');
        m.OpcionesGenerales.Poner(shell::Opcion::Impuesto, 'P');
        m.OpcionesGenerales.Poner(shell::Opcion::DesgloseIva, 'S');
        m.ConfigImpresion = "SSSSSSSSSSSSSSSSSS5NS";
        m.CabecerasTicket[0] = "Bienvenidos";
        m.FinalesTicket[0] = "Gracias por su visita";
        m.MostrarDtos = "S";
    }
    void cleanup()
    {
        surtido.reset();
        tienda.reset();
    }

    void theCashTicketGoesOutInTwoPassesAsTheSaleIsCompleted()
    {
        testsupport::PtyPair ticket(tienda->dir.path());
        tienda->menu->PtoTicket = "COM10";
        tienda->menu->DispositivosPuerto = {{"COM10", ticket.device()}};
        testsupport::BoxWatch boxes;
        std::string lineas, cabecera, cobro, totales;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            Tienda::Tecla(v, Qt::Key_F2);
            pv::operador(v)->selectAll();
            Teclear(QStringLiteral("3"));  // the operator
            QCOMPARE(v.VentaEnCurso(), std::int64_t(27));
            Teclear(QStringLiteral("2"));
            Teclear(QStringLiteral("1001"));  // CAMISA, 12,10
            Teclear(QString());
            Teclear(QStringLiteral("2003"));  // PASADA, its offer over: 2,42
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            lineas = ticket.take();
            QTest::keyClick(pv::descuentoVenta(v), Qt::Key_Return);
            cabecera = ticket.take();
            Pagar(QString());
            Pagar(QStringLiteral("30"));
            Pagar(QString());
            Pagar(QString());
            cobro = ticket.take();
            QTest::keyClick(pv::btnFin(v), Qt::Key_Return);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            totales = ticket.take();
        }));
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(lineas, std::string());
        QCOMPARE(cobro, std::string());
        // The date of the sale and the time of the print stand after the number block.
        const std::string fecha = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
        const std::size_t enFecha = cabecera.find(L(fecha));
        QVERIFY(enFecha != std::string::npos);
        const std::string hora = cabecera.substr(enFecha + fecha.size() + 2, 5);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(QString::fromStdString(hora)).hasMatch());
        const std::string esperada = std::string("\x1b@") +
                                     "\x1b"
                                     "E\r\n" +
                                     L("            FERRETERIA LOPEZ") + L("              C/ Mayor, 5") +
                                     L("                 Alcal\xa0") + L("              28001 MADRID") +
                                     L("             Tlf:  915551234") + L("             CIF:  B12345678") + L(" ") +
                                     L("              Bienvenidos") + kSep + L("Factura Simplificada :  FS-27") +
                                     L("Operador: 3") + kSep + L(fecha) + L(hora) + kRaya +
                                     // The lines in the order the sale's grid shows them, the last typed first.
                                     L("     1 PASADA                       2.42") + L("     2 CAMISA                  ") +
                                     L("           2 x     12.10 ......    24.20");
        QCOMPARE(cabecera, esperada);
        const std::string fin =
            kRaya + L(" Neto  21.00 % ...............     22,00") + kRaya + L(" IVA   21.00 % ...............      4,62") +
            kRaya + L("      IMPORTE TOTAL .........      26,62") + kRaya + L("      EFECTIVO...............      30.00") +
            L("      CAMBIO/DEV. ...........       3,38") + kRaya + "\r\n" + L("          Gracias por su visita") +
            L(" LE ATENDIO Luc\xa1"
              "a") +
            "\r\n\r\n\r\n\r\n\r\n" + "\x1bi";
        QCOMPARE(totales, fin);
    }

    // A stored sale whose payment alone is changed: only the totals pass goes out, with no
    // payment block, as the sale is not the one being entered on the screen.
    void aPaymentChangedPrintsOnlyTheTotalsPass()
    {
        testsupport::PtyPair ticket(tienda->dir.path());
        tienda->menu->PtoTicket = "COM10";
        tienda->menu->DispositivosPuerto = {{"COM10", ticket.device()}};
        std::string antes, despues;
        // A sale finished on the screen before; the screen opened again, with another last sale.
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            HastaElCobro(v, {{QStringLiteral("1"), QStringLiteral("1001")}});
            QTest::keyClick(pv::formaPago(v), Qt::Key_Escape);
        }));
        ticket.take();
        tienda->menu->UltimaVentaContado = 0;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QVERIFY(!Tienda::Tecla(v, Qt::Key_F4, Qt::NoModifier, Qt::Key_Return).isEmpty());
            v.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&v));
            antes = ticket.take();
            Pagar(QString());
            Pagar(QStringLiteral("20"));
            QTest::keyClick(pv::entrega(v), Qt::Key_Escape);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            despues = ticket.take();
        }));
        QCOMPARE(antes, std::string());
        QVERIFY(despues.rfind(kRaya + L(" Neto  21.00 % ...............     10,00"), 0) == 0);
        QVERIFY(despues.find("\x1b@") == std::string::npos);
        QVERIFY(despues.find(L("      IMPORTE TOTAL .........      12,10") + kRaya + "\r\n") != std::string::npos);
        QVERIFY(despues.find("EFECTIVO") == std::string::npos);
        QVERIFY(despues.size() > 2 && despues.substr(despues.size() - 2) == "\x1bi");
    }
};

QTEST_MAIN(TicketFinishTest)
#include "ticket_finish_test.moc"
