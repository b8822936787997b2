// Keys at the counter that used to change the money unseen, driven as the cashier drives
// them: the scale's reading after F4 on a sale already sold (the scale on a socat pty), a
// tendered amount with letters in it, a bar code read into the quantity box, and the sale a
// killed till left with nothing tendered (the till a process of its own, killed mid-sale).
// Each checks what the files hold afterwards.
#include <signal.h>

#include "platform/qt/messagebox.h"
#include "tests/sales/cajas.h"
#include "tests/sales/cajero.h"
#include "tests/sales/cobro.h"
#include "tests/support/boxwatch.h"
#include "tests/support/escalatiempo.h"
#include "tests/support/ptypair.h"

using namespace salestest;
using testsupport::PtyPair;

namespace {

const int kBound = testsupport::ScaledMs(30000);    // only a run that went wrong waits this long
constexpr auto kLimite = std::chrono::seconds(60);  // for one step of the till process, likewise

QWidget* foco() { return QApplication::focusWidget(); }

// The quantity the line's box shows, as a number ("3" and "3,00" alike; empty is none).
double Cantidad(TfVenta& v)
{
    QString t = pv::cantidad(v)->text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.isEmpty() ? 0 : t.toDouble();
}

// From the line being typed to browsing again: Esc out of the lines, Enter on the discount,
// Enter through the payment with nothing typed, then "Finaliza Venta".
void Terminar(TfVenta& v)
{
    QTest::keyClick(foco(), Qt::Key_Escape);
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), static_cast<QWidget*>(pv::formaPago(v)));
    for (int i = 0; i < 4 && foco() != pv::btnFin(v); ++i) Pagar(QString());
    QCOMPARE(foco(), static_cast<QWidget*>(pv::btnFin(v)));
    QTest::keyClick(pv::btnFin(v), Qt::Key_Return);
    QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
}

// The stored lines of a sale as "REF x quantity", first line first.
QStringList Vendidas(Tienda& t, bool credito, std::int64_t venta)
{
    QStringList r;
    for (const LineaGuardada& l : LineasGuardadas(t, credito ? "datos_dl.dbf" : "datos_cl.dbf", venta))
        r << QStringLiteral("%1 x %2").arg(QString::fromStdString(l.referencia)).arg(l.cantidad);
    return r;
}

// The screen given the keyboard back after a box closed (offscreen no window manager gives
// it back).
void Activa(TfVenta& v)
{
    v.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&v));
}

// The screen under a box that came by itself takes the keyboard back (offscreen nobody
// gives it back on its own).
void PantallaActiva()
{
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfVenta*>(w) && w->isVisible()) QApplication::setActiveWindow(w);
    });
}

}  // namespace

class MoneyKeysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;

