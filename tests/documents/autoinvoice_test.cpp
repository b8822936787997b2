// The automatic invoicing form over a shop's tables: the pending notes it lists, the run that
// makes one invoice per client with the data module's numbers, the notes marked never to be
// invoiced, failures, and a second desktop taking invoice numbers while the run goes on.
#include <QLabel>
#include <QPushButton>

#include "datamodel/_func3.h"
#include "documents/apcdto.h"
#include "documents/apcdto_proceso.h"
#include "shell/formregistry.h"
#include "tests/documents/facturasfixture.h"
#include "tests/support/testsupport.h"

using documents::forms::TA_PCDTO;
using facturastest::shown;

namespace {

// Fixture for the automatic invoicing tests: it adds two clients to the base tables, opens the
// form, starts its run and reads the stored notes and invoices back, so that a test judges the run
// by what the tables hold.
class autoinvoice : public facturastest::FacturasTest {
protected:
    void SetUp() override
    {
        FacturasTest::SetUp();
        // Client 3 carries the surcharge flag, which the first test needs to show that the run
        // charges none. Its notes also get the first number, as clients are taken in ascending
        // order.
        cliente(3, "TALLERES GARCIA", "S");
        cliente(7, "DROGUERIA SOL");
    }
    // Client 7 with notes 11 and 12, client 3 with note 13, beside a note of
    // client 0, a note in an invoice and a note marked never to be invoiced.
    void tienda()
    {
        // The arguments are the note's number, its client, the invoice it is in and its amount;
        // eight blanks stand for no invoice yet. Client 7's notes add up to 150 and client 3's to
        // 200.
        nota(11, 7, "        ", 100);
        nota(12, 7, "        ", 50);
        nota(13, 3, "        ", 200);
        nota(14, 0);
        nota(15, 7, "30      ");
        nota(16, 3, "00000000");
    }
    std::unique_ptr<TA_PCDTO> abrirForm()
    {
        auto f = std::make_unique<TA_PCDTO>();
        f->show();
        return f;
    }
    // F10's button, then "Comenzar".
    static void comenzar(TA_PCDTO& f)
    {
        // The button toggles the panel, so the panel must be hidden when this is called; otherwise
        // the click would hide it and the check below would fail.
        f.btn_panel_factura->click();
        EXPECT_TRUE(f.pn_factura->isVisible());
        f.btn_aceptar->click();
    }
    std::map<std::string, std::map<std::string, std::string>> notasPorNumero() const
    {
        // A snapshot keyed by note number, taken at the moment of the call: a test that runs the
        // form again has to ask for a new one.
        std::map<std::string, std::map<std::string, std::string>> m;
        for (const auto& r : notas()) m[r.at("C_ALBARAN")] = r;
        return m;
    }
    const std::map<std::string, std::string>* facturaDe(const std::string& cliente)
    {
        // The rows are kept in the fixture because the returned pointer points into them. The next
        // call replaces them, so a pointer from an earlier call must not be used after it.
        facturas_ = facturas();
        for (const auto& r : facturas_)
            if (r.at("CLIENTE") == cliente) return &r;
        return nullptr;
    }
    std::vector<std::map<std::string, std::string>> facturas_;
};

}  // namespace

