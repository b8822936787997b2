// F6 on the cash screen: the client of the invoice chosen in the client search, the ticket
// made into an invoice of its own in datos_fc.dbf and stamped; leaving the search invoices
// nothing; a ticket whose number was taken off is invoiced anew.
#include "datamodel/frmview1.h"
#include "tests/sales/facturas.h"

using namespace salestest;

class InvoiceCashTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;

    std::string facturas() const { return tienda->anoDir() + "/datos_fc.dbf"; }
    std::string tickets() const { return tienda->anoDir() + "/datos_cc.dbf"; }

    // F6 with the answers given; in the client search the first client by name (Enter) or
    // none (Esc). The boxes' texts, and the search window's title.
    static QStringList F6(TfVenta& v, std::vector<Qt::Key> respuestas, bool elegir, QString& titulo)
    {
        Respuestas r(std::move(respuestas));
        const auto busqueda = Tienda::CuandoAparezca<datamodel::forms::TfrmVisor1>([&](datamodel::forms::TfrmVisor1& b) {
            titulo = b.windowTitle();
            QTest::keyClick(b.ed_buscar, Qt::Key_Home);
            QTest::keyClick(b.ed_buscar, elegir ? Qt::Key_Return : Qt::Key_Escape);
        });
        QTest::keyClick(&v, Qt::Key_F6);
        return r.Textos();
    }

private slots:
    void init() { tienda = std::make_unique<Tienda>(); }
    void cleanup() { tienda.reset(); }

    void theTicketIsInvoicedToTheChosenClient_data()
    {
        QTest::addColumn<QString>("recargo");
        QTest::addColumn<double>("req1");
        QTest::newRow("surcharge client") << "S" << 0.26;  // 5.00 x 5.2 %
        QTest::newRow("plain client") << "N" << 0.0;
    }
    void theTicketIsInvoicedToTheChosenClient()
    {
        QFETCH(QString, recargo);
        QFETCH(double, req1);
        tienda->Abrir({{{{"A", 1}, {"B", 2}}}, {{{"C", 1}}}});
        TablasFactura(*tienda);
        tienda->menu->TiposReq = {52000, 14000, 5000, 0};
        Cliente(*tienda, 1, recargo.toStdString(), 2);
        AbridorFicticio abridor(tienda->dm());
        // Sale 1 (A + 2 B): 6.05 with tax, a base of 5.00.
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QTest::keyClick(&v, Qt::Key_PageUp);
            QString titulo;
            QCOMPARE(F6(v, {Qt::Key_Return, Qt::Key_Return}, true, titulo),
                     (QStringList{QStringLiteral("¿Desea Facturar el albarán nº 1?"),
                                  QStringLiteral("¿Desea Imprimir la factura Creada?")}));
            QCOMPARE(titulo, QStringLiteral("Selección del Cliente para Emisión de la Factura"));
            QCOMPARE(v.ClienteFactura(), QStringLiteral("1"));
            QCOMPARE(abridor.llamadas.size(), std::size_t(1));
            QCOMPARE(abridor.llamadas[0].clase, documents::ClaseFactura::Tickets);
            QCOMPARE(abridor.llamadas[0].numero, std::string("1"));
            // The clients table is closed after invoicing; the tickets are open again.
            QVERIFY(!tienda->dm().TB_CLIENTES.Active());
            QVERIFY(v.Tipo().Cabecera(tienda->dm()).Active());
            QCOMPARE(Tienda::Mostrada(v, v.Tipo().Cabecera(tienda->dm())), std::int64_t(2));
        }));
        const auto fs = Registros(facturas());
        QCOMPARE(fs.size(), std::size_t(1));
        const Registro& f = fs.front();
        QCOMPARE(f.at("FACTURA"), std::string("1"));
        QCOMPARE(f.at("CLIENTE"), std::string("1"));
        QCOMPARE(f.at("D_CLIENTE"), std::string("CLIENTE N"));
        QCOMPARE(f.at("FPAGO"), std::string("2"));
        QCOMPARE(Num(f, "IMPORTE_EU"), 5.0);
        QCOMPARE(Num(f, "NETO1_EU"), 5.0);
        QCOMPARE(Num(f, "IVA1_EU"), 1.05);
        QCOMPARE(Num(f, "IVA1"), 21.0);
        QVERIFY(qFuzzyCompare(1 + Num(f, "REQ1_EU"), 1 + req1));
        QVERIFY(qFuzzyCompare(Num(f, "TOTAL_EU"), 6.05 + req1));
        const auto ts = Registros(tickets());
        QCOMPARE(Buscar(ts, "N_ALBARAN", "1")->at("FACTURA"), std::string("1"));
        QCOMPARE(Buscar(ts, "N_ALBARAN", "1")->at("FACTURADO"), std::string("S"));
        QCOMPARE(Buscar(ts, "N_ALBARAN", "2")->at("FACTURA"), std::string());
    }

    void leavingTheClientSearchInvoicesNothing()
    {
        tienda->Abrir({{{{"A", 1}}}});
        TablasFactura(*tienda);
        const std::string antesF = Bytes(facturas()), antesT = Bytes(tickets());
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QString titulo;
            QCOMPARE(F6(v, {Qt::Key_Return}, false, titulo).size(), 1);  // only the question
            QVERIFY(!titulo.isEmpty());
            QVERIFY(v.ClienteFactura().isEmpty());
        }));
        QVERIFY(Bytes(facturas()) == antesF);
        QVERIFY(Bytes(tickets()) == antesT);
    }

    // A ticket taken off its invoice keeps the old number in FACTURA with FACTURADO "N": F6
    // makes it a new invoice.
    void aTicketTakenOffItsInvoiceGetsANewOne()
    {
        tienda->Abrir({{{{"A", 1}}}});
        TablasFactura(*tienda);
        Cambiar(tickets(), "N_ALBARAN", "1", {{"FACTURA", "3"}, {"FACTURADO", "N"}});
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QString titulo;
            QCOMPARE(F6(v, {Qt::Key_Return, Qt::Key_Escape}, true, titulo).size(), 2);
        }));
        const auto fs = Registros(facturas());
        QCOMPARE(fs.size(), std::size_t(1));
        QCOMPARE(fs.front().at("FACTURA"), std::string("1"));
        QCOMPARE(Buscar(Registros(tickets()), "N_ALBARAN", "1")->at("FACTURA"), std::string("1"));
        QCOMPARE(Buscar(Registros(tickets()), "N_ALBARAN", "1")->at("FACTURADO"), std::string("S"));
    }
};

QTEST_MAIN(InvoiceCashTest)
#include "invoice_cash_test.moc"
