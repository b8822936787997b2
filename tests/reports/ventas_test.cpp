// The cash-sale summaries driven as a person at the counter would: the four layouts of
// each way of selecting, the per-payment work table read back by python3-dbfread, the tax
// headings, the logo, the payment-method filter and the bounds refused; and the rule that
// shares a sale among its payment rows, checked case by case.
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "datamodel/frmview1.h"
#include "masters/menu.h"
#include "reports/copiapagos.h"
#include "reports/fimp_ctdo1.h"
#include "reports/pagosventa.h"
#include "tests/reports/ventasfixture.h"

namespace {

using platform::Money;
using reports::forms::TF_IMP_ACTDO;
using reportstest::sales;

// Turns the literals of the case table into Money, so amounts are compared as Money and not as
// doubles.
Money euros(double v) { return Money::fromDouble(v); }

// Feeds PagosDeVenta one sale at a time. Change comes off the cash row first, and off the second
// row if neither is cash: 20 paid as 15 + 10 leaves 5 of change, so the cash row of 10 carries 5.
// Change larger than the cash goes on to the other row: 10 paid as 2 in cash + 20 gives 12 of
// change, 2 off the cash and 10 off the rest, leaving 0 and 10.
TEST_F(sales, eachSaleIsSharedAmongItsPaymentRowsUpToItsTotal)
{
    struct Caso {
        const char* que;
        cash::Venta venta;
        // Expected rows: method code, amount carried, and whether the sale is split between two
        // rows.
        std::vector<std::tuple<int, double, bool>> filas;
    };
    // A sale is its total, the two amounts paid and their two method codes. An amount of zero
    // gives no row, so the sale with nothing paid expects an empty list.
    const std::vector<Caso> casos = {
        {"one method, change given", {euros(8.50), euros(10), euros(0), 0, 0}, {{0, 8.50, false}}},
        {"one method, exact", {euros(8.50), euros(8.50), euros(0), 2, 0}, {{2, 8.50, false}}},
        {"only the second", {euros(5), euros(0), euros(7), 0, 1}, {{1, 5, false}}},
        {"two methods, no change", {euros(50), euros(30), euros(20), 1, 3}, {{1, 30, true}, {3, 20, true}}},
        {"two, short of the total", {euros(50), euros(30), euros(10), 1, 3}, {{1, 30, true}, {3, 10, true}}},
        {"change off the cash second", {euros(20), euros(15), euros(10), 1, 0}, {{1, 15, true}, {0, 5, true}}},
        {"change off the cash first", {euros(20), euros(15), euros(10), 3, 1}, {{3, 10, true}, {1, 10, true}}},
        {"code 0 is cash", {euros(20), euros(15), euros(10), 0, 1}, {{0, 10, true}, {1, 10, true}}},
        {"no cash: off the second", {euros(20), euros(15), euros(10), 1, 4}, {{1, 15, true}, {4, 5, true}}},
        {"change beyond the cash", {euros(10), euros(2), euros(20), 0, 1}, {{0, 0, true}, {1, 10, true}}},
        {"nothing paid", {euros(12.10), euros(0), euros(0), 3, 0}, {}},
        {"a return", {euros(-10), euros(-10), euros(0), 0, 0}, {{0, -10, false}}},
    };
    // Code 3 answers "S" and counts as cash. Code 0 answers an empty kind and must count as cash
    // too, as the cases with code 0 show; the other codes are not cash.
    const cash::KindOf kindOf = [](int codigo) { return std::string(codigo == 3 ? "S" : codigo == 0 ? "" : "N"); };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const std::vector<reports::FilaPago> filas = reports::PagosDeVenta(c.venta, kindOf);
        // The loop below indexes the expected rows by the actual ones, so unequal sizes must stop
        // the test.
        ASSERT_EQ(filas.size(), c.filas.size());
        Money suma;
        for (std::size_t i = 0; i < filas.size(); ++i) {
            const auto& [codigo, importe, compartida] = c.filas[i];
            EXPECT_EQ(filas[i].fcobro, codigo);
            EXPECT_EQ(filas[i].importe, euros(importe)) << filas[i].importe.toText();
            EXPECT_EQ(filas[i].compartida, compartida);
            suma += filas[i].importe;
        }
        // What the rows carry never exceeds the sale.
        if (!filas.empty() && c.venta.total.raw() > 0) {
            // Not an equality, because a sale paid short carries less: 30 + 10 against a total of
            // 50.
            EXPECT_LE(suma.raw(), c.venta.total.raw());
        }
    }
}

