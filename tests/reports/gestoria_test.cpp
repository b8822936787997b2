// The accountant's per-day summary driven as a person at the counter would: the period
// chosen with the mouse and the keys, "Enter" clicked, the work tables read back with
// python3-dbfread, the grids' captions and the printed summary of each tab; and the periods
// of each choice, case by case.
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "platform/qt/dbgrid.h"
#include "reports/r_gestoria.h"
#include "reports/resumendias.h"
#include "tests/reports/facturasfixture.h"

namespace reportstest {

namespace {

using reports::forms::TRGestor;

// Day first, as the forms and the printed summary write dates: `dmy(2024, 2, 1)` gives 01/02/2024.
std::string dmy(int ano, int mes, int dia) { return platform::dateToStr(platform::encodeDate(ano, mes, dia)); }
// As python3-dbfread writes a date.
QString iso(int ano, int mes, int dia) { return QString::asprintf("%04d-%02d-%02d", ano, mes, dia); }

// The programmed texts break their lines with a carriage return while a message box is read back
// with line feeds, so expected texts pass through here before they are compared.
QString mensaje(QString texto) { return texto.replace(QLatin1Char('\r'), QLatin1Char('\n')); }

// Three tickets of 14 March, one of the 15th (deleted in the tests), one of the 16th and one
// of April.
const std::vector<Cabecera> kTickets = {{1, 3, 14, 10.00, 2.10},   {2, 3, 14, 20.00, 4.20}, {3, 3, 14, 0, 0, 5.00, 0.50},
                                        {4, 3, 15, 100.00, 21.00}, {5, 3, 16, 1.00, 0.21},  {6, 4, 1, 50.00, 10.50}};
// The order of these names is the order of the values in the records compared below: date, two
// nets, two taxes, base and total, joined by "|". Slots 3 and 4 are left out because the sales
// written here do not use them.
const QStringList kCampos = {"FECHA", "NETO1_EU", "NETO2_EU", "IVA1_EU", "IVA2_EU", "TTBASE_EU", "TOTAL_EU"};

// Item `n` of a list chosen with the keys, from its first item.
void elegir(QComboBox* lista, int n)
{
    // The keys go to the list that has the focus, and Home gives a known start whatever was chosen
    // before.
    lista->setFocus();
    QTest::keyClick(lista, Qt::Key_Home);
    for (int i = 0; i < n; ++i) QTest::keyClick(lista, Qt::Key_Down);
    // A list shorter than `n` stops at its last item and fails here. The assertion leaves this
    // helper only; the calling test carries on.
    ASSERT_EQ(lista->currentIndex(), n);
}

}  // namespace

// The period functions are called directly, without a form or tables, so the calendar's edges can
// be tried for any year.
TEST_F(invoices, theDaySummaryPeriodsFollowTheChoice)
{
    // `meses` picks between months and quarters. Item 0 stands for the whole year in both, which
    // is why months count from 1 to 12 and quarters from 1 to 4, as in the forms' lists.
    struct Caso {
        bool meses;
        int ano, item;
        std::string desde, hasta;
    };
    const std::vector<Caso> casos = {
        {true, 2024, 2, "01/02/2024", "29/02/2024"},  {true, 2023, 2, "01/02/2023", "28/02/2023"},
        {true, 2023, 12, "01/12/2023", "31/12/2023"}, {true, 2023, 0, "01/01/2023", "31/12/2023"},
        {false, 2024, 0, "01/01/2024", "31/12/2024"}, {false, 2024, 1, "01/01/2024", "31/03/2024"},
        {false, 2024, 2, "01/04/2024", "30/06/2024"}, {false, 2024, 3, "01/07/2024", "30/09/2024"},
        {false, 2024, 4, "01/10/2024", "31/12/2024"}, {true, 2100, 2, "01/02/2100", "28/02/2100"},
        {true, 2000, 2, "01/02/2000", "29/02/2000"},
    };
    // The leap years are the delicate cases: 2024 and 2000 end February on the 29th, while 2100
    // ends it on the 28th because a century year must divide by 400.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.ano) + " " + std::to_string(c.item) + (c.meses ? " meses" : " trimestres"));
        const reports::Periodo p = c.meses ? reports::PeriodoMes(c.ano, c.item) : reports::PeriodoTrimestre(c.ano, c.item);
        EXPECT_EQ(platform::dateToStr(p.desde), c.desde);
        EXPECT_EQ(platform::dateToStr(p.hasta), c.hasta);
    }
}

