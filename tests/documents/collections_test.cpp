// The pending collections: what a payment leaves in the pending and collected tables, the
// client filter, deletion behind Ctrl+B.
#include "tests/documents/cobrosfixture.h"

#include "datamodel/frmview1.h"
#include "datamodel/udatos.h"
#include "documents/registro.h"
#include "engine/udvfds.h"
#include "platform/qt/calculadora.h"
#include "platform/qt/dbgrid.h"
#include "shell/cajon.h"
#include "shell/formregistry.h"

using namespace cobrostest;

namespace {
using Row = std::map<std::string, std::string>;
// The collected row expected after a payment, as the table is read back: blanks trimmed, dates as
// yyyymmdd, amounts with two decimals. The collection date is the fixture's work date, and "0" and
// "S" are what a payment leaves when no method was chosen. Note the order of the last two
// arguments, pending before total, the reverse of pte().
Row pagado(const char* tipo, const char* n, const char* cliente, const char* fecha, const char* pte, const char* total)
{
    return {{"TIPO", tipo},   {"N_ALBARAN", n}, {"ANO", "2022"},     {"FECHA_C", "20220307"}, {"CLIENTE", cliente},
            {"FECHA", fecha}, {"PTE_EU", pte},  {"TOTAL_EU", total}, {"FPAGO", "0"},          {"INCREMENTA", "S"}};
}
// The calculator, as it shows, typed into and accepted with Enter.
class Calculadora : public QObject {
public:
    // What to type at the next opening; it may be changed between one opening and another.
    QString teclas;
    // Counts the openings, so a test can tell a calculator that changed nothing from one that
    // never came up.
    int vistas = 0;
    // Installed on the application, the filter sees the events of all its widgets, so the
    // calculator is caught without a pointer to it. The destructor takes it off again so that it
    // ends with the test.
    Calculadora() { qApp->installEventFilter(this); }
    ~Calculadora() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* c = qobject_cast<platform::qt::TCalculadora*>(o)) {
                ++vistas;
                // The calculator may be destroyed before the timer fires; the guarded pointer is
                // then null and nothing is typed.
                QPointer<platform::qt::TCalculadora> p(c);
                // Copied now, so a later change of teclas does not reach keys already on their
                // way.
                const QString t = teclas;
                // The Show event comes before the calculator is ready for input, so the keys are
                // left for the next turn of the event loop.
                QTimer::singleShot(0, c, [p, t] {
                    if (!p) return;
                    QTest::keyClicks(p, t);
                    QTest::keyClick(p, Qt::Key_Return);
                });
            }
        // The event is only watched: returning true would keep it from the calculator itself.
        return false;
    }
};

// The pending row expected, compared whole with the one in the table. Here the sale's total comes
// before the pending amount, the reverse of pagado().
Row pte(const char* tipo, const char* n, const char* cliente, const char* fecha, const char* total, const char* p)
{
    return {{"TIPO", tipo},   {"N_ALBARAN", n},    {"ANO", "2022"}, {"CLIENTE", cliente},
            {"FECHA", fecha}, {"TOTAL_EU", total}, {"PTE_EU", p}};
}
}  // namespace