// Prints the same four sales in the four combinations of breakdown and payment methods. Their
// totals are 8,50, 50,00, 20,00 and 12,10, which add up to the 90,60 of the ungrouped lists; the
// grouped ones have sums per method and no such total.
TEST_F(sales, theFourLayoutsListTheSalesWithTheirTotals)
{
    struct Caso {
        bool desglose, fpagos;
        bool apaisado;
        QStringList presentes;  // texts printed once each
        QStringList ausentes;
    };
    // In the grouped breakdown EFECTIVO sums the parts 8,50 + 5,00 = 13,50 beside the full totals
    // 8,50 + 20,00 = 28,50. The unpaid sale of 12,10 has no payment row and so is absent. Without
    // the breakdown it is listed under its first method, METALICO.
    const std::vector<Caso> casos = {
        // One list with the breakdown: bases, taxes, totals and their sums; "*" on the discount.
        {true, false, true, {"7,02", "41,32", "16,53", "74,87", "15,73", "90,60", "*", "Cb1."}, {"Abonado"}},
        // One list without it: totals and their sum, "S" after the invoiced sale.
        {false, false, false, {"90,60", "S", "F.Cob."}, {"7,02", "Abonado", "Base"}},
        // Grouped with the breakdown, from the work table: each payment's part, a sum per method.
        {true,
         true,
         true,
         {"F.PAGO SIN REGISTRAR/EFECTIVO", "TARJETA", "METALICO", "13,50", "45,00", "28,50", "70,00", "5,00", "15,00"},
         {"12,10", "90,60"}},
        // Grouped without it, over the headers by FPAGO: "Base" and its sums per group.
        {false,
         true,
         false,
         {"F.PAGO SIN REGISTRAR/EFECTIVO", "TARJETA", "METALICO", "57,85", "Base"},
         {"Abonado", "90,60"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.desglose).arg(c.fpagos).toStdString());
        // Drops the previous layout's preview, so that the count of one and the index 0 below
        // refer to this print.
        pages.shown.clear();
        imprimirCon(c.desglose, c.fpagos);
        ASSERT_EQ(pages.shown.size(), 1u);
        const report::PreparedReport& r = pages.shown[0];
        capturaPagina(QStringLiteral("contado_%1%2").arg(c.desglose).arg(c.fpagos));
        EXPECT_EQ(r.title, "Relación de Ventas - Tickets");
        EXPECT_EQ(r.setup.landscape, c.apaisado);
        const QStringList t = ultimo();
        EXPECT_EQ(t.count("Relación de Facturas Simplificadas / Serie : FS"), 1);
        for (const QString& p : c.presentes)
            EXPECT_EQ(t.count(p), 1) << p.toStdString() << "\n" << t.join('|').toStdString();
        for (const QString& a : c.ausentes) EXPECT_FALSE(t.contains(a)) << a.toStdString();
        // With the work table, sales 102 and 103 have two payment rows each and 104 none: 1 + 2 +
        // 2 = 5. The other layouts print one row per sale.
        EXPECT_EQ(t.count("CLIENTE DE CONTADO"), c.fpagos && c.desglose ? 5 : 4);
    }
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Compares runs of consecutive texts: tras returns the given number of texts starting with the
// named one, so a moved, missing or extra field breaks the match.
TEST_F(sales, theGroupedLayoutsHeadEachMethodBeforeItsSalesAndSumThemAfter)
{
    imprimirCon(true, true);
    ASSERT_EQ(pages.shown.size(), 1u);
    // Head, rows (number, invoice, client, seller, method, date, base, four taxes, total,
    // paid, mark) and the sums (base, four taxes, total, paid).
    EXPECT_EQ(
        tras("F.PAGO SIN REGISTRAR/EFECTIVO", 8),
        QStringList({"F.PAGO SIN REGISTRAR/EFECTIVO", "101", "CLIENTE DE CONTADO", "7", "0", texto(0), "7,02", "1,48"}));
    // The first 103 on the page is its cash part: 5,00 of a total of 20,00, marked as shared.
    // Having no invoice number, the row goes straight from 103 to the client, and the group's sums
    // begin right after the mark.
    EXPECT_EQ(tras("103", 14), QStringList({"103", "CLIENTE DE CONTADO", "7", "0", texto(1), "16,53", "3,47", "0,00", "0,00",
                                            "0,00", "20,00", "5,00", "*", "23,55"}));
    // Sums of 101 and 103: bases 7,02 + 16,53 = 23,55, tax 1,48 + 3,47 = 4,95, totals 28,50 and
    // paid 13,50.
    EXPECT_EQ(tras("23,55", 7), QStringList({"23,55", "4,95", "0,00", "0,00", "0,00", "28,50", "13,50"}));
    const QStringList t = ultimo();
    // A group's sum must come before the next heading, and a heading before its first sale; 102
    // first appears under TARJETA.
    EXPECT_LT(t.indexOf("13,50"), t.indexOf("TARJETA"));
    EXPECT_LT(t.indexOf("TARJETA"), t.indexOf("102"));
    EXPECT_LT(t.indexOf("45,00"), t.indexOf("METALICO"));

    // Without the breakdown the headers are read in number order: a group per change of FPAGO.
    pages.shown.clear();
    imprimirCon(false, true);
    ASSERT_EQ(pages.shown.size(), 1u);
    // Here 102 and 103 stand once each under their first method with their full totals, 50,00 +
    // 20,00 = 70,00, and the paid amount and the mark are not printed.
    EXPECT_EQ(tras("TARJETA", 18),
              QStringList({"TARJETA", "102", "FS000001", "CLIENTE DE CONTADO", "7", "1", texto(0), "41,32", "50,00", "103",
                           "CLIENTE DE CONTADO", "7", "1", texto(1), "16,53", "20,00", "57,85", "70,00"}));
    EXPECT_TRUE(errors.empty());
}

// The grouped print with breakdown leaves its work table on disk, and the test reads that file
// back instead of the page. A row moves its payment into FCOBRO and ENTREGA, has the second pair
// at zero and keeps the whole sale in TOTAL_EU, so adding up that field would count split sales
// twice.
TEST_F(sales, thePaymentCopyHoldsOneRowPerPaymentAsTheFileIsRead)
{
    imprimirCon(true, true);
    const std::string ruta = yearFile("datos_cc1.dbf");
    // 101 paid in one method carries its total; 102 each payment; 103 the change off the
    // cash; 104 with nothing paid has no row.
    EXPECT_EQ(dbfread(ruta, {"N_ALBARAN", "FCOBRO", "ENTREGA", "SITUACION", "TOTAL_EU", "FCOBRO1", "ENTREGA1"}),
              QStringList({"101|0|8.5||8.5|0|0", "102|1|30|*|50|0|0", "102|3|20|*|50|0|0", "103|1|15|*|20|0|0",
                           "103|0|5|*|20|0|0"}));
    // The fields of the cash-sale headers, in their order and widths.
    EXPECT_EQ(dbfread(ruta, {}, true), dbfread(yearFile("datos_cc.dbf"), {}, true));
    // The copy must have its index file beside it.
    EXPECT_TRUE(std::filesystem::exists(yearFile("datos_cc1.mdx")));
    EXPECT_TRUE(errors.empty());
}

// The filter looks at the first method of a sale, not at its payment rows: with code 1, sales 102
// and 103 stay with both their rows, while 101 (first method 0) and 104 (first method 3) drop out.
TEST_F(sales, aMethodCodeFiltersTheFirstPaymentOnlyWhileItsBoxShows)
{
    // Sales whose first payment is by card; their cash second payments are listed too.
    imprimirCon(true, true, "1");
    ASSERT_EQ(pages.shown.size(), 1u);
    EXPECT_EQ(dbfread(yearFile("datos_cc1.dbf"), {"N_ALBARAN", "FCOBRO", "ENTREGA"}),
              QStringList({"102|1|30", "102|3|20", "103|1|15", "103|0|5"}));
    EXPECT_FALSE(ultimo().contains("101"));

    // Typed, then the box unticked: the method is hidden and filters no more.
    pages.shown.clear();
    {
        TF_IMP_ACTDO form;
        showActive(form);
        EXPECT_FALSE(form.Edit3->isVisible());
        marcar(form, "fpagos", true);
        EXPECT_TRUE(form.Edit3->isVisible());
        EXPECT_TRUE(form.Label1->isVisible());
        captura(form, QStringLiteral("tf_imp_actdo_fpagos"));
        // The typed X is dropped, which leaves 13, a code none of the four sales has. If the
        // hidden box still filtered, the print below would lose them all.
        typeIn(form, form.Edit3, "1X3");
        EXPECT_EQ(form.Edit3->text(), "13");  // digits only
        marcar(form, "fpagos", false);
        EXPECT_FALSE(form.Edit3->isVisible());
        // Unticking hides the box without emptying it, so the form has to ignore the text rather
        // than rely on its being blank.
        EXPECT_EQ(form.Edit3->text(), "13");
        imprimir(form);
    }
    ASSERT_EQ(pages.shown.size(), 1u);
    for (const char* n : {"101", "102", "103", "104"}) EXPECT_TRUE(ultimo().contains(n)) << n;
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(sales, theMethodSearchPutsTheChosenCodeInItsBox)
{
    TF_IMP_ACTDO form;
    showActive(form);
    marcar(form, "fpagos", true);
    QString titulo;
    {
        // Set up before the click, since the handler acts on the search window that the click
        // opens. The title is copied to an outer variable because it is compared after that window
        // is done with.
        EnLaBusqueda elegir([&titulo](datamodel::forms::TfrmVisor1& v) {
            titulo = v.windowTitle();
            QTest::keyClicks(v.ed_buscar, QStringLiteral("METAL"));
            QTest::keyClick(v.ed_buscar, Qt::Key_Return);
        });
        QTest::mouseClick(form.btn_buscar_pago, Qt::LeftButton);
        // Without this, a search that never opened would show up merely as a wrong title and code.
        EXPECT_TRUE(elegir.visto);
    }
    EXPECT_EQ(titulo, "Busqueda en el Fichero de Formas de Pago");
    EXPECT_EQ(form.Edit3->text(), "3");
    EXPECT_TRUE(errors.empty());
}

// Prints the first two days, ungrouped and then grouped by method. The breakdown stays at its
// ticked default, so the second pass is the one that writes the work table read after the loop.
TEST_F(sales, theDateSelectionListsTheSalesOfItsDays)
{
    for (bool fpagos : {false, true}) {
        SCOPED_TRACE(fpagos);
        pages.shown.clear();
        TF_IMP_ACTDO form;
        showActive(form);
        marcar(form, "fpagos", fpagos);
        item(form, TF_IMP_ACTDO::kItemFecha);
        // Choosing the date selection fills both bounds with the same day, so the upper one has to
        // be moved to reach sale 103.
        EXPECT_EQ(form.EDIT1->text(), texto(0));
        EXPECT_EQ(form.EDIT2->text(), texto(0));
        typeIn(form, form.EDIT2, texto(1));
        imprimir(form);
        ASSERT_EQ(pages.shown.size(), 1u);
        const QStringList t = ultimo();
        for (const char* n : {"101", "102", "103"}) EXPECT_TRUE(t.contains(n)) << n;
        EXPECT_FALSE(t.contains("104"));
        // The grouped layout has no total over all its sales, so the sum is looked for in the
        // plain list.
        if (!fpagos) {
            EXPECT_EQ(t.count("78,50"), 1);  // 8,50 + 50,00 + 20,00
        }
    }
    // The copy read the two days only.
    QStringList copiadas = dbfread(yearFile("datos_cc1.dbf"), {"N_ALBARAN"});
    // Sorted so that the check is on which sales were copied, not on their order; 102 and 103
    // appear twice for their two payments.
    copiadas.sort();
    EXPECT_EQ(copiadas, QStringList({"101", "102", "102", "103", "103"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(sales, taxHeadingsFollowTheRegime)
{
    for (const auto& [regimen, titulos] : reportstest::kTitulosImpuesto) {
        SCOPED_TRACE(regimen);
        // The option is set before the form is created, so both layouts of this regime start from
        // it.
        menu->OpcionesGenerales.Poner(datamodel::Opcion::Impuesto, regimen);
        for (bool fpagos : {false, true}) {
            pages.shown.clear();
            imprimirCon(true, fpagos);
            ASSERT_EQ(pages.shown.size(), 1u);
            const QStringList t = ultimo();
            const int base = t.indexOf("Base");
            // With no "Base" heading the index would be -1, and the slice below would compare the
            // first four texts of the page.
            ASSERT_GE(base, 0);
            EXPECT_EQ(t.mid(base + 1, 4), titulos);
        }
    }
    EXPECT_TRUE(errors.empty());
}

// The box works in reverse: ticked, it leaves out the logo. The picture is saved first, so the
// unticked pass proves that there was one to leave out.
TEST_F(sales, sinLogotipoPrintsNoPicture)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(QString::fromStdString(menu->DirAplicacion + "vendaro.jpg")));
    for (bool sinLogo : {false, true}) {
        SCOPED_TRACE(sinLogo);
        pages.shown.clear();
        TF_IMP_ACTDO form;
        showActive(form);
        marcar(form, "logotipo", sinLogo);
        imprimir(form);
        ASSERT_EQ(pages.shown.size(), 1u);
        int fotos = 0;
        for (const auto& i : pages.shown[0].pages.at(0).items)
            if (i.kind == report::PageItem::Image && !i.image.isNull()) ++fotos;
        EXPECT_EQ(fotos, sinLogo ? 0 : 1);
    }
}

// Goes through reversed and malformed bounds on one form, for numbers (selection 0) and for dates
// (selection 1). The payment methods are ticked, so an accepted print would be the layout that
// builds the work table.
TEST_F(sales, badOrReversedBoundsAreToldAndPrintNothing)
{
    TF_IMP_ACTDO form;
    showActive(form);
    marcar(form, "fpagos", true);
    const char* trabajo = "datos_cc1.dbf";
    // Both bounds are valid numbers here; it is their order, 20 before 3, that is refused.
    rehusada(form, 0, "20", "3", "El Nº de Albaran Inicial no puede ser mayor que el final", trabajo);
    rehusada(form, 0, "1X", "5", "'1X' no es un número entero válido", trabajo);
    rehusada(form, 1, texto(2), texto(0), "La Fecha Inicial no puede ser mayor que la Final", trabajo);
    // Well formed, but February has no 31st, so it must be refused as a date and not carried over
    // into March.
    rehusada(form, 1, "31/02/2026", texto(0), "'31/02/2026' no es una fecha válida", trabajo);
    rehusada(form, 1, "MAÑANA", texto(0), "'MAÑANA' no es una fecha válida", trabajo);
    // Letters cannot be typed into a number bound.
    item(form, 0);
    typeIn(form, form.EDIT1, "1A2");
    EXPECT_EQ(form.EDIT1->text(), "12");
    key(form, Qt::Key_Escape);
    // After Escape, neither the sale headers nor the payment methods may be left open.
    EXPECT_FALSE(dm->TB_CTDO_CAB.Active());
    EXPECT_FALSE(dm->TB_FPAGOS.Active());
    EXPECT_TRUE(errors.empty());
}

// Checks the form's starting state and then what an empty upper bound becomes. The lower bound 102
// leaves out 101 and the replaced upper one takes in the rest.
TEST_F(sales, theNumberBoundsStartAtZeroAndSixNinesAndAnEmptyUpperIsSevenNines)
{
    TF_IMP_ACTDO form;
    showActive(form);
    EXPECT_EQ(form.windowTitle(), "Resumen de Operaciones : Albaranes");
    EXPECT_EQ(form.EDIT1->text(), "0");
    EXPECT_EQ(form.EDIT2->text(), "999999");
    EXPECT_EQ(form.EDIT1->maxLength(), 50);
    EXPECT_TRUE(form.desglose->isChecked());
    EXPECT_FALSE(form.fpagos->isChecked());
    EXPECT_FALSE(form.logotipo->isChecked());
    captura(form, QStringLiteral("tf_imp_actdo"));
    typeIn(form, form.EDIT1, "102");
    typeIn(form, form.EDIT2, "");
    imprimir(form);
    // The form writes the replacement into the box itself, and it has one nine more than the
    // starting value.
    EXPECT_EQ(form.EDIT2->text(), "9999999");
    ASSERT_EQ(pages.shown.size(), 1u);
    const QStringList t = ultimo();
    EXPECT_FALSE(t.contains("101"));
    for (const char* n : {"102", "103", "104"}) EXPECT_TRUE(t.contains(n)) << n;
    EXPECT_TRUE(errors.empty());
}

TEST_F(sales, aWorkFileThatCannotBeRemovedStopsThePrintWithAMessage)
{
    // Something that is not a file the print may remove stands under the work file's name.
    std::filesystem::create_directories(yearFile("datos_cc1.dbf"));
    // The stream is a temporary, closed at the end of this statement, so the file is in place
    // before the print starts.
    std::ofstream(yearFile("datos_cc1.dbf") + "/otro") << "x";
    TF_IMP_ACTDO form;
    showActive(form);
    marcar(form, "fpagos", true);
    imprimir(form);
    EXPECT_TRUE(pages.shown.empty());
    // Exactly one message: the failure must neither pass in silence nor set off further errors.
    // The size is asserted because the next line reads the first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], masters::DeAnsi(reports::TextoCopiaNoSeBorra(yearFile("datos_cc1.dbf"))).toStdString());
    // The failure leaves the form open instead of closing it as if the print had been made.
    EXPECT_TRUE(form.isVisible());
    errors.clear();
}

}  // namespace