TEST_F(autoinvoice, one_invoice_per_client_in_client_order_with_the_closing_line)
{
    // The counter stands at 40, so the run gives 41 and 42. Client 3 gets 41 although its only
    // note, 13, has the highest number of the three pending: the order is by client, not by note.
    tienda();
    auto f = abrirForm();
    ASSERT_TRUE(f->TablasAbiertas());
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Albaranes de Créditos Pendientes de Facturar"));
    // Only the three pending notes of clients other than 0 are listed.
    EXPECT_EQ(dm->TB_CDTO_CAB.GetFilteredCount(), 3);
    for (QWidget* p : {f->pn_factura, f->pn_fin, f->pn_no}) EXPECT_FALSE(p->isVisible());
    // The F10 key does nothing; its button shows the panel.
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_FALSE(f->pn_factura->isVisible());
    comenzar(*f);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(f->pn_fin->isVisible());
    EXPECT_FALSE(f->btn_aceptar->isVisible());
    EXPECT_TRUE(f->lb_fin->text().endsWith(QStringLiteral("\n\nHemos creado de la factura 41 a la factura 42")))
        << f->lb_fin->text().toStdString();

    const auto n = notasPorNumero();
    // Both notes of client 7 share one invoice, and each is also flagged as invoiced.
    for (const char* k : {"11", "12"}) {
        EXPECT_EQ(n.at(k).at("FACTURA"), "42") << k;
        EXPECT_EQ(n.at(k).at("FACTURADO"), "S") << k;
    }
    EXPECT_EQ(n.at("13").at("FACTURA"), "41");
    // The three notes outside the list keep what they had: the run neither numbers the note of
    // client 0 nor touches the one already in an invoice or the marked one.
    EXPECT_EQ(n.at("14").at("FACTURA"), "");
    EXPECT_EQ(n.at("15").at("FACTURA"), "30");
    EXPECT_EQ(n.at("16").at("FACTURA"), "00000000");
    EXPECT_EQ(counter("N_FACT_CR"), "42");

    const auto* c3 = facturaDe("3");
    ASSERT_NE(c3, nullptr);
    EXPECT_EQ(c3->at("FACTURA"), "41");
    EXPECT_EQ(c3->at("C_FACTURA"), "41");
    EXPECT_EQ(c3->at("C_CLIENTE"), "3");
    EXPECT_EQ(c3->at("FECHA"), std::to_string(menu->AnoTrabajo) + "0307");
    // A client who pays the surcharge still gets none here.
    EXPECT_EQ(c3->at("NETO1_EU"), "200.00");
    // 21 % of 200.00 is 42.00, and with no surcharge the total is 242.00.
    EXPECT_EQ(c3->at("IVA1_EU"), "42.00");
    EXPECT_EQ(c3->at("REQ1_EU"), "0.00");
    EXPECT_EQ(c3->at("IMPORTE_EU"), "200.00");
    EXPECT_EQ(c3->at("TOTAL_EU"), "242.00");
    EXPECT_EQ(c3->at("PAGADA"), "F");
    // This call replaces the rows c3 points into, so the checks on client 3 all come before it.
    // For client 7, 100 + 50 = 150.00 net, and 31.50 of tax makes 181.50.
    const auto* c7 = facturaDe("7");
    ASSERT_NE(c7, nullptr);
    EXPECT_EQ(c7->at("FACTURA"), "42");
    EXPECT_EQ(c7->at("NETO1_EU"), "150.00");
    EXPECT_EQ(c7->at("TOTAL_EU"), "181.50");
    EXPECT_EQ(facturas().size(), 2u);

    f->btn_salir_fin->click();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(autoinvoice, a_note_marked_not_invoiceable_stays_out_of_every_run)
{
    nota(21, 7);
    nota(22, 7);
    auto f = abrirForm();
    // Which note comes first depends on the table's order, so its number is read instead of
    // assumed, and the other one is worked out from it further down.
    dm->TB_CDTO_CAB.First();
    const std::string marcada = AllTrim(dm->TB_CDTO_CAB.FieldByName("C_ALBARAN").AsString());
    QTest::keyClick(f.get(), Qt::Key_F11);
    ASSERT_TRUE(f->pn_no->isVisible());
    EXPECT_EQ(f->lb_albaran->text().toStdString(), marcada);
    EXPECT_EQ(f->lb_nombre->text(), QStringLiteral("DROGUERIA SOL"));
    f->btn_si->click();
    EXPECT_FALSE(f->pn_no->isVisible());
    // Marking takes the note out of the pending list at once: of two notes one is left.
    EXPECT_EQ(dm->TB_CDTO_CAB.GetFilteredCount(), 1);
    auto n = notasPorNumero();
    EXPECT_EQ(n.at(marcada).at("FACTURA"), "00000000");
    EXPECT_EQ(n.at(marcada).at("FACTURADO"), "S");
    // F11 shows and hides the panel; "No" hides it too.
    QTest::keyClick(f.get(), Qt::Key_F11);
    QTest::keyClick(f.get(), Qt::Key_F11);
    EXPECT_FALSE(f->pn_no->isVisible());
    QTest::keyClick(f.get(), Qt::Key_F11);
    f->btn_no->click();
    EXPECT_FALSE(f->pn_no->isVisible());

    comenzar(*f);
    // The first form must be gone before another is opened: assigning a new one to f would build
    // it while the old one still lived, both over the same tables.
    f.reset();
    n = notasPorNumero();
    EXPECT_EQ(n.at(marcada).at("FACTURA"), "00000000");
    const std::string otra = marcada == "21" ? "22" : "21";
    EXPECT_EQ(n.at(otra).at("FACTURA"), "41");
    // A later run finds nothing to do.
    f = abrirForm();
    comenzar(*f);
    // The boxes are counted over both runs, so a single one also shows that the first run raised
    // none.
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(notasPorNumero().at(marcada).at("FACTURA"), "00000000");
    EXPECT_EQ(facturas().size(), 1u);
}

TEST_F(autoinvoice, no_pending_note_gives_its_error_and_si_does_nothing)
{
    nota(14, 0);
    nota(15, 7, "30      ");
    auto f = abrirForm();
    EXPECT_EQ(dm->TB_CDTO_CAB.GetFilteredCount(), 0);
    // With an empty list F11 and its confirming button have no note to act on; the notes read back
    // below show that neither row was marked.
    QTest::keyClick(f.get(), Qt::Key_F11);
    f->btn_si->click();
    comenzar(*f);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("No se puede iniciar el proceso :\rNo hay albaranes pendientes de Facturar."));
    EXPECT_FALSE(f->pn_factura->isVisible());
    EXPECT_FALSE(f->pn_fin->isVisible());
    const auto n = notasPorNumero();
    EXPECT_EQ(n.at("14").at("FACTURA"), "");
    EXPECT_EQ(n.at("15").at("FACTURA"), "30");
    EXPECT_TRUE(facturas().empty());
    // A run that cannot start uses up no invoice number: the counter is still at its starting 40.
    EXPECT_EQ(counter("N_FACT_CR"), "40");
}

