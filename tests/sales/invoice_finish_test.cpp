// Invoicing at the finish of a sale: a credit sale under direct invoicing becomes an
// invoice of its own, a modified sale that belongs to an invoice brings that invoice up to
// date, and a cash sale under direct invoicing shows its tickets page.
#include "datamodel/qrprev.h"
#include "documents/prn_alb_cdo_s.h"
#include "tests/sales/cobro.h"
#include "tests/sales/facturas.h"
#include "tests/support/boxwatch.h"

using namespace salestest;

// Drives the sale screen by simulated keys and then reads the shop's tables back from disk to see
// what finishing a sale wrote. Each test gets a fresh shop, sets the options it needs before
// opening the screen, and does its key work inside the callback given to Pantalla. Finalizar is
// the shared last step and expects the payment panel to be open already. Values needed after the
// screen closes, such as the sale number, travel out in captured locals.
class InvoiceFinishTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;
    // One temporary folder for the whole run: init gives its path to each new shop, so anything
    // written there by one test is still there for the next.
    QTemporaryDir carpeta;

    std::string facturas() const { return tienda->anoDir() + "/datos_fd.dbf"; }

    // From the open payment panel: cash, 50 tendered, Esc in the amount finishes the sale.
    static void Finalizar(TfVenta& v)
    {
        // A failed QVERIFY or QCOMPARE here returns only from this helper; the calling test
        // carries on, though it is marked as failed.
        QVERIFY(!pv::panelCobro(v)->isHidden());
        Pagar(QString());
        // Selected first so that the typed 50 replaces the amount in the field instead of being
        // added to it.
        pv::entrega(v)->selectAll();
        QTest::keyClicks(pv::entrega(v), QStringLiteral("50"));
        QTest::keyClick(pv::entrega(v), Qt::Key_Escape);
        QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
    }

private slots:
    void init()
    {
        tienda = std::make_unique<Tienda>();
        tienda->Abrir({});
        surtido = std::make_unique<Surtido>(*tienda);
        FormasDePago(*tienda);
        TablasFactura(*tienda);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::PreciosFijos, 'S');
        tienda->menu->CarpetaPrograma = carpeta.path().toStdString();
    }
    void cleanup()
    {
        // Surtido was built on the shop, so it goes before the shop does.
        surtido.reset();
        tienda.reset();
    }

    void aCreditSaleIsInvoicedAtItsFinishUnderDirectInvoicing()
    {
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::FacturacionDirecta, 'S');
        std::int64_t venta = 0;
        // Set up before the screen opens, so that the empty list checked below covers the whole
        // sale.
        testsupport::BoxWatch boxes;
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            venta = HastaElCobro(v, {{QStringLiteral("2"), QStringLiteral("1001")}}, QStringLiteral("1"));
            Finalizar(v);
            QCOMPARE(pv::factura(v)->text().trimmed(), QStringLiteral("1"));
        }));
        QCOMPARE(boxes.texts, QStringList());
        const auto fs = Registros(facturas());
        QCOMPARE(fs.size(), std::size_t(1));
        QCOMPARE(fs.front().at("CLIENTE"), std::string("1"));
        // Two units of 1001, at the 12.10 that one unit comes to in the next test.
        QCOMPARE(Num(fs.front(), "TOTAL_EU"), 24.20);
        const auto nota = Buscar(Registros(tienda->anoDir() + "/datos_dc.dbf"), "N_ALBARAN", std::to_string(venta));
        QCOMPARE(nota->at("FACTURA"), std::string("1"));
        QCOMPARE(nota->at("FACTURADO"), std::string("S"));
    }

    void aModifiedSaleBringsItsInvoiceUpToDate()
    {
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            venta = HastaElCobro(v, {{QStringLiteral("1"), QStringLiteral("1001")}}, QStringLiteral("1"));
            Finalizar(v);
            {
                // The answers are prepared before the key because keyClick handles the key, boxes
                // included, before it returns.
                Respuestas r({Qt::Key_Return, Qt::Key_Escape});
                QTest::keyClick(&v, Qt::Key_F6);
            }
            QCOMPARE(Num(Registros(facturas()).front(), "TOTAL_EU"), 12.10);
            // The run's last sale, changed in full: one more line.
            {
                Respuestas r({Qt::Key_Return});
                QTest::keyClick(&v, Qt::Key_F4);
                QCOMPARE(r.Textos().size(), 1);  // the invoiced notice
            }
            QVERIFY(v.VentaFacturada());
            // The boxes gone, the screen takes the keys again.
            v.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&v));
            pv::operador(v)->setFocus();
            Teclear(QString());  // the operator
            pv::cliente(v)->selectAll();
            Teclear(QStringLiteral("1"));
            pv::cantidad(v)->selectAll();
            Teclear(QStringLiteral("2"));
            Teclear(QStringLiteral("1001"));
            // Sent to whichever widget has the focus, since each key may move it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            Finalizar(v);
            QVERIFY(!v.VentaFacturada());
        }));
        // The invoice now holds the sale as it was finished again.
        const auto fs = Registros(facturas());
        // Still one record, still number 1: the second finish rewrote the invoice and did not add
        // another.
        QCOMPARE(fs.size(), std::size_t(1));
        QCOMPARE(fs.front().at("FACTURA"), std::string("1"));
        const auto nota = Buscar(Registros(tienda->anoDir() + "/datos_dc.dbf"), "N_ALBARAN", std::to_string(venta));
        QCOMPARE(nota->at("FACTURA"), std::string("1"));
        // Proves the new line counted; without it, the comparisons below would also pass if
        // neither table had changed.
        QVERIFY(Num(*nota, "TOTAL_EU") > 12.10);
        QCOMPARE(Num(fs.front(), "TOTAL_EU"), Num(*nota, "TOTAL_EU"));
        QCOMPARE(Num(fs.front(), "IMPORTE_EU"), Num(*nota, "TTBASE_EU"));
        QCOMPARE(Num(fs.front(), "IVA1_EU"), Num(*nota, "IVA1_EU"));
    }

    void aCashSaleShowsItsTicketsPageUnderDirectInvoicing()
    {
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::FacturacionDirecta, 'S');
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::ImpresionAutomatica, 'S');
        bool ctos = false;
        int paginas = 0;
        // Registered before the sale because the preview appears during Finalizar. The callback
        // notes what it sees and closes the preview with Esc; the checks wait until afterwards.
        const auto vista = Tienda::CuandoAparezca<datamodel::forms::TQRStandardPreview>(
            [&](datamodel::forms::TQRStandardPreview& w) {
                ctos = documents::forms::prn_albaran_ctos != nullptr;
                paginas = w.pages().pageCount();
                QTest::keyClick(&w, Qt::Key_Escape);
            });
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            HastaElCobro(v, {{QStringLiteral("2"), QStringLiteral("1001")}});
            Finalizar(v);
            QCOMPARE(v.PaginasDocumento(), paginas);
        }));
        // Without this, a preview that never appeared would leave paginas at 0, which could still
        // match the screen's own count.
        QVERIFY(*vista);
        QVERIFY(ctos);
        QCOMPARE(paginas, 1);
    }
};

QTEST_MAIN(InvoiceFinishTest)
#include "invoice_finish_test.moc"
