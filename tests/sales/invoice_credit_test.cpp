// F6 on the credit screen: the shown delivery note made into an invoice of its own in
// datos_fd.dbf and stamped with its number; the print offer through the invoicing form; an
// invoiced note's invoice rewritten from it; the refusals that leave every file as it was;
// and the invoice number taken off a sale being modified.
#include "datamodel/frmview1.h"
#include "documents/ffactura_registro.h"
#include "tests/sales/facturas.h"

using namespace salestest;

namespace {

// Names note 2, the last one, which the credit screen shows when it opens. The credit question
// writes "albaran" without the accent the cash question has, and the comparison is exact.
const QString kPregunta = QStringLiteral("¿Desea Facturar el albaran nº 2?");
const QString kImprimir = QStringLiteral("¿Desea Imprimir la factura Creada?");
// Both screens give this same text, and they give it in place of the question, not after it.
const QString kNoFacturable = QStringLiteral("Información : \nEsta venta esta marcada como no facturable.");

}  // namespace

// Most tests prepare the tables on disk, press F6 inside the callback of Pantalla, and read the
// files again once the screen has closed. Registros gives the records when their contents matter,
// and Bytes the raw file when nothing at all may have changed. As in the other sale tests, a boton
// of 1 is the cash screen and 2 the credit screen.
class InvoiceCreditTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;

    std::string facturas() const { return tienda->anoDir() + "/datos_fd.dbf"; }
    std::string cabeceras() const { return tienda->anoDir() + "/datos_dc.dbf"; }
    // The control table lies in the data directory itself and not in the year's directory; its
    // record for the year holds the counter N_FACT_CR.
    std::string control() const { return tienda->menu->DirDatos + "/control.dbf"; }

    // Two delivery notes of client 1; the second, shown when the screen opens, with the
    // totals of three tax slots (rates 21, 9.5 and 10.5), a 3 % discount and a date of its own.
    void dosAlbaranes()
    {
        // The first list, the cash sales, stays empty because these tests use only the credit
        // screen.
        tienda->Abrir({}, {{{{"A", 1}}, "", 1, 1}, {{{"B", 1}}, "", 1, 1}});
        TablasFactura(*tienda);
        // Surcharge rates with four decimals, one for each tax slot: 52000 is 5.2 %, 14000 is 1.4
        // % and 5000 is 0.5 %.
        tienda->menu->TiposReq = {52000, 14000, 5000, 0};
        // The figures agree with each other: the bases 100 + 10 + 20 give 130, the taxes 21 + 0.95
        // + 2.1 give 24.05, and both together the total of 154.05. They do not follow from the
        // single line of the note, so an invoice that shows them was made from the header.
        Cambiar(cabeceras(), "N_ALBARAN", "2",
                {{"FECHA", platform::Variant(platform::encodeDate(2014, 5, 6))},
                 {"NETO1_EU", 100.0},
                 {"IVA1", 21.0},
                 {"IVA1_EU", 21.0},
                 {"NETO2_EU", 10.0},
                 {"IVA2", 9.5},
                 {"IVA2_EU", 0.95},
                 {"NETO3_EU", 20.0},
                 {"IVA3", 10.5},
                 {"IVA3_EU", 2.1},
                 {"NETO4_EU", 0.0},
                 {"IVA4", 0.0},
                 {"IVA4_EU", 0.0},
                 {"TTBASE_EU", 130.0},
                 {"TOTAL_EU", 154.05},
                 {"DTO", 3}});
        // With the counter at 41 the next credit invoice must get number 42, which the tests then
        // look for.
        Cambiar(control(), "REFERENCIA", std::to_string(Tienda::kAno), {{"N_FACT_CR", 41}});
    }

    // F6 on the shown sale with the answers given; the texts of the boxes shown.
    static QStringList F6(TfVenta& v, std::vector<Qt::Key> respuestas)
    {
        // The answers have to be in place before the key is sent, because the boxes open and are
        // answered while keyClick is still running. Return accepts a question and Escape declines
        // it.
        Respuestas r(std::move(respuestas));
        QTest::keyClick(&v, Qt::Key_F6);
        return r.Textos();
    }

