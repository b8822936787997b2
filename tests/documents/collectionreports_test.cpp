// The list reports of the pending collections: to PDF with their sums, and printed from the
// form's range panel by kind.
#include "tests/documents/cobrosfixture.h"

#include <QRadioButton>

#include "documents/prn_impg.h"
#include "engine/udvfds.h"

using namespace cobrostest;

namespace {
// The report's PDF read back, one printed line a line, blanks squeezed.
QStringList lineasPdf(report::Report& r, const std::string& carpeta)
{
    // Both reports of a test are written to this one name in the same folder, so the text is read
    // back here, before the next export writes over it.
    const std::string file = carpeta + "/listado.pdf";
    QString error;
    EXPECT_TRUE(r.exportPdf(QString::fromStdString(file), &error)) << error.toStdString();
    QStringList lineas;
    // simplified() trims a line and turns each run of blanks into one, so the column widths kept
    // by -layout don't matter: a row is compared as "BOB 7/CR 02/03/2022 80,00 50,00".
    for (const QString& l : pdfTexto(file).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) lineas << l.simplified();
    return lineas;
}
// A choice is clicked on its round mark (the part of the row that takes a click).
QPoint enLaMarca(QWidget* w) { return QPoint(8, w->height() / 2); }
}  // namespace

// Both reports are built straight on the open tables, without the form, so the rows read back are
// those put in here.
TEST_F(collections, pendingAndCollectedListsPrintEveryRowAndTheirSums)
{
    pendiente("CT ", 1234, "ANA", dia(1), 1500, 1250.5);
    pendiente("CR ", 7, "BOB", dia(2), 80, 50);
    // The fixture's helper fills the pending table only, so collected rows are added field by
    // field. The number is right-aligned to six characters, and the collection date differs from
    // the sale date so that the printed one can be told apart.
    add(dm->TB_PAGADOS, {{{"TIPO", std::string("CT ")},
                          {"N_ALBARAN", std::string("     9")},
                          {"ANO", std::string("2022")},
                          {"FECHA_C", dia(5)},
                          {"CLIENTE", std::string("ANA")},
                          {"FECHA", dia(1)},
                          {"PTE_EU", 10.0},
                          {"TOTAL_EU", 20.25},
                          {"FPAGO", 0},
                          {"INCREMENTA", std::string("S")}},
                         {{"TIPO", std::string("CR ")},
                          {"N_ALBARAN", std::string("123456")},
                          {"ANO", std::string("2022")},
                          {"FECHA_C", dia(6)},
                          {"CLIENTE", std::string("BOB")},
                          {"FECHA", dia(2)},
                          {"PTE_EU", 0.0},
                          {"TOTAL_EU", 1000.0},
                          {"FPAGO", 1},
                          {"INCREMENTA", std::string("N")}}});
    engine::TDvDbf& i = dm->TB_IMPAGADOS;
    engine::TDvDbf& p = dm->TB_PAGADOS;
    i.Open();
    p.Open();
    {
        auto r = documents::forms::Tprn_impagados(i);
        EXPECT_EQ(r->title, "Relación de Impagados");
        const QStringList l = lineasPdf(*r, dir.path());
        // contains() on the list asks for a whole line; the heading and the page number may share
        // theirs with other text, so they are sought in the lines joined together.
        EXPECT_TRUE(l.join('|').contains("Relación de Ventas Pendientes de Cobro") && l.join('|').contains("Página 1"))
            << l.join('|').toStdString();
        EXPECT_TRUE(l.contains("Cliente Venta Fecha Imp.Total Pte.Pago")) << l.join('|').toStdString();
        EXPECT_TRUE(l.contains("BOB 7/CR 02/03/2022 80,00 50,00")) << l.join('|').toStdString();
        // The number is printed with a thousands point and its kind after a slash: 1234 of kind CT
        // gives 1.234/CT.
        EXPECT_TRUE(l.contains("ANA 1.234/CT 01/03/2022 1.500,00 1.250,50")) << l.join('|').toStdString();
        // The pending amounts added up, 1250.50 + 50, alone on their line.
        EXPECT_TRUE(l.contains("1.300,50")) << l.join('|').toStdString();
    }
    {
        auto r = documents::forms::Tprn_pagados(p);
        EXPECT_EQ(r->title, "Relación de Cobros realizados");
        const QStringList l = lineasPdf(*r, dir.path());
        EXPECT_TRUE(l.join('|').contains("Relación Pendientes Cobrados") && l.join('|').contains("Página 1"))
            << l.join('|').toStdString();
        EXPECT_TRUE(l.contains("Cliente Venta Fecha Pendiente Cobrado")) << l.join('|').toStdString();
        // The date printed is that of the collection, 5 March, not the sale's 1 March.
        EXPECT_TRUE(l.contains("ANA 9/CT 05/03/2022 10,00 20,25")) << l.join('|').toStdString();
        EXPECT_TRUE(l.contains("BOB 123.456/CR 06/03/2022 0,00 1.000,00")) << l.join('|').toStdString();
        // The sum is of what was collected, 20.25 + 1000; the pending column's 10 is not in it.
        EXPECT_TRUE(l.contains("1.020,25")) << l.join('|').toStdString();
    }
    i.Close();
    p.Close();
}

// One click on a choice does it all: it prints, hides the panel, unchecks itself and lifts the
// kind's filter. The two sales are of different kinds and clients, so the client's name in the
// preview tells which kind was printed.
TEST_F(collections, rangePanelPrintsTheChosenKindAndClearsTheFilterAfterwards)
{
    pendiente("CT ", 1, "ANA", dia(1), 100, 100);
    pendiente("CR ", 2, "BOB", dia(2), 80, 50);
    Tf_impagados form;
    showActive(form);
    key(form, Qt::Key_F11);
    ASSERT_TRUE(form.PN_RANGO->isVisible());
    EXPECT_EQ(focusName(form), "RB_TODOS");
    QApplication::processEvents();  // the panel laid out, as it is seen before a choice is clicked
    // Declared before the click, because the preview has come and gone by the time the click
    // returns.
    Previews previews;
    QTest::mouseClick(form.RB_ALBARANES, Qt::LeftButton, {}, enLaMarca(form.RB_ALBARANES));
    ASSERT_EQ(previews.shown.size(), 1) << boxes.texts().join("|").toStdString() << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(previews.shown[0].contains("BOB")) << previews.shown[0].toStdString();
    EXPECT_FALSE(previews.shown[0].contains("ANA")) << previews.shown[0].toStdString();
    EXPECT_FALSE(form.PN_RANGO->isVisible());
    EXPECT_FALSE(form.RB_ALBARANES->isChecked());
    // Both sales count again, so the filter for kind CR did not outlive the printing.
    EXPECT_EQ(dm->TB_IMPAGADOS.GetFilteredCount(), 2);

    // The collected tab, empty, says so.
    form.PageControl1->setCurrentIndex(1);
    key(form, Qt::Key_F11);
    QApplication::processEvents();
    QTest::mouseClick(form.RB_TODOS, Qt::LeftButton, {}, enLaMarca(form.RB_TODOS));
    // The list holds every box of the test, so this also shows that the first printing put up
    // none.
    EXPECT_EQ(boxes.texts(), QStringList{shown("Tabla de Pendientes Cobrados Vacia :\rNo hay registros que imprimir.")});
    // Still the one preview from the pending tab: the empty table opened no other.
    EXPECT_EQ(previews.shown.size(), 1);
}
