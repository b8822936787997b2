// The two invoice listings driven as a person at the counter would: the headings of each
// tax regime, the net of an invoice, the paid column and the logo switched on and off, the
// order of each way of selecting and the bounds refused.
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QToolButton>

#include "datamodel/opciones.h"
#include "reports/fimp_fcdto1.h"
#include "reports/fimp_fctdo1.h"
#include "tests/reports/facturasfixture.h"

namespace reportstest {

using reports::forms::ListadoFacturas;
using reports::forms::TF_IMP_FCDTO;
using reports::forms::TF_IMP_FCTDO;

// Both listings go through one set of checks: the same three invoices are written to the
// simplified and to the credit table, so whatever differs on paper comes from the form and not
// from its data.
TEST_F(invoices, eachTwinListsItsInvoicesWithNetTaxesSurchargesAndTotals)
{
    tresFacturas();
    // What sets one listing apart from its twin: the title, the wording of the tax number heading,
    // the series printed beside the number, and the call that opens its form and prints it.
    struct Gemela {
        const char* listado;
        const char* nif;
        const char* serie;
        std::function<void()> imprimir;
    };
    const std::vector<Gemela> gemelas = {
        {"Relación de Facturas - Tickets", "NIF/CIF", "FS",
         [this] { imprimirCon<TF_IMP_FCTDO>([](TF_IMP_FCTDO& f) { captura(f, QStringLiteral("tf_imp_fctdo")); }); }},
        {"Relación de Facturas - Albaranes", "CIF/NIF", "FA",
         [this] {
             imprimirCon<TF_IMP_FCDTO>([](TF_IMP_FCDTO& f) {
                 EXPECT_EQ(f.windowTitle(), "Resumen de Operaciones : Facturas Ventas - Facturas Albaranes");
                 captura(f, QStringLiteral("tf_imp_fcdto"));
             });
         }},
    };
    for (const Gemela& g : gemelas) {
        SCOPED_TRACE(g.listado);
        // Previews pile up in `pages.shown`, so without this the second listing would find two of
        // them and `pages.shown[0]` would still be the first listing's.
        pages.shown.clear();
        g.imprimir();
        ASSERT_EQ(pages.shown.size(), 1u);
        capturaPagina(QString::fromUtf8(g.serie));
        const report::PreparedReport& r = pages.shown[0];
        EXPECT_EQ(r.title, QString::fromUtf8(g.listado));
        EXPECT_TRUE(r.setup.landscape);
        const QStringList t = ultimo();
        // `count` on a string list matches whole items, so this looks for a separate text that
        // ends in a blank; the full title checked above does not count towards it.
        EXPECT_EQ(t.count("Relación de Facturas "), 1);
        // The headings, row by row.
        EXPECT_EQ(tras("Nº Factura", 16),
                  QStringList({"Nº Factura", "Cliente", "Cobrada", "Fecha", "Base", "Iva 21%", "Iva 10%", "Iva 4%", "Iva 0%",
                               QString::fromUtf8(g.nif), "Req 5,2%", "Req 1,4%", "Req 0,5%", "Req 0%", "Total", "1"}));
        // Two lines an invoice: the net of 121,00 with 21,00 tax is 100,00.
        const QString s = QString::fromUtf8(g.serie);
        // From the number the row reads series, client, paid mark, date, net, the four taxes, tax
        // number, the four surcharges and the total, in the order of the headings above.
        EXPECT_EQ(tras("1", 16), QStringList({"1", s, "ALONSO", "S", texto(0), "100,00", "21,00", "0,00", "0,00", "0,00",
                                              "11111111H", "0,00", "0,00", "0,00", "0,00", "121,00"}));
        // The surcharge leaves the net as well: 56,20 less 5,00 of tax and 1,20 of surcharge is
        // 50,00. Tax and surcharge both stand in the second slot, under the 10% and 1,4% headings.
        EXPECT_EQ(tras("2", 16), QStringList({"2", s, "BERMUDEZ", "N", texto(1), "50,00", "0,00", "5,00", "0,00", "0,00",
                                              "B12345678", "0,00", "1,20", "0,00", "0,00", "56,20"}));
        // The sums: net, taxes; surcharges, total.
        EXPECT_EQ(tras("160,00", 10),
                  QStringList({"160,00", "21,00", "5,00", "0,00", "0,00", "0,00", "1,20", "0,00", "0,00", "187,20"}));
        // `numeros` accepts a number only when the series follows it, so the "1" that ends the
        // headings or a digit in another cell is not taken for an invoice.
        EXPECT_EQ(numeros(), QStringList({"1", "2", "3"}));
    }
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(invoices, theNumberSelectionOpensOnZeroAndSixNinesAndAnEmptyUpperIsSevenNines)
{
    tresFacturas();
    TF_IMP_FCTDO form;
    showActive(form);
    EXPECT_EQ(form.windowTitle(), "Resumen de Operaciones : Facturas Ventas - Facturas Simplificadas");
    EXPECT_EQ(form.Item(), ListadoFacturas::kItemNumero);
    EXPECT_EQ(form.EDIT1->text(), "0");
    EXPECT_EQ(form.EDIT2->text(), "999999");
    EXPECT_EQ(form.EDIT1->maxLength(), 8);
    EXPECT_TRUE(form.c_impagado->isChecked());
    EXPECT_FALSE(form.logotipo->isChecked());
    EXPECT_TRUE(form.btn_buscar_desde->isVisible());
    // Invoice 1 lies below this bound, so its absence from the list shows that the lower bound is
    // applied.
    typeIn(form, form.EDIT1, "2");
    // An upper bound left empty is filled in while printing, with one nine more than the form
    // opens with, and the form's own field shows the value afterwards.
    typeIn(form, form.EDIT2, "");
    imprimir(form);
    EXPECT_EQ(form.EDIT2->text(), "9999999");
    ASSERT_EQ(pages.shown.size(), 1u);
    EXPECT_EQ(numeros(), QStringList({"2", "3"}));
    // Printing ends the form's work: it hides itself and leaves the invoice and client tables
    // closed, which the next listing or form relies on finding.
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(dm->TB_FAC_CTDO.Active());
    EXPECT_FALSE(dm->TB_CLIENTES.Active());
    EXPECT_TRUE(errors.empty());
}

TEST_F(invoices, theDateSelectionListsByClientNameAndTheClientSelectionByDate)
{
    tresFacturas();
    // One selection with its two bounds and the invoice numbers expected, in printed order. The
    // dates are texts relative to the fixture's day, where invoice 2 falls on day 1 and so lies
    // outside a range from -1 to 0.
    struct Caso {
        int item;
        QString desde, hasta;
        QStringList numeros;
    };
    const std::vector<Caso> casos = {
        // The day before and the fixture's day: ALONSO (1) before CASAS (3), though 3 is older.
        {ListadoFacturas::kItemFecha, texto(-1), texto(0), {"1", "3"}},
        // "A" to "D": every client, oldest first.
        {ListadoFacturas::kItemCliente, "A", "D", {"3", "1", "2"}},
        // "B" to "C": BERMUDEZ only ("CASAS" is past "C").
        {ListadoFacturas::kItemCliente, "B", "C", {"2"}},
    };
    // The cases run on both forms through one step, which can serve them because it takes their
    // common base `ListadoFacturas`.
    for (bool credito : {false, true})
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.desde.toStdString() + " " + std::to_string(credito));
            pages.shown.clear();
            auto paso = [&c](ListadoFacturas& f) {
                // The selection comes before the typing because choosing it puts its own bounds in
                // the fields and would overwrite what had been typed.
                item(f, c.item);
                // Numbers and clients can be looked up in a search, dates cannot, so the search
                // button disappears for the date selection.
                EXPECT_EQ(f.btn_buscar_desde->isVisible(), c.item != ListadoFacturas::kItemFecha);
                typeIn(f, f.EDIT1, c.desde);
                typeIn(f, f.EDIT2, c.hasta);
            };
            if (credito) imprimirCon<TF_IMP_FCDTO>(paso);
            else imprimirCon<TF_IMP_FCTDO>(paso);
            ASSERT_EQ(pages.shown.size(), 1u);
            EXPECT_EQ(numeros(), c.numeros);
        }
    EXPECT_TRUE(errors.empty());
}