private slots:
    // A new shop for each row, so invoices and counters of one row are not there in the next.
    void init() { tienda = std::make_unique<Tienda>(); }
    void cleanup() { tienda.reset(); }

    void theShownNoteBecomesAnInvoiceOfItsOwn_data()
    {
        QTest::addColumn<QString>("recargo");
        QTest::addColumn<QList<double>>("req");
        // The surcharges 5.20 + 0.14 + 0.10 make 5.44, and 154.05 + 5.44 is the 159.49 of the
        // first row.
        QTest::addColumn<double>("total");
        // 100 x 5.2 %, 10 x 1.4 %, 20 x 0.5 %.
        QTest::newRow("surcharge client") << "S" << QList<double>{5.20, 0.14, 0.10, 0} << 159.49;
        QTest::newRow("plain client") << "N" << QList<double>{0, 0, 0, 0} << 154.05;
    }
    void theShownNoteBecomesAnInvoiceOfItsOwn()
    {
        QFETCH(QString, recargo);
        QFETCH(QList<double>, req);
        QFETCH(double, total);
        dosAlbaranes();
        // The 4 is the client's payment method, expected later in FPAGO; the letter decides
        // whether the surcharge applies.
        Cliente(*tienda, 1, recargo.toStdString(), 4);
        // Takes the place of the invoicing form and records the calls it gets, so the test can
        // tell whether the form was asked for.
        AbridorFicticio abridor(tienda->dm());
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            QCOMPARE(Tienda::Mostrada(v, v.Tipo().Cabecera(tienda->dm())), std::int64_t(2));
            QCOMPARE(pv::btnFactura(v)->toolTip(), QStringLiteral("Facturar el Albarán/Ticket actual"));
            // The first answer accepts the invoicing and the second declines the print, so both
            // boxes appear but the form must not be called.
            QCOMPARE(F6(v, {Qt::Key_Return, Qt::Key_Escape}), (QStringList{kPregunta, kImprimir}));
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        }));
        QVERIFY(abridor.llamadas.empty());

        const auto fs = Registros(facturas());
        QCOMPARE(fs.size(), std::size_t(1));
        const Registro& f = fs.front();
        QCOMPARE(f.at("FACTURA"), std::string("42"));
        QCOMPARE(f.at("C_FACTURA"), std::string("42"));
        QCOMPARE(f.at("CLIENTE"), std::string("1"));
        QCOMPARE(f.at("C_CLIENTE"), std::string("1"));
        QCOMPARE(f.at("D_CLIENTE"), std::string("CLIENTE N"));
        // The invoice takes the date of the note, 6 May 2014, and not the day of the test.
        QCOMPARE(f.at("FECHA"), std::string("06/05/2014"));
        QCOMPARE(f.at("FPAGO"), std::string("4"));
        QCOMPARE(f.at("DTO"), std::string("3"));
        const std::pair<const char*, double> cifras[] = {{"NETO1_EU", 100},
                                                         {"NETO2_EU", 10},
                                                         {"NETO3_EU", 20},
                                                         {"NETO4_EU", 0},
                                                         {"IMPORTE_EU", 130},
                                                         {"IVA1_EU", 21},
                                                         {"IVA2_EU", 0.95},
                                                         {"IVA3_EU", 2.1},
                                                         {"IVA4_EU", 0},
                                                         // Whole rates, halves to the even neighbour: 9.5 -> 10, 10.5 -> 10.
                                                         {"IVA1", 21},
                                                         {"IVA2", 10},
                                                         {"IVA3", 10},
                                                         {"IVA4", 0}};
        // qFuzzyCompare cannot compare against zero, and some of these amounts are zero, so 1 is
        // added to both sides. The field name is given as the message to tell which figure failed.
        for (const auto& [campo, valor] : cifras) QVERIFY2(qFuzzyCompare(1 + Num(f, campo), 1 + valor), campo);
        // Field names count from 1 and the list from 0: k = 0 checks REQ1_EU against the first
        // surcharge.
        for (int k = 0; k < 4; ++k)
            QVERIFY2(qFuzzyCompare(1 + Num(f, "REQ" + std::to_string(k + 1) + "_EU"), 1 + req[k]),
                     qPrintable(QString::number(k)));
        QVERIFY(qFuzzyCompare(Num(f, "TOTAL_EU"), total));
        // The rates of the surcharge are not written.
        QCOMPARE(Num(f, "REQ1"), 0.0);

        // The counter went on by one; the sale names its invoice, the other sale nothing.
        QCOMPARE(Buscar(Registros(control()), "REFERENCIA", "2014")->at("N_FACT_CR"), std::string("42"));
        // Read from the file after the screen has closed, so the stamp is known to be stored and
        // not just shown.
        const auto ventas = Registros(cabeceras());
        QCOMPARE(Buscar(ventas, "N_ALBARAN", "2")->at("FACTURA"), std::string("42"));
        QCOMPARE(Buscar(ventas, "N_ALBARAN", "2")->at("FACTURADO"), std::string("S"));
        QCOMPARE(Buscar(ventas, "N_ALBARAN", "1")->at("FACTURA"), std::string());
    }

    void printingOpensTheInvoicingFormAndTheSaleTablesOpenAgain()
    {
        dosAlbaranes();
        AbridorFicticio abridor(tienda->dm());
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            // Moves away from the note shown at opening, to prove that F6 works on the sale on
            // screen and not on the last one.
            QTest::keyClick(&v, Qt::Key_PageUp);  // the first note
            QCOMPARE(Tienda::Mostrada(v, v.Tipo().Cabecera(tienda->dm())), std::int64_t(1));
            QCOMPARE(F6(v, {Qt::Key_Return, Qt::Key_Return}),
                     (QStringList{QStringLiteral("¿Desea Facturar el albaran nº 1?"), kImprimir}));
            // One call, with the class for delivery notes and the number 42 just given out, which
            // is how the form knows what to print.
            QCOMPARE(abridor.llamadas.size(), std::size_t(1));
            QCOMPARE(abridor.llamadas[0].clase, documents::ClaseFactura::Albaranes);
            QCOMPARE(abridor.llamadas[0].numero, std::string("42"));
            // The form closed the sale tables: they are open again, on the last sale and its lines.
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            QVERIFY(cab.Active());
            QVERIFY(v.Tipo().Detalle(tienda->dm()).Active());
            // Invoicing began on note 1, but opening the tables again puts the screen on the last
            // sale, so note 2 is shown here.
            QCOMPARE(Tienda::Mostrada(v, cab), std::int64_t(2));
            QCOMPARE(Tienda::Lineas(v), QStringList{"B"});
            // Going back to note 1 proves two things: the lines follow the header again, and the
            // screen shows the number that was stamped on it.
            QTest::keyClick(&v, Qt::Key_PageUp);
            QCOMPARE(Tienda::Lineas(v), QStringList{"A"});
            QCOMPARE(pv::factura(v)->text().trimmed(), QStringLiteral("42"));
            // An invoiced sale hides F6 while it is browsed.
            QVERIFY(pv::btnFactura(v)->isHidden());
        }));
    }

    // The invoicing form itself: it finds the new invoice and prints it at once; closing it
    // closes the sale tables, which the screen opens again.
    void theInvoicingFormPrintsTheNewInvoice()
    {
        dosAlbaranes();
        documents::RegistrarFacturacion();
        std::vector<std::string> impresas;
        documents::RegistrarImpresorFacturas([&](const documents::TPeticionFactura& p) {
            // Joins the number asked for with the one of the record the invoice table stands on.
            // They agree only if the form has found the invoice before it prints.
            impresas.push_back(p.numero + "/" + tienda->dm().TB_FAC_CDTO.FieldByName("C_FACTURA").AsString());
            QCOMPARE(p.clase, documents::ClaseFactura::Albaranes);
            // Escape is sent from the event loop, after this callback has returned. The form is
            // modal, so without a key to close it the F6 call would never come back.
            QTimer::singleShot(0, [] {
                if (auto* w = QApplication::activeModalWidget()) QTest::keyClick(w, Qt::Key_Escape);
            });
        });
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            // A third answer is held ready for a further box; only the first two texts are
            // compared, so the test does not depend on what comes after the print offer.
            QCOMPARE(F6(v, {Qt::Key_Return, Qt::Key_Return, Qt::Key_Return}).mid(0, 2), (QStringList{kPregunta, kImprimir}));
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            QVERIFY(cab.Active());
            QVERIFY(v.Tipo().Detalle(tienda->dm()).Active());
            QCOMPARE(Tienda::Mostrada(v, cab), std::int64_t(2));
            QCOMPARE(Tienda::Lineas(v), QStringList{"B"});
            QCOMPARE(pv::factura(v)->text().trimmed(), QStringLiteral("42"));
        }));
        // Registered callbacks stay in place after the test, and this one refers to the local list
        // impresas, so it must be removed before the function returns.
        documents::RegistrarImpresorFacturas(nullptr);
        documents::RegistrarFacturaAImprimir(nullptr);
        // A single entry: the invoice was printed once, and by the form itself without another key
        // asking for it.
        QCOMPARE(impresas, std::vector<std::string>{"42/42"});
    }

    void aSingleSaleInvoiceIsRewrittenFromItsSale()
    {
        dosAlbaranes();
        Cliente(*tienda, 1, "S", 4);
        // The first F6 creates invoice 42 with surcharge and payment method 4, so that each of
        // these can be seen to change in the second round.
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) { F6(v, {Qt::Key_Return, Qt::Key_Escape}); }));
        // The note changed after it was invoiced.
        Cambiar(cabeceras(), "N_ALBARAN", "2",
                {{"NETO1_EU", 200.0}, {"IVA1_EU", 42.0}, {"TTBASE_EU", 230.0}, {"TOTAL_EU", 275.05}, {"DTO", 0}});
        // The client changes as well as the note, which shows that the rewrite reads both again
        // and does not keep the old invoice's terms.
        Cliente(*tienda, 1, "N", 7);
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            QVERIFY(pv::btnFactura(v)->isHidden());  // the key still works while browsing
            QCOMPARE(F6(v, {Qt::Key_Return, Qt::Key_Escape}), (QStringList{kPregunta, kImprimir}));
            // Still false although the stored note carries number 42: browsing does not set it,
            // while opening an invoiced sale with F4 does, as a later test checks.
            QVERIFY(!v.VentaFacturada());
        }));
        const auto fs = Registros(facturas());
        // Still one record: the invoice was rewritten in place and no second one was added.
        QCOMPARE(fs.size(), std::size_t(1));
        const Registro& f = fs.front();
        QCOMPARE(f.at("FACTURA"), std::string("42"));
        QCOMPARE(Num(f, "NETO1_EU"), 200.0);
        QCOMPARE(Num(f, "IMPORTE_EU"), 230.0);
        QCOMPARE(Num(f, "IVA1_EU"), 42.0);
        QCOMPARE(f.at("DTO"), std::string("0"));
        // The client's settings now: no surcharge, another payment method.
        QCOMPARE(f.at("FPAGO"), std::string("7"));
        QCOMPARE(Num(f, "REQ1_EU"), 0.0);
        // 230 of base plus 42 + 0.95 + 2.1 of tax, with no surcharge, gives 275.05.
        QCOMPARE(Num(f, "TOTAL_EU"), 275.05);
        // A rewrite must not use up a number, so the counter stays at the 42 of the first round.
        QCOMPARE(Buscar(Registros(control()), "REFERENCIA", "2014")->at("N_FACT_CR"), std::string("42"));
        QCOMPARE(Buscar(Registros(cabeceras()), "N_ALBARAN", "2")->at("FACTURA"), std::string("42"));
    }

    // Each refusal leaves the invoices, the sales and the counter as they were.
    void refusalsLeaveEveryFileAsItWas_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("textos");
        // The refusal comes after the question here, so two boxes are expected; a sale marked as
        // not to be invoiced is refused at once, with one box.
        const QStringList agrupada{kPregunta,
                                   QStringLiteral("No se puede Facturar : \nLa factura nº 42 incluye otras ventas "
                                                  "además de ésta.\nModifíquela desde la Facturación de Ventas.")};
        QTest::newRow("credit grouped invoice") << 2 << "agrupada" << agrupada;
        QTest::newRow("credit invoice not there")
            << 2 << "perdida"
            << QStringList{kPregunta, QStringLiteral("No se puede Facturar : \nNo se encuentra la factura nº 77 de esta "
                                                     "venta.\nLa factura no se ha modificado.")};
        QTest::newRow("credit not to be invoiced") << 2 << "marcada" << QStringList{kNoFacturable};
        QTest::newRow("cash not to be invoiced") << 1 << "marcada" << QStringList{kNoFacturable};
    }
    void refusalsLeaveEveryFileAsItWas()
    {
        QFETCH(int, boton);
        QFETCH(QString, caso);
        QFETCH(QStringList, textos);
        // Two sales on each screen; F6 is pressed on the second, which is the one each case
        // prepares.
        tienda->Abrir({{{{"A", 1}}}, {{{"B", 1}}}}, {{{{"A", 1}}, "", 1, 1}, {{{"B", 1}}, "", 1, 1}});
        TablasFactura(*tienda);
        Cambiar(control(), "REFERENCIA", std::to_string(Tienda::kAno), {{"N_FACT_CR", 41}});
        const std::string ventas = tienda->anoDir() + (boton == 1 ? "/datos_cc.dbf" : "/datos_dc.dbf");
        if (caso == QLatin1String("agrupada")) {
            // Invoice 42 made by the invoicing form for both notes.
            auto& fac = tienda->dm().TB_FAC_CDTO;
            // The number is not set here: the counter stands at 41 and the notes are then tied to
            // 42. The total of 3.63 is 1.21 + 2.42, the sum of both notes.
            fac.Open();
            fac.Append();
            fac.FieldByName("CLIENTE").SetAsInteger(1);
            fac.FieldByName("TOTAL_EU").SetAsFloat(3.63);
            fac.Post();
            fac.Close();
            // Both notes point to invoice 42, and that second note is the reason for the refusal:
            // rewriting the invoice from one note would lose the other's amounts.
            for (const char* n : {"1", "2"}) Cambiar(ventas, "N_ALBARAN", n, {{"FACTURA", "42"}, {"FACTURADO", "S"}});
        } else if (caso == QLatin1String("perdida")) {
            // Number 77 belongs to no invoice in the file. The note must be refused rather than
            // given a new invoice.
            Cambiar(ventas, "N_ALBARAN", "2", {{"FACTURA", "77"}, {"FACTURADO", "S"}});
        } else {
            // A FACTURA of all zeros with FACTURADO "S" is the mark of a sale that is not to be
            // invoiced.
            Cambiar(ventas, "N_ALBARAN", "2", {{"FACTURA", "00000000"}, {"FACTURADO", "S"}});
        }
        // Copied after the case is prepared and before the screen opens, so any difference found
        // later was made by F6. Both invoice files are kept, whichever screen is tested, to catch
        // a write to the wrong one.
        const std::string antesFd = Bytes(facturas()), antesFc = Bytes(tienda->anoDir() + "/datos_fc.dbf");
        const std::string antesVentas = Bytes(ventas), antesControl = Bytes(control());
        AbridorFicticio abridor(tienda->dm());
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            // Two Returns are offered even where one box is expected, so a case that wrongly went
            // on would show up as an extra text.
            QCOMPARE(F6(v, {Qt::Key_Return, Qt::Key_Return}), textos);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            QVERIFY(!v.VentaFacturada());
        }));
        // A refused sale must not reach the print step, even though each box was accepted.
        QVERIFY(abridor.llamadas.empty());
        QVERIFY(Bytes(facturas()) == antesFd);
        QVERIFY(Bytes(tienda->anoDir() + "/datos_fc.dbf") == antesFc);
        QVERIFY(Bytes(ventas) == antesVentas);
        QVERIFY(Bytes(control()) == antesControl);
    }

    // Another desktop holds the invoice file for itself: the failure is told, the sale stays
    // uninvoiced and no number is taken.
    void anInvoiceFileThatCannotBeOpenedIsReported_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<QString>("texto");
        QTest::newRow("credit") << 2 << "datos_fd.dbf"
                                << "Se ha producido un Error : \nNo se puede abrir el Fichero de Facturas !";
        // The cash screen invoices into a file of its own and has a message of its own, hence the
        // separate file name and text.
        QTest::newRow("cash") << 1 << "datos_fc.dbf"
                              << "Se ha producido un Error : \nNo se puede abrir el Fichero de Facturas/Clientes !";
    }
    void anInvoiceFileThatCannotBeOpenedIsReported()
    {
        QFETCH(int, boton);
        QFETCH(QString, fichero);
        QFETCH(QString, texto);
        tienda->Abrir({{{{"A", 1}}}}, {{{{"A", 1}}, "", 1, 1}});
        TablasFactura(*tienda);
        const std::string ventas = tienda->anoDir() + (boton == 1 ? "/datos_cc.dbf" : "/datos_dc.dbf");
        const std::string antesVentas = Bytes(ventas), antesControl = Bytes(control());
        // A second handle on the same file plays the other desktop. Exclusive has to be set before
        // Open for the file to be held against the screen.
        engine::TDvDbf ajena;
        ajena.SetDbfFileName(tienda->anoDir() + "/" + fichero.toStdString());
        ajena.SetExclusive(true);
        ajena.Open();
        // Checks the premise: if the file were not held, F6 would succeed and the test would fail
        // for a misleading reason.
        QVERIFY(ajena.Active());
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            // The cash screen's client search: the first client.
            const auto busqueda = Tienda::CuandoAparezca<datamodel::forms::TfrmVisor1>([](datamodel::forms::TfrmVisor1& b) {
                QTest::keyClick(b.ed_buscar, Qt::Key_Home);
                QTest::keyClick(b.ed_buscar, Qt::Key_Return);
            });
            const QStringList textos = F6(v, {Qt::Key_Return, Qt::Key_Return});
            // The question and the error, and no print offer, since there is no invoice to print.
            QCOMPARE(textos.size(), 2);
            QCOMPARE(textos.last(), texto);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        }));
        ajena.Close();
        QVERIFY(Bytes(ventas) == antesVentas);
        // The control table must be the same byte for byte: a number taken before the failure
        // would leave a gap in the invoices.
        QVERIFY(Bytes(control()) == antesControl);
    }

    // Another desktop holds the note's record while it is invoiced: the invoice stands with
    // its number, the note stays uninvoiced, and the cashier is told which invoice it was.
    void aNoteHeldByAnotherDesktopIsNotStampedAndItsInvoiceIsNamed()
    {
        dosAlbaranes();
        // Sets how long the data module waits for a record lock; in this test the lock is never
        // given up while the screen is open, so the wait must run out.
        tienda->dm().lockWait = {10, 200};
        engine::TDvDbf ajena;
        ajena.SetDbfFileName(cabeceras());
        ajena.Open();
        // The body is empty on purpose: the loop just walks to note 2. RLock holds the current
        // record, so the position has to be right before the lock is asked for.
        for (ajena.First(); !ajena.Eof() && ajena.FieldByName("N_ALBARAN").AsInteger() != 2; ajena.Next()) {}
        QVERIFY(ajena.RLock());
        AbridorFicticio abridor(tienda->dm());
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            // Only the first and the last text are fixed, so boxes shown in between do not matter.
            // The third answer is there for them.
            const QStringList textos = F6(v, {Qt::Key_Return, Qt::Key_Return, Qt::Key_Return});
            QVERIFY2(textos.size() >= 2, qPrintable(textos.join("|")));
            QCOMPARE(textos.first(), kPregunta);
            QCOMPARE(textos.last(), QStringLiteral("Se ha producido un Error : \nLa factura nº 42 se ha creado, pero la "
                                                   "venta no se ha podido marcar con su número.\nMárquela desde la "
                                                   "Facturación de Ventas."));
            // The print is not offered when the stamp fails, although the invoice exists; the
            // message with its number takes that place.
            QVERIFY(!textos.contains(kImprimir));
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            // The failed stamp must leave the header table in browse state and not halfway through
            // an edit.
            QCOMPARE(cab.State(), platform::DataSetState::Browse);
            // find_first_not_of gives npos for an empty text and for one made of blanks, so either
            // counts as no invoice number.
            QVERIFY(cab.FieldByName("FACTURA").AsString().find_first_not_of(' ') == std::string::npos);
        }));
        // The lock is held until the screen has closed, so no later attempt of the screen could
        // have stamped the note.
        ajena.UnLock();
        ajena.Close();
        QVERIFY(abridor.llamadas.empty());
        const auto fs = Registros(facturas());
        QCOMPARE(fs.size(), std::size_t(1));
        // The invoice is kept with its number and not undone; only the link from the note is
        // lacking, as the last check shows.
        QCOMPARE(fs.front().at("FACTURA"), std::string("42"));
        QCOMPARE(Buscar(Registros(cabeceras()), "N_ALBARAN", "2")->at("FACTURA"), std::string());
    }

    void theInvoiceNumberIsTakenOffASaleBeingModified_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<int>("respuesta");
        QTest::newRow("credit yes") << 2 << int(Qt::Key_Return);
        QTest::newRow("credit no") << 2 << int(Qt::Key_Escape);
        QTest::newRow("cash yes") << 1 << int(Qt::Key_Return);
    }
    void theInvoiceNumberIsTakenOffASaleBeingModified()
    {
        QFETCH(int, boton);
        QFETCH(int, respuesta);
        tienda->Abrir({{{{"A", 1}}}, {{{"B", 1}}}}, {{{{"A", 1}}, "", 1, 1}, {{{"B", 1}}, "00000012", 1, 1}});
        TablasFactura(*tienda);
        const std::string ventas = tienda->anoDir() + (boton == 1 ? "/datos_cc.dbf" : "/datos_dc.dbf");
        // Gives the sale the number and the mark on both screens alike; the cash sale was created
        // without a number.
        Cambiar(ventas, "N_ALBARAN", "2", {{"FACTURA", "00000012"}, {"FACTURADO", "S"}});
        (boton == 1 ? tienda->menu->UltimaVentaContado : tienda->menu->UltimaVentaCredito) = 2;
        // Taking the number off concerns the sale alone, so the credit invoice file is kept to
        // prove that it is not written.
        const std::string antesFd = Bytes(facturas());
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            {
                // The block ends this set of answers before the next one is made, so the F4 notice
                // and the question of the button do not share their keys or texts.
                Respuestas r({Qt::Key_Return});
                QTest::keyClick(&v, Qt::Key_F4);
                QCOMPARE(r.Textos().size(), 1);  // the invoiced notice
            }
            QVERIFY(v.VentaFacturada());
            QVERIFY(!pv::btnQuitarFactura(v)->isHidden());
            QCOMPARE(pv::btnQuitarFactura(v)->toolTip(), QStringLiteral("Borrar la asignación actual del Nº de Factra"));
            Respuestas r({static_cast<Qt::Key>(respuesta)});
            QTest::mouseClick(pv::btnQuitarFactura(v), Qt::LeftButton);
            // The stored 00000012 is shown as 12, without its leading zeros.
            QCOMPARE(r.Textos(),
                     QStringList{QStringLiteral("La venta esta incluida en la factura nº :  12\nEl borrado de la venta no "
                                                "supone la eliminación de la factura,\nsi la factura contiene solo un "
                                                "albarán deberá eliminarla manualmente.\nDesea desmarcar esta venta")});
            const bool si = respuesta == Qt::Key_Return;
            QCOMPARE(v.VentaFacturada(), !si);
            // Edit state is kept with either answer: the change lies in the record being edited
            // and reaches the file only with the Post below.
            QCOMPARE(cab.State(), platform::DataSetState::Edit);
            // Compares two truths: the number is blank exactly when the answer was yes.
            QCOMPARE(cab.FieldByName("FACTURA").AsString().find_first_not_of(' ') == std::string::npos, si);
            QCOMPARE(cab.FieldByName("FACTURADO").AsString(), std::string(si ? "N" : "S"));
            // Stored as the finish stores the sale's header.
            cab.Post();
        }));
        const auto venta = Buscar(Registros(ventas), "N_ALBARAN", "2");
        // Yes leaves the stored number empty; no keeps it with its zeros, as it was before the
        // sale was opened.
        QCOMPARE(venta->at("FACTURA"), std::string(respuesta == Qt::Key_Return ? "" : "00000012"));
        QVERIFY(Bytes(facturas()) == antesFd);
    }
};

QTEST_MAIN(InvoiceCreditTest)
#include "invoice_credit_test.moc"