TEST_F(autoinvoice, a_note_its_number_cannot_find_is_skipped_and_named)
{
    // A note numbered 0 is outside the tag that finds notes by number.
    nota(0, 3);
    // Client 3 has both the note that cannot be found and a good one, so the skip is seen to cost
    // only that note: 31 still goes into invoice 41.
    nota(31, 3);
    nota(32, 7);
    auto f = abrirForm();
    comenzar(*f);
    // Skipping is no error and raises no box; the closing line alone names the note, which stays
    // pending.
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(f->lb_fin->text().contains(QStringLiteral("Hemos creado de la factura 41 a la factura 42")));
    EXPECT_TRUE(f->lb_fin->text().endsWith(QStringLiteral("quedan sin facturar los albaranes: 0")))
        << f->lb_fin->text().toStdString();
    const auto n = notasPorNumero();
    EXPECT_EQ(n.at("0").at("FACTURA"), "");
    EXPECT_EQ(n.at("31").at("FACTURA"), "41");
    EXPECT_EQ(n.at("32").at("FACTURA"), "42");
    EXPECT_EQ(dm->TB_CDTO_CAB.GetFilteredCount(), 1);
}

TEST_F(autoinvoice, a_failed_post_gives_back_the_clients_notes_and_stops)
{
    // In client order the run meets 3, then 7, then 9, so the failure falls in the middle: one
    // invoice is already stored and one client is still to come.
    tienda();
    nota(17, 9);
    cliente(9, "FERRETERIA NORTE");
    auto f = abrirForm();
    // The invoice of client 7 cannot be written.
    auto regla = dm->TB_FAC_CDTO.BeforePost;
    // The failure is raised only for client 7; the other clients go on to the data module's own
    // rule, without which their invoices would not be posted as in real use.
    dm->TB_FAC_CDTO.BeforePost = [&](platform::DataSet& t) {
        if (t.FieldByName("CLIENTE").AsInteger() == 7) throw platform::Exception("Disco lleno");
        regla(t);
    };
    comenzar(*f);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("No se ha podido facturar al cliente 7 :\rDisco lleno"));
    EXPECT_TRUE(f->lb_fin->text().endsWith(QStringLiteral("Hemos creado de la factura 41 a la factura 41")))
        << f->lb_fin->text().toStdString();
    const auto n = notasPorNumero();
    EXPECT_EQ(n.at("13").at("FACTURA"), "41");
    // The notes were to go into invoice 42, which was never stored, so they must end with neither
    // its number nor the invoiced flag, ready for a later run.
    for (const char* k : {"11", "12"}) {
        EXPECT_EQ(n.at(k).at("FACTURA"), "") << k;
        EXPECT_NE(n.at(k).at("FACTURADO"), "S") << k;
    }
    // The run stopped: client 9 is still pending.
    EXPECT_EQ(n.at("17").at("FACTURA"), "");
    ASSERT_EQ(facturas().size(), 1u);
    EXPECT_EQ(facturas()[0].at("CLIENTE"), "3");
    // Number 42 was proposed but not used, and the counter stays on 41, so the next invoice leaves
    // no gap.
    EXPECT_EQ(counter("N_FACT_CR"), "41");
    // The refused row is not left half inserted in the table.
    EXPECT_EQ(dm->TB_FAC_CDTO.State(), platform::DataSetState::Browse);
    // The replacement holds references to this test's locals, so the rule is put back before they
    // go out of scope.
    dm->TB_FAC_CDTO.BeforePost = regla;
}