TEST_F(invoices, theDaySummaryOfAMonthHoldsOneRecordADayWithoutTheDeletedSales)
{
    const int y = menu->AnoTrabajo;
    // Sale 4 is the one sale of the 15th, so once it is deleted that day must have no record at
    // all, not one with zeros.
    cabeceras(dm->TB_CTDO_CAB, y, kTickets, {4});
    // A different day and amount in the delivery notes make it visible if the two kinds of sale
    // were mixed in one work table.
    cabeceras(dm->TB_CDTO_CAB, y, {{1, 3, 20, 40.00, 8.40}});
    TRGestor form;
    showActive(form);
    EXPECT_EQ(form.windowTitle(), "Resumen Mensual / Trimestral - Ventas por Días");
    // The grids' captions with the work year's rates, from the opening on (an empty grid
    // shows no field names).
    const auto titulados = [&form] {
        // Both grids are checked, and the check is run before and after the calculation, because
        // filling the work tables must not bring the field names back as captions.
        for (platform::qt::TDBGrid* g : {form.DBGrid1, form.DBGrid2}) {
            QStringList titulos;
            for (const auto& c : g->Columns()) titulos << c.title;
            EXPECT_EQ(titulos, QStringList({"Fecha", "Neto 21%", "Neto 10%", "Neto 4%", "Neto 0%", "Imp. 21%", "Imp. 10%",
                                            "Imp. 4%", "Imp. 0%", "Base", "Total"}));
        }
    };
    titulados();
    // Nothing can be printed before a summary has been built, and neither period list shows until
    // its kind has been chosen.
    EXPECT_FALSE(form.Btn_Imprimir->isVisible());
    EXPECT_FALSE(form.pn_t->isVisible());
    EXPECT_FALSE(form.pn_m->isVisible());
    // The click lands near the left edge, on the round mark: a radio button answers on its mark
    // and text, and the centre of a wide one could miss them.
    QTest::mouseClick(form.rb_meses, Qt::LeftButton, {}, QPoint(6, form.rb_meses->height() / 2));
    EXPECT_TRUE(form.pn_m->isVisible());
    EXPECT_FALSE(form.pn_t->isVisible());
    elegir(form.cb_mes, 3);  // "Marzo"
    QTest::mouseClick(form.Btn_aceptar, Qt::LeftButton);
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(form.Btn_Imprimir->isVisible());
    captura(form, QStringLiteral("trgestor"));

    // Three tickets of the 14th in one record; the 15th's deleted sale and April left out.
    EXPECT_EQ(dbfread(yearFile("datos_z1.dbf"), kCampos),
              QStringList({iso(y, 3, 14) + "|30|5|6.3|0.5|35|41.8", iso(y, 3, 16) + "|1|0|0.21|0|1|1.21"}));
    // The delivery notes have their own work table, with 40 of net and 8,40 of tax making 48,40.
    EXPECT_EQ(dbfread(yearFile("datos_z2.dbf"), kCampos), QStringList({iso(y, 3, 20) + "|40|0|8.4|0|40|48.4"}));
    // With the last argument set the fields are read in place of the records, as name, type,
    // length and decimals. Nine characters with two decimals hold at most 999999.99, the limit
    // that the refusal test further down goes beyond.
    EXPECT_EQ(
        dbfread(yearFile("datos_z1.dbf"), {}, true),
        QStringList({"FECHA|D|8|0", "NETO1_EU|N|9|2", "NETO2_EU|N|9|2", "NETO3_EU|N|9|2", "NETO4_EU|N|9|2", "IVA1_EU|N|9|2",
                     "IVA2_EU|N|9|2", "IVA3_EU|N|9|2", "IVA4_EU|N|9|2", "TTBASE_EU|N|9|2", "TOTAL_EU|N|9|2"}));
    EXPECT_TRUE(std::filesystem::exists(yearFile("datos_z1.mdx")));
    titulados();
    EXPECT_EQ(form.DBGrid1->model()->rowCount(), 2);

    // "F12" on each tab: the month in the title, "Total" or "Base" over the bases, the
    // logo "VENDARX.JPG" of the program's folder.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(QString::fromStdString(menu->DirAplicacion + "VENDARX.JPG"), "JPG"));
    // The button prints the tab in front, which is the simplified invoices' until the page is
    // changed.
    QTest::mouseClick(form.Btn_Imprimir, Qt::LeftButton);
    ASSERT_EQ(pages.shown.size(), 1u);
    int fotos = 0;
    for (const auto& i : pages.shown[0].pages.at(0).items)
        if (i.kind == report::PageItem::Image && !i.image.isNull()) ++fotos;
    EXPECT_EQ(fotos, 1);
    capturaPagina(QStringLiteral("tprn_z1"));
    const QString ano = QString::number(y);
    // `tras` gives back the texts from the one sought onwards, so a single item means that the
    // title was found on the page.
    EXPECT_EQ(tras("Resumen Fact.Simplificadas " + ano + " - Marzo", 1).size(), 1);
    // Eleven headings and then the first date: the twelfth item shows that the records begin right
    // after the headings, on the earliest day.
    EXPECT_EQ(tras("Fecha", 12),
              QStringList({"Fecha", "Base TT", "Total 21%", "Total 10%", "Total 4%", "Total 0%", "Iva 21%", "Iva 10%",
                           "Iva 4%", "Iva 0%", "Total", QString::fromStdString(dmy(y, 3, 14))}));
    // The three tickets of the day add up to 10 + 20 = 30 at 21% and 5 at 10%, with taxes of 2,10
    // + 4,20 = 6,30 and 0,50. Base 35,00 plus 6,80 of taxes is 41,80.
    EXPECT_EQ(tras(QString::fromStdString(dmy(y, 3, 14)), 11),
              QStringList({QString::fromStdString(dmy(y, 3, 14)), "35,00", "30,00", "5,00", "0,00", "0,00", "6,30", "0,50",
                           "0,00", "0,00", "41,80"}));
    // "1,21" closes the row of the 16th, so what follows it is the sums row: 35 + 1 = 36,00 of
    // base, 6,30 + 0,21 = 6,51 of tax and 41,80 + 1,21 = 43,01 in total.
    EXPECT_EQ(tras("1,21", 11),
              QStringList({"1,21", "36,00", "31,00", "5,00", "0,00", "0,00", "6,51", "0,50", "0,00", "0,00", "43,01"}));
    // The second tab prints from the same calculation without "Enter" being clicked again, and its
    // preview is added after the first one.
    form.paginas->setCurrentIndex(1);
    QTest::mouseClick(form.Btn_Imprimir, Qt::LeftButton);
    ASSERT_EQ(pages.shown.size(), 2u);
    EXPECT_EQ(tras("Resumen Albaranes Ventas " + ano + " - Marzo", 1).size(), 1);
    EXPECT_EQ(tras("Base TT", 5), QStringList({"Base TT", "Base 21%", "Base 10%", "Base 4%", "Base 0%"}));
    EXPECT_EQ(tras("48,40", 1).size(), 1);

    QTest::mouseClick(form.Btn_cancelar, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    // Leaving the form must also let go of its work table.
    EXPECT_FALSE(form.temp_z1.Active());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(invoices, theDaySummaryOfThePreviousYearReadsItsFolderAndTitlesQuartersAsSuch)
{
    const int y = menu->AnoTrabajo - 1;
    // One sale in the first quarter and one in the second, so the quarter must keep the first
    // alone and the whole year both.
    cabeceras(dm->TB_CTDO_CAB, y, {{1, 3, 14, 7.00, 1.47}, {2, 5, 2, 3.00, 0.63}});
    // A file without sales still has to be there; it gives an empty summary, not a refusal.
    cabeceras(dm->TB_CDTO_CAB, y, {});
    TRGestor form;
    showActive(form);
    // The list starts at the work year, so item 1 is the year before.
    EXPECT_EQ(form.cb_ano->itemText(0), QString::number(menu->AnoTrabajo));
    elegir(form.cb_ano, 1);
    QTest::mouseClick(form.rb_trimestres, Qt::LeftButton, {}, QPoint(6, form.rb_trimestres->height() / 2));
    EXPECT_TRUE(form.pn_t->isVisible());
    elegir(form.cb_trimestre, 1);  // "1º "
    QTest::mouseClick(form.Btn_aceptar, Qt::LeftButton);
    EXPECT_TRUE(boxes.seen.empty());
    const std::string carpeta = menu->DirDatos + "/" + std::to_string(y);
    EXPECT_EQ(dbfread(carpeta + "/datos_z1.dbf", kCampos), QStringList({iso(y, 3, 14) + "|7|0|1.47|0|7|8.47"}));
    EXPECT_TRUE(dbfread(carpeta + "/datos_z2.dbf", kCampos).isEmpty());
    // The work files belong to the folder of the year chosen; the work year's folder must stay
    // untouched.
    EXPECT_FALSE(std::filesystem::exists(yearFile("datos_z1.dbf")));
    QTest::mouseClick(form.Btn_Imprimir, Qt::LeftButton);
    ASSERT_EQ(pages.shown.size(), 1u);
    EXPECT_EQ(tras("Resumen Fact.Simplificadas " + QString::number(y) + " - 1º Trim.", 1).size(), 1);

    // "Todos" by months: the whole year, "Completo".
    QTest::mouseClick(form.rb_meses, Qt::LeftButton, {}, QPoint(6, form.rb_meses->height() / 2));
    // The month list has not been touched, so it is still on its first item. The sale of May joins
    // that of March, and March appears once because the second calculation rebuilds the table in
    // place of adding to it.
    QTest::mouseClick(form.Btn_aceptar, Qt::LeftButton);
    EXPECT_EQ(dbfread(carpeta + "/datos_z1.dbf", {"FECHA"}), QStringList({iso(y, 3, 14), iso(y, 5, 2)}));
    QTest::mouseClick(form.Btn_Imprimir, Qt::LeftButton);
    ASSERT_EQ(pages.shown.size(), 2u);
    EXPECT_EQ(tras("Resumen Fact.Simplificadas " + QString::number(y) + " - Completo", 1).size(), 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(invoices, theDaySummaryRefusesWhatItCannotDoAndSaysWhy)
{
    const int y = menu->AnoTrabajo;
    cabeceras(dm->TB_CTDO_CAB, y, kTickets);
    cabeceras(dm->TB_CDTO_CAB, y, {});
    TRGestor form;
    showActive(form);
    // No period kind chosen: asked for, nothing built.
    QTest::mouseClick(form.Btn_aceptar, Qt::LeftButton);
    // Boxes gather through the whole test, so each count below includes the earlier ones; a count
    // that stays the same means that a click raised no message.
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, mensaje(TRGestor::TextoSinPeriodo()));
    EXPECT_FALSE(std::filesystem::exists(yearFile("datos_z1.dbf")));
    EXPECT_FALSE(form.Btn_Imprimir->isVisible());

    // The previous year's folder missing.
    QTest::mouseClick(form.rb_trimestres, Qt::LeftButton, {}, QPoint(6, form.rb_trimestres->height() / 2));
    // This test writes sales for the work year alone, so the previous year has no folder to read.
    elegir(form.cb_ano, 1);
    QTest::mouseClick(form.Btn_aceptar, Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_TRUE(boxes.seen[1].text.startsWith("No existe la carpeta del año ")) << boxes.seen[1].text.toStdString();
    EXPECT_FALSE(form.Btn_Imprimir->isVisible());

    // A day whose sum does not fit its field (9 characters with 2 decimals): told, the last
    // summary's days left as they were.
    elegir(form.cb_ano, 0);
    QTest::mouseClick(form.Btn_aceptar, Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 2u);
    const QStringList antes = dbfread(yearFile("datos_z1.dbf"), kCampos);
    // Four days this time: 14, 15 and 16 March and 1 April. Sale 4 is not deleted here and the
    // quarter list still stands on the whole year.
    EXPECT_EQ(antes.size(), 4);
    // Each sale fits on its own, as 600000.00 takes nine characters, but the day's sum of
    // 1200000.00 takes ten.
    cabeceras(dm->TB_CTDO_CAB, y, {{7, 6, 1, 600000.00, 0}, {8, 6, 1, 600000.00, 0}});
    QTest::mouseClick(form.Btn_aceptar, Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 3u);
    EXPECT_EQ(boxes.seen[2].text,
              mensaje("Error de Cálculo :\rLa suma NETO1_EU del día " + QString::fromStdString(dmy(y, 6, 1)) +
                      " no cabe en el fichero de trabajo.\rElija un periodo más corto."));
    // The sums have to be checked before the work table is emptied; otherwise a refused period
    // would destroy the previous summary.
    EXPECT_EQ(dbfread(yearFile("datos_z1.dbf"), kCampos), antes);
    // The days still in the file belong to another period, so they are not offered for printing
    // after the refusal.
    EXPECT_FALSE(form.Btn_Imprimir->isVisible());

    // An old work file that cannot be removed: told, nothing added to it.
    form.close();
    // The form is closed first so that its files are free to be removed, and the work file's name
    // must be vacant for the folder created below.
    for (const char* f : {"datos_cc.dbf", "datos_cc.mdx", "datos_z1.dbf"}) std::filesystem::remove(yearFile(f));
    cabeceras(dm->TB_CTDO_CAB, y, kTickets);
    // A folder with something inside takes the work file's name. Removing a path fails on a folder
    // that is not empty, so the deletion is refused whatever rights the user running the tests
    // has.
    std::filesystem::create_directories(yearFile("datos_z1.dbf") + "/otro");
    TRGestor otra;
    showActive(otra);
    QTest::mouseClick(otra.rb_meses, Qt::LeftButton, {}, QPoint(6, otra.rb_meses->height() / 2));
    QTest::mouseClick(otra.Btn_aceptar, Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 4u);
    // Just the start is compared, as the text goes on after it.
    EXPECT_TRUE(boxes.seen[3].text.startsWith("Error de Borrado :\nNo se puede borrar el fichero de trabajo "))
        << boxes.seen[3].text.toStdString();
    EXPECT_FALSE(otra.Btn_Imprimir->isVisible());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace reportstest