TEST_F(invoices, eachSelectionPutsInItsBoundsAndTakesItsKeys)
{
    tresFacturas();
    TF_IMP_FCTDO contado;
    showActive(contado);
    item(contado, ListadoFacturas::kItemFecha);
    EXPECT_EQ(contado.EDIT1->text(), texto(0));
    EXPECT_EQ(contado.EDIT2->text(), texto(0));
    // The typed text takes the place of the date put in by the selection, and the letter turns
    // into a capital.
    typeIn(contado, contado.EDIT1, "1a/");
    EXPECT_EQ(contado.EDIT1->text(), "1A/");  // any key in the simplified invoices' dates
    item(contado, ListadoFacturas::kItemCliente);
    // The opening range spans the full 50 characters of the field: "A" followed by 49 blanks at
    // the bottom and fifty "Z" at the top, so names in capital letters from A on fall inside it.
    EXPECT_EQ(contado.EDIT1->text(), QStringLiteral("A") + QString(49, ' '));
    EXPECT_EQ(contado.EDIT2->text(), QString(50, 'Z'));
    EXPECT_EQ(contado.EDIT1->maxLength(), 50);
    key(contado, Qt::Key_Escape);

    TF_IMP_FCDTO credito;
    showActive(credito);
    item(credito, ListadoFacturas::kItemFecha);
    typeIn(credito, credito.EDIT1, "1a/");
    EXPECT_EQ(credito.EDIT1->text(), "1/");  // digits and "/" only
    item(credito, ListadoFacturas::kItemNumero);
    // The slash is accepted among dates but a number takes digits alone, so the letter is dropped
    // and the digits on both sides of it join.
    typeIn(credito, credito.EDIT1, "1a2");
    EXPECT_EQ(credito.EDIT1->text(), "12");
    key(credito, Qt::Key_Escape);
    EXPECT_TRUE(errors.empty());
}