TEST_F(autoinvoice, another_desktop_taking_numbers_leaves_each_note_on_its_invoices_number)
{
    tienda();
    testsupport::ProgramSession otro({VENDARO_NUMERACIONPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(otro.next(), "ready");
    auto f = abrirForm();
    std::vector<std::string> tomadas;
    // Each time the run has proposed a number, the other desktop posts an invoice first.
    f->Proceso().alProponer = [&] { tomadas.push_back(otro.ask("factura")); };
    comenzar(*f);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    // The run proposes 41, the other desktop takes it and client 3 gets 42; then 43 is proposed
    // and taken, and client 7 gets 44. Two entries also show that the hook is called once per
    // client and not again on renumbering.
    EXPECT_EQ(tomadas, (std::vector<std::string>{"took 41", "took 43"}));
    EXPECT_TRUE(f->lb_fin->text().endsWith(QStringLiteral("Hemos creado de la factura 42 a la factura 44")))
        << f->lb_fin->text().toStdString();
    f.reset();
    std::map<std::string, std::string> numeroDe;  // client -> stored number
    for (const auto& r : facturas()) numeroDe[r.at("CLIENTE")] = r.at("C_FACTURA");
    // Client 99 is the other desktop's. A client missing from the map would give an empty number
    // here, so this shows that its invoices really reached the shared table.
    EXPECT_EQ(numeroDe["99"].empty(), false);
    EXPECT_EQ(numeroDe["3"], "42");
    EXPECT_EQ(numeroDe["7"], "44");
    const auto n = notasPorNumero();
    for (const char* k : {"11", "12", "13"}) {
        // Each note must carry the number its client's invoice was stored with, not the 41 or 43
        // first proposed, which belong to the other desktop.
        const std::string cliente = n.at(k).at("CLIENTE");
        EXPECT_EQ(n.at(k).at("FACTURA"), numeroDe[cliente]) << k;
    }
    EXPECT_EQ(counter("N_FACT_CR"), "44");
}

TEST_F(autoinvoice, f12_says_the_listing_is_not_available_yet)
{
    // No form is left registered, so F12 has no listing to open and must answer with the message.
    shell::ClearForms();
    auto f = abrirForm();
    EXPECT_EQ(f->Btn_Imprimir->text(), "F12");
    EXPECT_EQ(f->Btn_Imprimir->toolTip(), "Consulta Impresa Albaranes Pendientes de Facturar");
    QTest::keyClick(f.get(), Qt::Key_F12);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text.toStdString(), shell::NoDisponibleText("Albaranes  Ptes.Facturar"));
    // Esc closes the form and its tables.
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    f.reset();
    EXPECT_FALSE(dm->TB_CDTO_CAB.Active());
    EXPECT_FALSE(dm->TB_FAC_CDTO.Active());
}

TEST_F(autoinvoice, keys_and_buttons_move_through_the_pending_notes_and_open_the_panels)
{
    tienda();
    auto f = abrirForm();
    showActive(*f);
    engine::TDvDbf& n = dm->TB_CDTO_CAB;
    const auto actual = [&] { return AllTrim(n.FieldByName("C_ALBARAN").AsString()); };
    key(*f, Qt::Key_Home);
    // The rows are told apart by position, not by number, so the test does not depend on how the
    // list is sorted. With three pending notes the last but one is also the second.
    const std::string primera = actual();
    key(*f, Qt::Key_End);
    const std::string ultima = actual();
    EXPECT_NE(primera, ultima);
    key(*f, Qt::Key_PageUp);
    const std::string penultima = actual();
    EXPECT_NE(penultima, ultima);
    key(*f, Qt::Key_PageDown);
    EXPECT_EQ(actual(), ultima);
    f->btn_primero->click();
    EXPECT_EQ(actual(), primera);
    f->btn_siguiente->click();
    // From the first of three rows this lands on the middle one; the buttons then repeat the walk
    // already made with the keys.
    EXPECT_NE(actual(), primera);
    f->btn_ultimo->click();
    EXPECT_EQ(actual(), ultima);
    f->btn_anterior->click();
    EXPECT_EQ(actual(), penultima);
    // Only pending notes are walked.
    for (const std::string& s : {primera, penultima, ultima}) EXPECT_TRUE(s == "11" || s == "12" || s == "13") << s;
    // "F10" shows and hides the run's panel, "Cancelar" hides it.
    f->btn_panel_factura->click();
    EXPECT_TRUE(f->pn_factura->isVisible());
    f->btn_panel_factura->click();
    EXPECT_FALSE(f->pn_factura->isVisible());
    // The panel is opened a third time so that the cancel button has something to hide.
    f->btn_panel_factura->click();
    f->btn_cancelar->click();
    EXPECT_FALSE(f->pn_factura->isVisible());
    // Nothing was invoiced.
    EXPECT_TRUE(facturas().empty());
    f->Btn_salir->click();
    EXPECT_FALSE(f->isVisible());
}