// F9 spreads the amount over the sales of the current one's client, in order: of 120, 100 settles
// sale 1 and the other 20 lowers sale 2 from 50 to 30. BOB's sale is not touched.
TEST_F(collections, clientPaymentCoversTheFirstSaleAndPartOfTheSecond)
{
    pendiente("CT ", 1, "ANA", dia(1), 100, 100);
    pendiente("CT ", 2, "ANA", dia(2), 80, 50);
    pendiente("CT ", 3, "BOB", dia(2), 70, 70);
    Tf_impagados form;
    showActive(form);
    EXPECT_EQ(form.windowTitle(), " Control de Pendientes de Cobro");
    // 100 + 50 + 70, the pending amounts and not the sales' totals. All three are of kind CT, so
    // the second label shows the same sum and the third shows zero.
    EXPECT_EQ(form.LB_TOTAL1->text(), "Total Pendiente   :   220,00");
    EXPECT_EQ(form.LB_SIMP1->text(), "Total fact.Simp.  :   220,00");
    EXPECT_EQ(form.LB_ALB1->text(), "Total Albaranes   :     0,00");
    pagar(form, Qt::Key_F9, "120");
    EXPECT_EQ(boxes.texts(), QStringList{shown("¿Aplicamos el pago Introducido?")});
    EXPECT_FALSE(form.PN_PAGO->isVisible());
    // A sale paid in full leaves the pending table; one paid in part stays with its total
    // unchanged and less pending.
    EXPECT_EQ(pendientes(), (std::vector<Row>{pte("CT", "2", "ANA", "20220302", "80.00", "30.00"),
                                              pte("CT", "3", "BOB", "20220302", "70.00", "70.00")}));
    // In a collected row PTE_EU is what remained after the payment and TOTAL_EU the amount taken
    // by it, not the sale's total: for sale 2, 30 and 20 out of a sale of 80.
    EXPECT_EQ(cobrados(), (std::vector<Row>{pagado("CT", "1", "ANA", "20220301", "0.00", "100.00"),
                                            pagado("CT", "2", "ANA", "20220302", "30.00", "20.00")}));
    // The receipt is for the client alone: ANA owed 100 + 50, paid 120 and has 30 left. BOB's 70
    // is not in it, though it is in the form's labels below.
    EXPECT_EQ(form.UltimoRecibo().pendienteTotal.toText(), "150.0000");
    EXPECT_EQ(form.UltimoRecibo().abonado.toText(), "120.0000");
    EXPECT_EQ(form.UltimoRecibo().restante().toText(), "30.0000");
    EXPECT_TRUE(form.BTN_RECIBO->isVisible());
    EXPECT_EQ(form.LB_TOTAL1->text(), "Total Pendiente   :   100,00");
    EXPECT_EQ(form.LB_TOTAL2->text(), "Total Cobrado     :   120,00");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Each case starts from the same two sales of one client, 100 pending from 1 March and 50 from the
// work date. The receipt's remainder is worked out on the client's whole 150 even when F8 pays a
// single sale: 150 - 100 leaves 50, 150 - 200 leaves -50, and -5.50 raises it to 155.50.
TEST_F(collections, paymentsLeaveTheRowsTheAmountsGive)
{
    struct Case {
        const char* name;
        Qt::Key tecla;
        const char* importe;
        std::vector<Row> pendientes, cobrados;
        const char* restante;
    };
    const std::vector<Case> cases = {
        {"50 with F9 stops on the first sale",
         Qt::Key_F9,
         "50",
         {pte("CT", "1", "ANA", "20220301", "100.00", "50.00"), pte("CT", "2", "ANA", "20220307", "80.00", "50.00")},
         {pagado("CT", "1", "ANA", "20220301", "50.00", "50.00")},
         "100.0000"},
        {"200 with F9 clears both; the sale of the work date leaves no row",
         Qt::Key_F9,
         "200",
         {},
         {pagado("CT", "1", "ANA", "20220301", "0.00", "100.00")},
         "-50.0000"},
        {"F8 pays the current sale only",
         Qt::Key_F8,
         "100",
         {pte("CT", "2", "ANA", "20220307", "80.00", "50.00")},
         {pagado("CT", "1", "ANA", "20220301", "0.00", "100.00")},
         "50.0000"},
        {"a negative amount with F8 raises what is pending",
         Qt::Key_F8,
         "-5,5",
         {pte("CT", "1", "ANA", "20220301", "100.00", "105.50"), pte("CT", "2", "ANA", "20220307", "80.00", "50.00")},
         {pagado("CT", "1", "ANA", "20220301", "105.50", "-5.50")},
         "155.5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scratch shop, so both tables are emptied first; otherwise rows of
        // the case before would be paid and compared too.
        for (auto* t : {&dm->TB_IMPAGADOS, &dm->TB_PAGADOS}) {
            t->Open();
            t->Zap();
            t->Close();
        }
        pendiente("CT ", 1, "ANA", dia(1), 100, 100);
        // Dated on the fixture's work date, which decides whether a sale paid in full leaves a
        // collected row: in the case of 200, sale 1 leaves one and this one does not.
        pendiente("CT ", 2, "ANA", dia(7), 80, 50);
        Tf_impagados form;
        showActive(form);
        pagar(form, c.tecla, c.importe);
        EXPECT_EQ(pendientes(), c.pendientes);
        EXPECT_EQ(cobrados(), c.cobrados);
        EXPECT_EQ(form.UltimoRecibo().restante().toText(), c.restante);
        // Closed before the next round empties the tables the form works on.
        form.close();
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Answering no keeps the panel open with its box emptied, ready for another amount, and neither
// table changes.
TEST_F(collections, aNoOrABlankAmountAppliesNothing)
{
    pendiente("CT ", 1, "ANA", dia(1), 100, 100);
    Tf_impagados form;
    showActive(form);
    // The last argument is the key that answers the question: Escape, for no.
    pagar(form, Qt::Key_F9, "40", Qt::Key_Escape);
    EXPECT_TRUE(form.PN_PAGO->isVisible());
    EXPECT_EQ(form.ED_IMPORTE->text(), "");
    EXPECT_EQ(pendientes().at(0).at("PTE_EU"), "100.00");
    EXPECT_TRUE(cobrados().empty());
    EXPECT_FALSE(form.BTN_RECIBO->isVisible());
    // The amount box takes digits, "," and "-" only, and a "." becomes ",".
    form.ED_IMPORTE->setFocus();
    QTest::keyClicks(form.ED_IMPORTE, "1a2.5x");
    EXPECT_EQ(form.ED_IMPORTE->text(), "12,5");
}

// The name with an apostrophe must match itself and not the same letters without it. The sale of
// kind CT+ belongs to that client too, so the counts also show when the filter on kinds is in
// force.
TEST_F(collections, clientFilterShowsExactlyThatClientEvenWithAnApostrophe)
{
    pendiente("CT ", 1, "O'NEIL", dia(1), 10, 10);
    pendiente("CT ", 2, "ONEIL", dia(1), 20, 20);
    pendiente("CT ", 3, "O'NEIL", dia(2), 30, 30);
    pendiente("CT+", 4, "O'NEIL", dia(2), 40, 40);
    Tf_impagados form;
    showActive(form);
    engine::TDvDbf& t = dm->TB_IMPAGADOS;
    EXPECT_EQ(t.GetFilteredCount(), 3);  // the system's own kinds only
    EXPECT_EQ(form.LB_FILTRO->text(), "Todos los Registros");
    key(form, Qt::Key_F7);  // the key itself does nothing
    EXPECT_EQ(t.GetFilteredCount(), 3);
    QTest::mouseClick(form.BTN_F7, Qt::LeftButton);
    EXPECT_EQ(form.LB_FILTRO->text(), "Solo muestra el Cliente seleccionado");
    // Sales 1 and 3. ONEIL's is another client's, and number 4 stays out for its kind; hence the
    // 10 + 30 = 40 of the client's label below.
    EXPECT_EQ(t.GetFilteredCount(), 2);
    t.First();
    EXPECT_EQ(t.FieldByName("CLIENTE").AsString(), "O'NEIL");
    EXPECT_EQ(form.LB_CLIENTE1->text(), "Total Cliente     :    40,00");
    QTest::mouseClick(form.BTN_F7, Qt::LeftButton);
    EXPECT_EQ(form.LB_FILTRO->text(), "Todos los Registros");
    // Taking the client's filter off leaves none on the kinds either: four rows now, where the
    // form opened with three.
    EXPECT_EQ(t.GetFilteredCount(), 4);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// With both kinds of quote in the name no filter is set: the message comes up, and the label and
// the rows stay as they were.
TEST_F(collections, aClientNameWithBothQuotesIsRefusedWithItsMessage)
{
    pendiente("CT ", 1, "O'NEIL \"EL BUENO\"", dia(1), 10, 10);
    Tf_impagados form;
    showActive(form);
    QTest::mouseClick(form.BTN_F7, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{shown("Texto no válido :\rNo puede contener a la vez comillas simples y dobles.")});
    EXPECT_EQ(form.LB_FILTRO->text(), "Todos los Registros");
    EXPECT_EQ(dm->TB_IMPAGADOS.GetFilteredCount(), 1);
}

TEST_F(collections, openedFromASaleShowsThatClientAndF7ThenShowsAll)
{
    pendiente("CT ", 1, "ANA", dia(1), 10, 10);
    pendiente("CR ", 2, "BOB", dia(1), 20, 20);
    pendiente("CR+", 3, "BOB", dia(1), 20, 20);
    Tf_impagados form;
    // Set before the form is shown, since it is on opening that the form filters by this client.
    form.ClientePendiente = "BOB";
    showActive(form);
    // Of BOB's two sales only the CR one shows; the CR+ one is left out by the filter on kinds.
    EXPECT_EQ(dm->TB_IMPAGADOS.GetFilteredCount(), 1);
    EXPECT_EQ(dm->TB_IMPAGADOS.FieldByName("N_ALBARAN").AsString(), "     2");
    QTest::mouseClick(form.BTN_F7, Qt::LeftButton);
    EXPECT_EQ(dm->TB_IMPAGADOS.GetFilteredCount(), 3);
}

// Ctrl+B switches deletion on and off. While it is off, F3 does not even ask, which is why the
// boxes are counted as well as the rows.
TEST_F(collections, f3DeletesOnlyAfterCtrlB)
{
    pendiente("CT ", 12, "ANA", dia(1), 10, 10);
    Tf_impagados form;
    showActive(form);
    key(form, Qt::Key_F3);
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_FALSE(form.BTN_F3->isEnabled());
    key(form, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(form.BTN_F3->isEnabled());
    // Only the first question gets a no. The next F3 has no answer queued, and the box is
    // accepted, so the row goes.
    boxes.answers.push_back(Qt::Key_Escape);
    key(form, Qt::Key_F3);
    EXPECT_EQ(boxes.texts(),
              QStringList{shown("Esta seguro de Borrar el Pte. de Cobro de la Venta : 12/CT\rAviso de Borrado")});
    EXPECT_EQ(pendientes().size(), 1u);
    key(form, Qt::Key_F3);
    EXPECT_TRUE(pendientes().empty());
    key(form, Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(form.BTN_F3->isEnabled());
    key(form, Qt::Key_F3);
    // Still the two boxes from before: once Ctrl+B has switched deletion off again, F3 asks
    // nothing.
    EXPECT_EQ(boxes.seen.size(), 2u);
}

// The payment is applied sale by sale: the 100 of sale 1 is already written when the 20 for sale 2
// meets the lock, and it stays written.
TEST_F(collections, aPaymentStoppedByARecordAnotherDesktopHoldsOffersNoReceipt)
{
    pendiente("CT ", 1, "ANA", dia(1), 100, 100);
    pendiente("CT ", 2, "ANA", dia(2), 80, 50);
    // The lock is held by another process, the probe, as a second desktop would hold it. Its
    // "ready" has to be read before anything is asked, or it would be taken for the first answer.
    testsupport::ProgramSession other({VENDARO_COBROSPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    // Record numbers follow the order of adding, so record 2 is ANA's second sale.
    ASSERT_EQ(other.ask("lock 2"), "locked");
    dm->lockWait.boundMs = 100;  // the other desktop never lets go in this test
    Tf_impagados form;
    showActive(form);
    pagar(form, Qt::Key_F9, "120");
    ASSERT_FALSE(engineNotices.empty());
    EXPECT_NE(engineNotices.front().find("Lock failed"), std::string::npos) << engineNotices.front();
    // The first sale was paid; the one held elsewhere is as it was; no receipt is offered.
    EXPECT_EQ(pendientes(), (std::vector<Row>{pte("CT", "2", "ANA", "20220302", "80.00", "50.00")}));
    EXPECT_EQ(cobrados(), (std::vector<Row>{pagado("CT", "1", "ANA", "20220301", "0.00", "100.00")}));
    EXPECT_FALSE(form.BTN_RECIBO->isVisible());
    // The payment cut short must not leave the table filtered, or the form would go on showing
    // only part of the sales.
    EXPECT_EQ(dm->TB_IMPAGADOS.Filter(), "");
    EXPECT_EQ(other.ask("unlock"), "unlocked");
}

TEST_F(collections, searchPutsThePendingTabOnTheSaleChosen)
{
    pendiente("CT ", 5, "ANA", dia(1), 10, 10);
    pendiente("CT ", 17, "BOB", dia(2), 20, 20);
    pendiente("CR ", 30, "CARMEN", dia(3), 30, 30);
    Tf_impagados form;
    showActive(form);
    QString title;
    // The click below returns only when the search window closes, so the typing is queued
    // beforehand and runs inside that window's own event loop.
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<datamodel::forms::TfrmVisor1*>(QApplication::activeModalWidget());
        ASSERT_NE(v, nullptr);
        title = v->windowTitle();
        QTest::keyClicks(v->ed_buscar, QStringLiteral("17"));  // the first column: the sale number
        QTest::keyClick(v->ed_buscar, Qt::Key_Return);
    });
    QTest::mouseClick(form.BTN_F10, Qt::LeftButton);  // F10 on the grid's amount is the calculator
    EXPECT_EQ(title, "Busqueda en el Fichero de Operaciones Ventas Ptes. de Cobro");
    EXPECT_EQ(dm->TB_IMPAGADOS.FieldByName("CLIENTE").AsString(), "BOB");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Four steps with nothing to act on, each with a message of its own: search and delete on the
// pending tab, then the same on the collected one. The list compared at the end is in that order.
TEST_F(collections, emptyTablesGiveTheirOwnTexts)
{
    Tf_impagados form;
    showActive(form);
    QTest::mouseClick(form.BTN_F10, Qt::LeftButton);
    // Without this F3 is disabled and would say nothing. It stays in force on the second tab, so
    // it is pressed only once.
    key(form, Qt::Key_B, Qt::ControlModifier);
    key(form, Qt::Key_F3);
    form.PageControl1->setCurrentIndex(1);
    QTest::mouseClick(form.BTN_F10, Qt::LeftButton);
    key(form, Qt::Key_F3);
    key(form, Qt::Key_F9);  // acts on the pending tab only
    EXPECT_FALSE(form.PN_PAGO->isVisible());
    EXPECT_EQ(boxes.texts(), QStringList({shown("Tabla Pendientes Vacia :\rNo hay registros que Buscas."),
                                          shown("Tabla Pendientes Vacia :\rNo hay registros que borrar."),
                                          shown("Tabla de Pendientes Cobrados Vacia :\rNo hay registros que buscar."),
                                          shown("Tabla de Pendientes Cobrados Vacia :\rNo hay registros que borrar.")}));
}

// The method chosen has code 4 and INCREMENTA "N", both unlike the "0" and "S" of a payment
// without one, so the row shows that the choice was carried over.
TEST_F(collections, theChosenPaymentMethodGoesIntoTheCollectedRows)
{
    add(dm->TB_FPAGOS, {{{"CODIGO", 1}, {"FPAGO", std::string("EFECTIVO")}, {"INCREMENTA", std::string("S")}},
                        {{"CODIGO", 4}, {"FPAGO", std::string("TARJETA")}, {"INCREMENTA", std::string("N")}}});
    pendiente("CT ", 1, "ANA", dia(1), 100, 100);
    Tf_impagados form;
    showActive(form);
    key(form, Qt::Key_F8);
    ASSERT_EQ(focusName(form), "ED_IMPORTE");
    // Queued before the click, which does not return until the list of methods closes.
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<datamodel::forms::TfrmVisor1*>(QApplication::activeModalWidget());
        ASSERT_NE(v, nullptr);
        QTest::keyClicks(v->ed_buscar, QStringLiteral("TAR"));
        QTest::keyClick(v->ed_buscar, Qt::Key_Return);
    });
    QTest::mouseClick(form.BTN_FPAGO, Qt::LeftButton);
    EXPECT_EQ(form.BTN_FPAGO->text(), "TARJETA");
    // The focus comes back to the amount box, so the amount can be typed straight after choosing.
    EXPECT_EQ(focusName(form), "ED_IMPORTE");
    type(form, "40");
    key(form, Qt::Key_Return);
    ASSERT_EQ(cobrados().size(), 1u);
    EXPECT_EQ(cobrados()[0].at("FPAGO"), "4");
    EXPECT_EQ(cobrados()[0].at("INCREMENTA"), "N");
    EXPECT_EQ(cobrados()[0].at("TOTAL_EU"), "40.00");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(collections, pendingAmountTypedOverInTheGridOrTakenFromTheCalculator)
{
    pendiente("CT ", 1, "ANA", dia(1), 100, 100);
    pendiente("CR ", 2, "BOB", dia(1), 40, 40);
    Tf_impagados form;
    showActive(form);
    EXPECT_EQ(focusName(form), "DBGrid1");
    // The key that opens the box is also its first character: 7 followed by 5.5 gives 75,5, the
    // point turned into a comma.
    type(form, "7");  // the first key opens the box over the amount
    EXPECT_EQ(focusName(form), "ED_CELDA");
    type(form, "5.5");
    EXPECT_EQ(form.ED_CELDA->text(), "75,5");
    key(form, Qt::Key_Return);
    EXPECT_EQ(focusName(form), "DBGrid1");
    // Reads the table afresh at each call and gives the pending amount by client, which works
    // because each client here has one sale. Inside this test it hides the row builder of the same
    // name.
    const auto pte = [&] {
        std::map<std::string, std::string> p;
        for (const auto& r : pendientes()) p[r.at("CLIENTE")] = r.at("PTE_EU");
        return p;
    };
    EXPECT_EQ(pte()["BOB"], "75.50");  // the credit sale comes first in document order
    // BOB's new 75.50 and ANA's 100: the label follows the amount as soon as it is posted.
    EXPECT_EQ(form.LB_TOTAL1->text(), "Total Pendiente   :   175,50");

    // Esc leaves the amount as it was; a key of no amount is not taken.
    type(form, "9");
    type(form, "x");
    EXPECT_EQ(form.ED_CELDA->text(), "9");
    key(form, Qt::Key_Escape);
    // Esc closes the box only. With no box open the same key closes the form, so the form still
    // being there matters.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(pte()["BOB"], "75.50");

    // The calculator's result, rounded to cents; a result of 0 is not written.
    Calculadora calc;
    calc.teclas = "10/3";
    key(form, Qt::Key_F10);
    EXPECT_EQ(pte()["BOB"], "3.33");
    calc.teclas = "0";
    key(form, Qt::Key_F10);
    EXPECT_EQ(pte()["BOB"], "3.33");
    // The amount is 3.33 before and after the second F10, so only this count shows that the
    // calculator did open and its 0 was passed over.
    EXPECT_EQ(calc.vistas, 2);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Under the program's rule that turns Enter into Tab in edit boxes, the box over the
// amount's cell keeps Enter: it posts the amount, and the focus goes back to the grid.
TEST_F(collections, enterPostsTheAmountTypedOverUnderTheEnterToTabRule)
{
    // A named object, so that the rule holds until the end of the test; a temporary would be gone
    // at the end of this line.
    const masterstest::EnterComoTab regla;
    pendiente("CT ", 1, "ANA", dia(1), 100, 100);
    Tf_impagados form;
    showActive(form);
    struct Caso {
        const char* teclas;
        const char* guardado;
        const char* total;
    };
    // The second round types over the amount the first one left, 42.50, so it also shows that the
    // grid can be typed into again after a posting. One case uses a comma and the other a point,
    // and both are stored alike.
    for (const Caso& c :
         {Caso{"42,5", "42.50", "Total Pendiente   :    42,50"}, Caso{"7.25", "7.25", "Total Pendiente   :     7,25"}}) {
        SCOPED_TRACE(c.teclas);
        ASSERT_EQ(focusName(form), "DBGrid1");
        // The first key opens the box over the amount; the others go into it.
        for (const QChar k : QString::fromLatin1(c.teclas)) type(form, QString(k));
        ASSERT_EQ(focusName(form), "ED_CELDA");
        key(form, Qt::Key_Return);
        EXPECT_FALSE(form.ED_CELDA->isVisible());
        ASSERT_EQ(pendientes().size(), 1u);
        EXPECT_EQ(pendientes()[0].at("PTE_EU"), c.guardado);
        // Only the pending amount is typed over; the sale's own total keeps its 100.
        EXPECT_EQ(pendientes()[0].at("TOTAL_EU"), "100.00");
        EXPECT_EQ(form.LB_TOTAL1->text(), c.total);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(collections, openedFromControlCajaAndFromASaleWithItsClient)
{
    // The registry is shared by the whole program: it is emptied before registering, so the opener
    // found is the one just put in, and again at the end for the tests that follow.
    shell::ClearForms();
    documents::RegisterForms();
    const shell::FormOpener* opener = shell::FormFor(7, 3);
    ASSERT_NE(opener, nullptr);
    pendiente("CT ", 1, "ANA", dia(1), 10, 10);
    pendiente("CR ", 2, "BOB", dia(1), 20, 20);
    std::vector<int> vistos;
    // Both ways of opening return only when the form closes, so this is called before each one.
    // Once the form is up it notes how many rows show and sends Esc.
    const auto cerrarAlMostrar = [&] {
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<Tf_impagados*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            vistos.push_back(dm->TB_IMPAGADOS.GetFilteredCount());
            QTest::keyClick(f, Qt::Key_Escape);
        });
    };
    cerrarAlMostrar();
    (*opener)();
    cerrarAlMostrar();
    documents::AbrirCobrosPendientes("BOB");
    // Both sales when opened from the menu, only BOB's when opened with a client.
    EXPECT_EQ(vistos, (std::vector<int>{2, 1}));
    EXPECT_FALSE(dm->TB_IMPAGADOS.Active());  // the form closed its tables
    shell::ClearForms();
}

// The expected text comes from the function that holds the drawer's message, so a new wording
// needs no change here.
TEST_F(collections, drawerWithNoTicketPortSaysWhereToSetIt)
{
    menu->PtoTicket = "Nada";
    Tf_impagados form;
    showActive(form);
    key(form, Qt::Key_F12);
    EXPECT_EQ(boxes.texts(), QStringList{shown(shell::textos_cajon::PuertoNoDefinido().toUtf8().constData())});
}

// Each client comes first or not depending on the order: by document CR precedes CT and CT+, so
// BOB leads; by name and by date it is ANA.
TEST_F(collections, orderButtonTurnsThroughNumberClientAndDate)
{
    // Set before the form opens; with it the CT+ sale shows too, unlike in the tests above.
    menu->VarianteTerminal = 1;  // every kind shown
    pendiente("CT ", 1, "CARMEN", dia(2), 10, 10);
    pendiente("CR ", 2, "BOB", dia(3), 20, 20);
    pendiente("CT+", 3, "ANA", dia(1), 30, 30);
    Tf_impagados form;
    showActive(form);
    engine::TDvDbf& t = dm->TB_IMPAGADOS;
    EXPECT_EQ(t.GetFilteredCount(), 3);
    // Goes to the first row at each call, as a change of order may leave the table on another one.
    const auto primero = [&] {
        t.First();
        return platform::trimBlanks(t.FieldByName("CLIENTE").AsString());
    };
    EXPECT_EQ(form.BTN_ORDEN1->text(), " [Nº de Doc.]");
    EXPECT_EQ(primero(), "BOB");  // kind, year and number: "CR " first
    // ANA leads in two of the orders, so for those the button's text is what tells them apart; the
    // third click comes back to the starting order.
    const std::vector<std::pair<QString, std::string>> vueltas = {
        {" [Cliente]", "ANA"}, {" [Fecha Venta]", "ANA"}, {" [Nº de Doc.]", "BOB"}};
    for (const auto& [texto, cliente] : vueltas) {
        QTest::mouseClick(form.BTN_ORDEN1, Qt::LeftButton);
        EXPECT_EQ(form.BTN_ORDEN1->text(), texto);
        EXPECT_EQ(primero(), cliente) << texto.toStdString();
    }
    EXPECT_EQ(form.LB_TOTAL1->text(), "Total Pendiente   :    60,00");
    // CT+ is counted together with CT, 10 + 30; the 20 of kind CR goes to the label below.
    EXPECT_EQ(form.LB_SIMP1->text(), "Total fact.Simp.  :    40,00");
    EXPECT_EQ(form.LB_ALB1->text(), "Total Albaranes   :    20,00");
}