TEST_F(invoices, taxHeadingsFollowTheRegime)
{
    tresFacturas();
    // The regimes at the rates 21, 10, 4 and 0, then "I" with a rate of 7 in slot 1.
    std::vector<std::pair<char, QStringList>> casos = kTitulosImpuesto;
    // The extra case goes into a local copy of the shared list. It shows that the heading takes
    // its figure from the configured rate and not from a fixed text.
    casos.push_back({'I', {"IGIC 7%", "IGIC 10%", "IGIC 4%", "IGIC 0%"}});
    for (const auto& [regimen, titulos] : casos) {
        SCOPED_TRACE(regimen);
        menu->OpcionesGenerales.Poner(datamodel::Opcion::Impuesto, regimen);
        // Rates are held as the percentage times 10000, so 70000 prints as 7% and 210000 as 21%.
        // The slot is set on every pass so that no case depends on the one before it.
        menu->TiposIva[0] = titulos[0] == "IGIC 7%" ? 70000 : 210000;
        pages.shown.clear();
        imprimirCon<TF_IMP_FCDTO>([](TF_IMP_FCDTO&) {});
        ASSERT_EQ(pages.shown.size(), 1u);
        // `mid(1)` drops the "Base" heading used to find the place and leaves the four tax
        // headings that follow it.
        EXPECT_EQ(tras("Base", 5).mid(1), titulos);
        // The surcharge headings stay the same under every regime tried here.
        EXPECT_EQ(tras("CIF/NIF", 5).mid(1), QStringList({"Req 5,2%", "Req 1,4%", "Req 0,5%", "Req 0%"}));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(invoices, thePaidColumnAndTheLogoFollowTheirBoxes)
{
    tresFacturas();
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // The logo must be in the program's folder before the form prints, otherwise the passes that
    // expect an image would find none.
    ASSERT_TRUE(logo.save(QString::fromStdString(menu->DirAplicacion + "vendaro.jpg")));
    for (bool impagados : {true, false})
        for (bool sinLogo : {false, true}) {
            SCOPED_TRACE(std::to_string(impagados) + std::to_string(sinLogo));
            pages.shown.clear();
            imprimirCon<TF_IMP_FCTDO>([&](TF_IMP_FCTDO& f) {
                marcar(f, "c_impagado", impagados);
                // The box works in reverse: ticking `logotipo` leaves the logo out, which is why
                // it is compared with `sinLogo`.
                marcar(f, "logotipo", sinLogo);
            });
            ASSERT_EQ(pages.shown.size(), 1u);
            const QStringList t = ultimo();
            EXPECT_EQ(t.contains("Cobrada"), impagados);
            // Whole items are counted, so letters inside names do not matter: one invoice of the
            // three is paid and two are not, and with the column off both marks vanish from the
            // page.
            EXPECT_EQ(t.count("S"), impagados ? 1 : 0);
            EXPECT_EQ(t.count("N"), impagados ? 2 : 0);
            // Without the column the invoice's line goes on from its client to its date.
            EXPECT_EQ(tras("ALONSO", 2).last(), impagados ? "S" : texto(0));
            int fotos = 0;
            // An image item with no picture in it is passed over, so the count is of logos really
            // drawn on the first page.
            for (const auto& i : pages.shown[0].pages.at(0).items)
                if (i.kind == report::PageItem::Image && !i.image.isNull()) ++fotos;
            EXPECT_EQ(fotos, sinLogo ? 0 : 1);
        }
    EXPECT_TRUE(errors.empty());
}

TEST_F(invoices, badOrReversedBoundsAreToldAndPrintNothing)
{
    tresFacturas();
    // One form takes all the refusals in turn, so a refused bound has to leave it open and ready
    // for the next attempt.
    TF_IMP_FCTDO form;
    showActive(form);
    const char* ninguno = "ninguno.dbf";
    // As text "20" would sort before "3", so this refusal shows that the numbers are compared by
    // value.
    rehusada(form, ListadoFacturas::kItemNumero, "20", "3", "El Valor Inicial no puede ser mayor que el final", ninguno);
    // A bound that is no number is told as such, even though the other one is good.
    rehusada(form, ListadoFacturas::kItemNumero, "1X", "5", "'1X' no es un número entero válido", ninguno);
    rehusada(form, ListadoFacturas::kItemFecha, texto(2), texto(0), "La Fecha Inicial no puede ser mayor que la Final",
             ninguno);
    // The text has the shape of a date but February has no day 31, so the calendar is checked as
    // well as the format.
    rehusada(form, ListadoFacturas::kItemFecha, "31/02/2026", texto(0), "'31/02/2026' no es una fecha válida", ninguno);
    rehusada(form, ListadoFacturas::kItemCliente, "Z", "A", "El cliente inicial no puede ser mayor que e Final", ninguno);
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(dm->TB_FAC_CTDO.Active());
    EXPECT_TRUE(errors.empty());
}

TEST_F(invoices, theNumberSearchPutsTheChosenInvoiceInItsBound)
{
    tresFacturas();
    TF_IMP_FCDTO form;
    showActive(form);
    QString titulo;
    {
        EnLaBusqueda elegir([&titulo](datamodel::forms::TfrmVisor1& v) {
            titulo = v.windowTitle();
            // End moves the cursor behind whatever the search field already holds, so the digit is
            // added after it.
            QTest::keyClick(v.ed_buscar, Qt::Key_End);
            QTest::keyClicks(v.ed_buscar, QStringLiteral("3"));
            QTest::keyClick(v.ed_buscar, Qt::Key_Return);
        });
        // The focused field decides which bound receives the invoice; the search is opened from
        // the upper one here.
        form.EDIT2->setFocus();
        key(form, Qt::Key_F10);
        // The search has already been answered when `key` returns, so its title is kept in
        // `titulo` for checking after the window has gone.
        EXPECT_TRUE(elegir.visto);
    }
    EXPECT_EQ(titulo, "Busqueda en el Fichero de Facturas de Crédito");
    EXPECT_EQ(form.EDIT2->text(), "3");
    EXPECT_TRUE(errors.empty());
}

}  // namespace reportstest