private slots:
    void initTestCase()
    {
        ::signal(SIGPIPE, SIG_IGN);
        EstiloDelPrograma();
    }
    void cleanup()
    {
        surtido.reset();
        tienda.reset();
    }

    // A sale of 2 x 2003 is finished, then reopened with F4: the screen goes on from its
    // sold line. F9 there weighs for a new line: a failed reading ("XERR"), before and after
    // a quantity typed, leaves the quantity as it was and says so; a good one fills the new
    // line. The sold line keeps its quantity and its article its stock.
    void aScaleReadingFillsOnlyTheNewLine_data() { AmbasPantallas(); }
    void aScaleReadingFillsOnlyTheNewLine()
    {
        QFETCH(int, boton);
        const bool credito = boton == 2;
        TiendaConSurtido(tienda, surtido);
        PtyPair bascula(tienda->dir.path());
        auto& m = *tienda->menu;
        m.OpcionesGenerales.Poner(shell::Opcion::OperadorFijo, 'S');
        m.OpcionesGenerales.Poner(shell::Opcion::DecimalesCantidad, 'S');
        m.PtoBascula = "COM1";
        m.PtoVisor = "Nada";
        m.DispositivosPuerto = {{"COM1", bascula.device()}};
        const double camisa = surtido->Existencia("CAMISA"), pasada = surtido->Existencia("PASADA");

        testsupport::BoxWatch avisos;
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            NuevaVenta(v);
            venta = v.VentaEnCurso();
            Teclear(QStringLiteral("2"));
            Teclear(QStringLiteral("2003"));
            Terminar(v);
            QTest::keyClick(&v, Qt::Key_F4);
            QCOMPARE(foco(), static_cast<QWidget*>(pv::cantidad(v)));
            QCOMPARE(Cantidad(v), 2.0);
            auto pesar = [&] {
                QTest::keyClick(foco(), Qt::Key_F9);
                std::string pedido;
                QVERIFY(bascula.read(pedido, 1));
                QCOMPARE(pedido, std::string("$"));
            };
            // Failed readings: the quantity does not change, and a notice names the reply.
            for (const QString& tecleado : {QString(), QStringLiteral("3")}) {
                pesar();
                if (!tecleado.isEmpty()) {
                    pv::cantidad(v)->selectAll();
                    QTest::keyClicks(pv::cantidad(v), tecleado);
                }
                const double antes = Cantidad(v);
                const qsizetype vistos = avisos.texts.size();
                bascula.send("XERR\r\n");
                QTRY_COMPARE_WITH_TIMEOUT(avisos.texts.size(), vistos + 1, kBound);
                Activa(v);
                QVERIFY2(avisos.texts.last().contains(QStringLiteral("XERR")), qPrintable(avisos.texts.last()));
                QVERIFY2(avisos.texts.last().contains(QStringLiteral("no se ha cambiado")), qPrintable(avisos.texts.last()));
                QCOMPARE(Cantidad(v), antes);
                QCOMPARE(foco(), static_cast<QWidget*>(pv::cantidad(v)));
            }
            QCOMPARE(Cantidad(v), 3.0);
            // A good reading: the new line's quantity, and the reference is next.
            pesar();
            bascula.send("ST,GS,=  1.250kg\r\n");
            QTRY_COMPARE_WITH_TIMEOUT(foco(), static_cast<QWidget*>(pv::referencia(v)), kBound);
            QCOMPARE(Cantidad(v), 1.25);
            Teclear(QStringLiteral("1001"));
            QCOMPARE(foco(), static_cast<QWidget*>(pv::cantidad(v)));
            Terminar(v);
        }));
        QCOMPARE(avisos.texts.size(), 2);
        QCOMPARE(Vendidas(*tienda, credito, venta),
                 (QStringList{QStringLiteral("2003 x 2"), QStringLiteral("1001 x 1.25")}));
        QCOMPARE(surtido->Existencia("PASADA"), pasada - 2);
        QCOMPARE(surtido->Existencia("CAMISA"), camisa - 1.25);
        QCOMPARE(bascula.take(), std::string());
    }

    // A tendered amount that does not read as a number, left by Enter, Tab or Esc: a notice,
    // the box keeps the focus and what was typed, no change is worked out and nothing is
    // finished. Typed again as a number, the sale is paid with it.
    void aTenderedAmountThatIsNoNumberIsRefused_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<int>("tecla");
        QTest::newRow("cash, O for 0, Enter") << 1 << QStringLiteral("4O,OO") << int(Qt::Key_Return);
        QTest::newRow("cash, O for 0, Tab") << 1 << QStringLiteral("4O,OO") << int(Qt::Key_Tab);
        QTest::newRow("cash, O for 0, Esc") << 1 << QStringLiteral("4O,OO") << int(Qt::Key_Escape);
        QTest::newRow("cash, l for 1, Enter") << 1 << QStringLiteral("l0") << int(Qt::Key_Return);
        QTest::newRow("cash, two commas, Enter") << 1 << QStringLiteral("40,0,0") << int(Qt::Key_Return);
        QTest::newRow("credit, O for 0, Enter") << 2 << QStringLiteral("4O,OO") << int(Qt::Key_Return);
        QTest::newRow("credit, O for 0, Esc") << 2 << QStringLiteral("4O,OO") << int(Qt::Key_Escape);
    }
    void aTenderedAmountThatIsNoNumberIsRefused()
    {
        QFETCH(int, boton);
        QFETCH(QString, tecleado);
        QFETCH(int, tecla);
        TiendaConSurtido(tienda, surtido);
        tienda->menu->PtoVisor = "Nada";
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            venta = HastaElCobro(v, {{QStringLiteral("2"), QStringLiteral("1001")}});
            QCOMPARE(foco(), static_cast<QWidget*>(pv::formaPago(v)));
            Pagar(QString());
            QCOMPARE(foco(), static_cast<QWidget*>(pv::entrega(v)));
            pv::entrega(v)->selectAll();
            QTest::keyClicks(pv::entrega(v), tecleado);
            QCOMPARE(pv::entrega(v)->text(), tecleado);
            {
                testsupport::BoxWatch avisos;
                QTest::keyClick(pv::entrega(v), static_cast<Qt::Key>(tecla));
                QCoreApplication::processEvents();
                QCOMPARE(avisos.texts.size(), 1);
                QVERIFY2(avisos.texts[0].contains(QStringLiteral("\"%1\" no es un número").arg(tecleado)),
                         qPrintable(avisos.texts[0]));
            }
            Activa(v);
            QCOMPARE(foco(), static_cast<QWidget*>(pv::entrega(v)));
            QCOMPARE(pv::entrega(v)->text(), tecleado);
            QCOMPARE(pv::entrega(v)->selectedText(), tecleado);
            QVERIFY(pv::panelCobro(v)->isVisible());
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Edicion);
            Captura(v, QStringLiteral("entrega-rechazada"));
            QCOMPARE(pv::cambio(v)->text().trimmed(), QString());
            QCOMPARE(v.Tipo().Cabecera(tienda->dm()).FieldByName("ENTREGA").AsFloat(), 0.0);
            // Typed again: 40,00 for 2 x 12,10 leaves 15,80 of change.
            Pagar(QStringLiteral("40,00"));
            QCOMPARE(pv::cambio(v)->text().trimmed(), QStringLiteral("15,80"));
            for (int i = 0; i < 2 && foco() != pv::btnFin(v); ++i) Pagar(QString());
            QTest::keyClick(pv::btnFin(v), Qt::Key_Return);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        }));
        const Pago pago = PagoGuardado(*tienda, boton == 2 ? "datos_dc.dbf" : "datos_cc.dbf", venta);
        QCOMPARE(pago.total, 24.2);
        QCOMPARE(pago.entrega, 40.0);
        QCOMPARE(pago.entrega1, 0.0);
    }

    // A code read into the quantity box (13 digits, or 8 with decimal quantities) asks
    // before the line is sold: "No" clears the quantity and keeps the box, "Sí" sells it.
    // Quantities typed by hand that fit ask nothing.
    void aBarCodeReadIntoTheQuantityAsksFirst_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<bool>("decimales");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<int>("respuesta");  // the button pressed, 0 when nothing is asked
        QTest::addColumn<double>("vendida");
        const QString ean = QStringLiteral("8412345678901");
        QTest::newRow("cash, EAN-13, No") << 1 << false << ean << int(QMessageBox::No) << 1.0;
        QTest::newRow("cash, EAN-13, Sí") << 1 << false << ean << int(QMessageBox::Yes) << 8412.0;
        QTest::newRow("credit, EAN-13, No") << 2 << false << ean << int(QMessageBox::No) << 1.0;
        QTest::newRow("cash decimals, EAN-8, No") << 1 << true << QStringLiteral("84123452") << int(QMessageBox::No) << 1.0;
        QTest::newRow("cash, 9999 typed") << 1 << false << QStringLiteral("9999") << 0 << 9999.0;
        QTest::newRow("cash decimals, 1234,56 typed") << 1 << true << QStringLiteral("1234,56") << 0 << 1234.56;
        QTest::newRow("credit, 12 typed") << 2 << false << QStringLiteral("12") << 0 << 12.0;
    }
    void aBarCodeReadIntoTheQuantityAsksFirst()
    {
        QFETCH(int, boton);
        QFETCH(bool, decimales);
        QFETCH(QString, tecleado);
        QFETCH(int, respuesta);
        QFETCH(double, vendida);
        const bool credito = boton == 2;
        TiendaConSurtido(tienda, surtido);
        tienda->menu->PtoVisor = "Nada";
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::DecimalesCantidad, decimales ? 'S' : 'N');
        std::int64_t venta = 0;
        QString pregunta;
        QMessageBox::StandardButton porDefecto = QMessageBox::NoButton;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            NuevaVenta(v);
            venta = v.VentaEnCurso();
            const auto visto = Tienda::CuandoAparezca<QMessageBox>([&](QMessageBox& box) {
                pregunta = box.text();
                porDefecto = box.standardButton(box.defaultButton());
                QAbstractButton* b = box.button(static_cast<QMessageBox::StandardButton>(respuesta));
                if (b) b->click();
                else QTest::keyClick(&box, Qt::Key_Escape);
            });
            Teclear(tecleado);
            QCoreApplication::processEvents();
            QCOMPARE(*visto, respuesta != 0);
            if (*visto) Activa(v);
            if (respuesta == int(QMessageBox::No)) {
                QCOMPARE(foco(), static_cast<QWidget*>(pv::cantidad(v)));
                QCOMPARE(v.Tipo().Detalle(tienda->dm()).FieldByName("CANTIDAD").AsFloat(), 0.0);
                Teclear(QString());
            }
            QCOMPARE(foco(), static_cast<QWidget*>(pv::referencia(v)));
            Teclear(QStringLiteral("1001"));
            QCOMPARE(foco(), static_cast<QWidget*>(pv::cantidad(v)));
            Terminar(v);
        }));
        if (respuesta != 0) {
            QVERIFY2(pregunta.contains(tecleado), qPrintable(pregunta));
            QVERIFY2(pregunta.contains(QStringLiteral("código de barras")), qPrintable(pregunta));
            // The Enter a scanner sends after a code read again does not sell.
            QCOMPARE(porDefecto, QMessageBox::No);
        }
        const std::vector<LineaGuardada> lineas = LineasGuardadas(*tienda, credito ? "datos_dl.dbf" : "datos_cl.dbf", venta);
        QCOMPARE(lineas.size(), std::size_t(1));
        QCOMPARE(lineas[0].referencia, std::string("1001"));
        QCOMPARE(lineas[0].cantidad, vendida);
    }

    // A till of its own process sells two lines and is killed. The screen that shows the
    // sale next puts its totals right and, the sale holding nothing tendered, offers its
    // payment and names the way to it: taken at once ("Sí", not the default), or later with
    // F4 and "Sí". Either way the header then holds the amount tendered.
    void aSaleAKilledTillLeftIsOfferedItsPayment_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<bool>("ahora");
        QTest::newRow("cash, now") << 1 << true;
        QTest::newRow("cash, later with F4") << 1 << false;
        QTest::newRow("credit, now") << 2 << true;
        QTest::newRow("credit, later with F4") << 2 << false;
    }
    void aSaleAKilledTillLeftIsOfferedItsPayment()
    {
        QFETCH(int, boton);
        QFETCH(bool, ahora);
        const bool credito = boton == 2;
        const char* cabeceras = credito ? "datos_dc.dbf" : "datos_cc.dbf";
        tienda = std::make_unique<Tienda>();
        tienda->Abrir({});
        surtido = std::make_unique<Surtido>(*tienda);
        TablasDeRed(*tienda);
        tienda->menu->PtoVisor = "Nada";

        const auto limite = std::chrono::steady_clock::now() + testsupport::Scaled(kLimite);
        std::unique_ptr<testsupport::ProgramSession> caja;
        std::int64_t venta = 0;
        CajaAMitadDeVenta(*tienda, credito, {"line 1001 2", "line 2002 1"}, limite, caja, venta);
        if (QTest::currentTestFailed()) return;
        MatarCaja(*caja, limite);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(PagoGuardado(*tienda, cabeceras, venta).total, 0.0);

        QString aviso;
        QStringList botones;
        QMessageBox::StandardButton porDefecto = QMessageBox::NoButton;
        const auto visto = Tienda::CuandoAparezca<QMessageBox>([&](QMessageBox& box) {
            aviso = box.text();
            for (QAbstractButton* b : box.buttons()) botones << QString::number(box.standardButton(b));
            botones.sort();
            // Enter, by habit, only closes the notice.
            porDefecto = box.standardButton(box.defaultButton());
            QAbstractButton* b = box.button(ahora ? QMessageBox::Yes : QMessageBox::No);
            if (b) b->click();
            else QTest::keyClick(&box, Qt::Key_Escape);
            PantallaActiva();
        });
        QString total;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QTRY_VERIFY_WITH_TIMEOUT(!v.RevisionPendiente(), testsupport::ScaledMs(60000));
            QVERIFY(*visto);
            QVERIFY2(aviso.contains(QStringLiteral("quedó sin terminar")), qPrintable(aviso));
            QVERIFY2(aviso.contains(QStringLiteral("¿Desea cobrarla ahora?")), qPrintable(aviso));
            QVERIFY2(aviso.contains(QStringLiteral("F4")) && aviso.contains(QStringLiteral("\"Sí\"")), qPrintable(aviso));
            const double importe = v.Tipo().Cabecera(tienda->dm()).FieldByName("TOTAL_EU").AsFloat();
            QVERIFY(importe > 0);
            total = QString::number(importe, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
            QVERIFY2(aviso.contains(QStringLiteral("(total %1)").arg(total)), qPrintable(aviso));
            if (!ahora) {
                QVERIFY(pv::panelCobro(v)->isHidden());
                QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
                const QString pregunta = Tienda::Tecla(v, Qt::Key_F4);
                QVERIFY2(pregunta.contains(QStringLiteral("Modificamos la forma de cobro?")), qPrintable(pregunta));
                Activa(v);
            }
            QTRY_VERIFY_WITH_TIMEOUT(pv::panelCobro(v)->isVisible(), kBound);
            QTRY_COMPARE_WITH_TIMEOUT(foco(), static_cast<QWidget*>(pv::formaPago(v)), kBound);
            for (int i = 0; i < 4 && foco() != pv::btnFin(v); ++i) Pagar(foco() == pv::entrega(v) ? total : QString());
            QCOMPARE(foco(), static_cast<QWidget*>(pv::btnFin(v)));
            QTest::keyClick(pv::btnFin(v), Qt::Key_Return);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        }));
        QStringList siNo{QString::number(QMessageBox::Yes), QString::number(QMessageBox::No)};
        siNo.sort();
        QCOMPARE(botones, siNo);
        QCOMPARE(porDefecto, QMessageBox::No);
        const Pago pago = PagoGuardado(*tienda, cabeceras, venta);
        QCOMPARE(QString::number(pago.total, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')), total);
        QCOMPARE(pago.entrega, pago.total);
        QCOMPARE(pago.fcobro, std::int64_t(0));
    }
};

QTEST_MAIN(MoneyKeysTest)
#include "money_keys_test.moc"
