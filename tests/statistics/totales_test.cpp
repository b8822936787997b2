// The totals summaries between two dates as a cashier sees them: the chart models and the
// labels after Enter over a range of the fixture's shop, the currency word of option 26,
// reversed dates refused with the focus back on the first date, a restricted operator's
// pickers, and a table that cannot be opened.
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <functional>

#include "statistics/fcajaf.h"
#include "statistics/fcajaif.h"
#include "statistics/fcajavm.h"
#include "tests/statistics/totalesfixture.h"

using statistics::forms::Tf_cajaf;
using statistics::forms::Tf_cajaif;
using statistics::forms::Tf_cajavm;

namespace statstest {

// The four bars come from four tables, but the label adds only the first two. Over days -1 to 1,
// cash sales of 198,50 and delivery notes of 280,00 make 478,50; the 60,50 pending and the 17,00
// of till payments stay out of it. Day -2 shows the same from the other side: a payment of 6,00
// and a total of 0,00.
TEST_F(totals, cash_totals_of_a_range_in_bars_and_label)
{
    tienda();
    auto f = abrir<Tf_cajaf>();
    EXPECT_TRUE(f->Chart1->Modelo().barras.empty());
    EXPECT_EQ(f->lb_total->text(), QString());
    EXPECT_TRUE(f->Btn_Imprimir->isHidden());
    EXPECT_EQ(f->Btn_Imprimir->objectName(), QStringLiteral("Btn_Imprimir"));
    struct Caso {
        // Days counted from the fixture's 14 March, both ends included: -1 and 1 stand for 13 to
        // 15 March.
        int desde, hasta;
        QStringList barras;
        QString total;
    };
    // On day 0 the cash sales are 55,00 - 12,10 + 10,40 = 53,30; the ticket of 500,00 of that day
    // is deleted and does not count. Till payments of 10,00 and 7,00 make the 17,00: the second
    // has PAGADO blank, so a blank counts as paid and "N" does not.
    const Caso casos[] = {
        // A return lowers the cash sales; an unpaid and a non-cash till payment are left
        // out; pending collections of every kind count.
        {-1,
         1,
         {"Fact.Simp.=198.50", "Albaranes=280.00", "Pendientes de Pago=60.50", "Pagos Caja=17.00"},
         "Caja Total :   478,50 Euros"},
        {0,
         0,
         {"Fact.Simp.=53.30", "Albaranes=242.00", "Pendientes de Pago=10.50", "Pagos Caja=10.00"},
         "Caja Total :   295,30 Euros"},
        {-2,
         -2,
         {"Fact.Simp.=0.00", "Albaranes=0.00", "Pendientes de Pago=0.00", "Pagos Caja=6.00"},
         "Caja Total :     0,00 Euros"},
        {3,
         9,
         {"Fact.Simp.=0.00", "Albaranes=0.00", "Pendientes de Pago=0.00", "Pagos Caja=0.00"},
         "Caja Total :     0,00 Euros"},
    };
    // The same form runs through all the ranges, so sums that were not reset between computations
    // would show up in the later, smaller ones.
    for (const Caso& c : casos) {
        calcular(*f, c.desde, c.hasta);
        EXPECT_EQ(barras(*f->Chart1), c.barras) << c.desde << ".." << c.hasta;
        EXPECT_EQ(colores(*f->Chart1), (QStringList{"#ff0000", "#0000ff", "#00ffff", "#00ff00"}));
        EXPECT_TRUE(f->Chart1->Modelo().marcas);
        EXPECT_TRUE(f->Chart1->Modelo().titulo.isEmpty());
        EXPECT_EQ(f->lb_total->text(), c.total);
        EXPECT_FALSE(f->Btn_Imprimir->isHidden());
        EXPECT_TRUE(f->pn_proceso->isHidden());
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(errors.empty());
}

// The range is the same for each known option, so the amount stands still and a changed label can
// come only from the word. The label is written just for a known option; with an unknown one it
// keeps the text it had, whatever the bars do.
TEST_F(totals, the_total_label_carries_the_currency_word_of_option_26)
{
    tienda();
    auto f = abrir<Tf_cajaf>();
    // An unknown value on a fresh form: the label stays empty, the bars are drawn.
    menu->OpcionesGenerales.Poner(datamodel::Opcion::Moneda, 'X');
    calcular(*f, -1, 1);
    EXPECT_EQ(f->lb_total->text(), QString());
    EXPECT_EQ(f->Chart1->Modelo().barras.size(), 4u);
    // The order matters: '9' is unknown and must come after '5', whose text it finds still on the
    // label.
    const std::pair<char, const char*> casos[] = {
        {'0', "Caja Total :   478,50 Euros"}, {'1', "Caja Total :   478,50 Dolares"}, {'2', "Caja Total :   478,50 Pesos"},
        {'3', "Caja Total :   478,50 Colon"}, {'4', "Caja Total :   478,50 Pesos"},   {'5', "Caja Total :   478,50 CVEsc"},
        {'9', "Caja Total :   478,50 CVEsc"},  // kept from the run before
    };
    for (const auto& [opcion, texto] : casos) {
        menu->OpcionesGenerales.Poner(datamodel::Opcion::Moneda, opcion);
        calcular(*f, -1, 1);
        EXPECT_EQ(f->lb_total->text(), QString::fromUtf8(texto)) << opcion;
    }
    // An unknown value after another range: the old text stays though the bars changed.
    menu->OpcionesGenerales.Poner(datamodel::Opcion::Moneda, ' ');
    // Day 0 alone would total 295,30, so a label still at 478,50 shows that the amount is kept
    // along with the word.
    calcular(*f, 0, 0);
    EXPECT_EQ(f->lb_total->text(), QStringLiteral("Caja Total :   478,50 CVEsc"));
    EXPECT_EQ(barras(*f->Chart1).first(), QStringLiteral("Fact.Simp.=53.30"));

    // The taxes form follows the same option.
    auto g = abrir<Tf_cajaif>();
    // Option '4' comes first to give this label a text; the unknown 'Z' over another range must
    // then leave it as it was.
    menu->OpcionesGenerales.Poner(datamodel::Opcion::Moneda, '4');
    calcular(*g, -1, 1);
    EXPECT_EQ(g->lb_total->text(), QStringLiteral("Caja Total :   478,50 Pesos"));
    menu->OpcionesGenerales.Poner(datamodel::Opcion::Moneda, 'Z');
    calcular(*g, 0, 0);
    EXPECT_EQ(g->lb_total->text(), QStringLiteral("Caja Total :   478,50 Pesos"));
}

// Bases and taxes are added per tax slot, and the total is their sum: for all sales 310 + 80 + 10
// + 5 = 405,00 of bases and 65,10 + 8,00 + 0,40 = 73,50 of taxes give 478,50. The choice of sales
// decides which tables are read as well as which figures are shown.
TEST_F(totals, taxes_of_each_selection)
{
    tienda();
    auto f = abrir<Tf_cajaif>();
    EXPECT_EQ(f->Seleccion_Todas->text(), QStringLiteral("Todas"));
    EXPECT_TRUE(f->Seleccion_Todas->isChecked());
    EXPECT_TRUE(f->Btn_Imprimir->isHidden());
    struct Caso {
        QRadioButton* boton;
        QStringList bases, impuestos;
        QString total;
        bool leeAlbaranes, leeTickets;
    };
    // Slot 1 of the cash sales is 100,00 - 10,00 + 20,00 = 110,00, the return taking its base
    // away; the delivery notes add 200,00 to reach the 310,00 of all sales. The tax goes the same
    // way: 21,00 - 2,10 + 4,20 = 23,10, and 42,00 more make 65,10.
    const Caso casos[] = {
        {f->Seleccion_Todas,
         {"Neto 21=310.00", "Neto 10=80.00", "Neto 4=10.00", "Neto 0=5.00"},
         {"Iva  21=65.10", "Iva  10=8.00", "Iva  4=0.40", "Iva  0=0.00"},
         "Caja Total :   478,50 Euros",
         true,
         true},
        {f->Seleccion_Contado,
         {"Neto 21=110.00", "Neto 10=50.00", "Neto 4=10.00", "Neto 0=0.00"},
         {"Iva  21=23.10", "Iva  10=5.00", "Iva  4=0.40", "Iva  0=0.00"},
         "Caja Total :   198,50 Euros",
         false,
         true},
        {f->Seleccion_Credito,
         {"Neto 21=200.00", "Neto 10=30.00", "Neto 4=0.00", "Neto 0=5.00"},
         {"Iva  21=42.00", "Iva  10=3.00", "Iva  4=0.00", "Iva  0=0.00"},
         "Caja Total :   280,00 Euros",
         true,
         false},
    };
    for (const Caso& c : casos) {
        // The sale tables as another form left them: closed.
        dm->TB_CTDO_CAB.Close();
        dm->TB_CDTO_CAB.Close();
        // Qt takes a click on a radio button only over its mark and text, so the click goes near
        // the left edge and not to the middle of a box that may be wider.
        QTest::mouseClick(c.boton, Qt::LeftButton, {}, QPoint(6, c.boton->height() / 2));
        ASSERT_TRUE(c.boton->isChecked());
        calcular(*f, -1, 1);
        EXPECT_EQ(barras(*f->Chart1), c.bases) << c.boton->text().toStdString();
        EXPECT_EQ(barras(*f->Chart2), c.impuestos) << c.boton->text().toStdString();
        EXPECT_EQ(f->lb_total->text(), c.total);
        // "Fact.Simp." reads no delivery note at all, "Albaranes" no ticket.
        EXPECT_EQ(dm->TB_CDTO_CAB.Active(), c.leeAlbaranes) << c.boton->text().toStdString();
        EXPECT_EQ(dm->TB_CTDO_CAB.Active(), c.leeTickets) << c.boton->text().toStdString();
        for (auto* g : {f->Chart1, f->Chart2}) {
            EXPECT_EQ(colores(*g), (QStringList{"#ff0000", "#0000ff", "#00ffff", "#008000"}));
            EXPECT_FALSE(g->Modelo().marcas);
        }
        EXPECT_FALSE(f->Btn_Imprimir->isHidden());
    }
    // The chart's tax name follows the regime; none for any other.
    const std::pair<char, const char*> regimenes[] = {{'C', "IPSI 21=42.00"}, {'I', "IGIC 21=42.00"}, {'N', "21=42.00"}};
    // The last case of the loop above left "Albaranes" chosen, hence the 42,00 of the delivery
    // notes and not the 65,10 of all sales. With 'N' the label has no name and no blank before the
    // rate.
    for (const auto& [regimen, barra] : regimenes) {
        menu->OpcionesGenerales.Poner(datamodel::Opcion::Impuesto, regimen);
        calcular(*f, -1, 1);
        EXPECT_EQ(barras(*f->Chart2).first(), QString::fromUtf8(barra)) << regimen;
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// Sellers 1 to 20 have a label and a bar each; a sale of any other operator is added to the grand
// totals alone. Cash: 108,90 + 55,00 = 163,90 for the sellers, plus 10,40 of operator 0 and 24,20
// of operator 21, gives 198,50. Delivery notes: 242,00 + 33,00, plus 5,00 of operator 0, gives
// 280,00.
TEST_F(totals, sellers_with_operators_0_and_21_only_in_the_grand_totals)
{
    tienda();
    auto f = abrir<Tf_cajavm>();
    EXPECT_EQ(f->paginas->tabText(0), QStringLiteral("Resumen"));
    EXPECT_EQ(f->paginas->tabText(1), QStringLiteral("Gráficos"));
    EXPECT_EQ(f->Chart1->Modelo().titulo, QStringLiteral("Fact.Simp."));
    EXPECT_EQ(f->Chart2->Modelo().titulo, QStringLiteral("Albaranes"));
    EXPECT_EQ(f->CTO_TT->text(), QString());
    calcular(*f, -1, 1);
    auto etiqueta = [&](const char* nombre) { return f->findChild<QLabel*>(QString::fromLatin1(nombre))->text(); };
    // Seller 1 has 121,00 less the return of 12,10, which is 108,90. Amounts are padded to eight
    // characters, so the leading blanks are part of the text compared.
    const std::pair<const char*, const char*> labels[] = {
        {"CTO_01", "  108,90"}, {"CTO_02", "   55,00"}, {"CTO_03", "    0,00"},
        {"CTO_20", "    0,00"}, {"CDO_01", "    0,00"}, {"CDO_02", "  242,00"},
        {"CDO_20", "   33,00"}, {"CTO_TT", "  198,50"}, {"CDO_TT", "  280,00"},
    };
    for (const auto& [nombre, texto] : labels) EXPECT_EQ(etiqueta(nombre), QString::fromLatin1(texto)) << nombre;

    QStringList contado, credito, nombres, colors;
    // A seller without sales still has a bar, at zero, so both charts hold twenty bars in seller
    // order, labelled with two digits.
    for (int v = 1; v <= 20; ++v) {
        const QString nn = QStringLiteral("%1").arg(v, 2, 10, QChar(u'0'));
        const double c = v == 1 ? 108.90 : v == 2 ? 55.00 : 0, d = v == 2 ? 242.00 : v == 20 ? 33.00 : 0;
        contado << nn + u'=' + QString::number(c, 'f', 2);
        credito << nn + u'=' + QString::number(d, 'f', 2);
    }
    EXPECT_EQ(barras(*f->Chart1), contado);
    EXPECT_EQ(barras(*f->Chart2), credito);
    // Ten colours used twice over, so seller 11 has the colour of seller 1. Blue and dark green
    // each come twice within the ten.
    const QStringList ciclo = {"#ff0000", "#0000ff", "#008000", "#0000ff", "#ff00ff",
                               "#008000", "#00ff00", "#800000", "#808000", "#800080"};
    EXPECT_EQ(colores(*f->Chart1), ciclo + ciclo);
    EXPECT_EQ(colores(*f->Chart2), ciclo + ciclo);
    EXPECT_FALSE(f->Chart1->Modelo().marcas);

    // A range after the last documents: every seller at zero.
    calcular(*f, 3, 9);
    EXPECT_EQ(etiqueta("CTO_01"), QStringLiteral("    0,00"));
    EXPECT_EQ(etiqueta("CDO_TT"), QStringLiteral("    0,00"));
}

// The check of the dates comes before any change to the form: the figures of the last good range
// stay, and so do the print and accept buttons.
TEST_F(totals, reversed_dates_are_refused_with_the_focus_back)
{
    tienda();
    auto cajaf = abrir<Tf_cajaf>();
    auto cajaif = abrir<Tf_cajaif>();
    auto cajavm = abrir<Tf_cajavm>();
    struct Caso {
        statistics::forms::TResumenTotales* form;
        const char* texto;
        // Takes a copy of what the form shows, to compare before and after the refusal.
        std::function<QStringList()> estado;
    };
    // The texts are not the same: the cash totals write "Inicial" with a capital, the other two
    // forms do not.
    const Caso casos[] = {
        {cajaf.get(), "Error de Fecha :\rLa fecha Inicial no puede ser mayor que la final.",
         [&] { return barras(*cajaf->Chart1) << cajaf->lb_total->text(); }},
        {cajaif.get(), "Error de Fecha :\rLa fecha inicial no puede ser mayor que la final.",
         [&] { return barras(*cajaif->Chart1) + barras(*cajaif->Chart2) << cajaif->lb_total->text(); }},
        {cajavm.get(), "Error de Fecha :\rLa fecha inicial no puede ser mayor que la final.",
         [&] { return barras(*cajavm->Chart1) << cajavm->CTO[0]->text() << cajavm->CTO_TT->text(); }},
    };
    for (const Caso& c : casos) {
        // Three forms are open at once, so the one under test is made active before its keys and
        // focus are looked at.
        showActive(*c.form);
        // A good range first: without it there would be no figures to keep and no print button to
        // find still visible.
        calcular(*c.form, -1, 1);
        const QStringList antes = c.estado();
        boxes.seen.clear();
        calcular(*c.form, 1, -1);
        EXPECT_EQ(boxes.texts(), QStringList{shown(c.texto)}) << c.form->objectName().toStdString();
        reactivate(*c.form);
        EXPECT_EQ(focusName(*c.form), c.form->Fecha_i->objectName());
        EXPECT_EQ(c.estado(), antes);
        EXPECT_FALSE(c.form->BotonImpresion()->isHidden());
        EXPECT_FALSE(c.form->Btn_aceptar->isHidden());
    }
}

// The restriction locks the two date pickers at security level 1 but not at level 0, though the
// operator is marked as restricted in both. The dates open on the work date either way.
TEST_F(totals, a_restricted_operator_totals_the_work_date_only)
{
    for (int nivel : {1, 0}) {
        // Set before the forms are created, which is when the pickers are expected to take their
        // state.
        menu->Restringido = true;
        menu->NivelSeguridad = nivel;
        std::vector<std::unique_ptr<statistics::forms::TResumenTotales>> forms;
        forms.push_back(abrir<Tf_cajaf>());
        forms.push_back(abrir<Tf_cajaif>());
        forms.push_back(abrir<Tf_cajavm>());
        for (auto& f : forms) {
            EXPECT_EQ(f->Fecha_i->isEnabled(), nivel == 0) << f->objectName().toStdString() << nivel;
            EXPECT_EQ(f->Fecha_f->isEnabled(), nivel == 0) << f->objectName().toStdString() << nivel;
            EXPECT_EQ(f->Fecha_i->date(), QDate(menu->AnoTrabajo, 3, 14));
            EXPECT_EQ(f->lb_del->text(), QStringLiteral("del "));
            EXPECT_EQ(f->lb_al->text(), QStringLiteral("al"));
        }
    }
}

// The computation shows its results all together or not at all: a failure in one of the four
// tables must leave the bars of the other three as they were too.
TEST_F(totals, a_table_that_cannot_be_opened_changes_nothing)
{
    tienda();
    auto f = abrir<Tf_cajaf>();
    calcular(*f, -1, 1);
    const QStringList antes = barras(*f->Chart1);
    // Another computation while the pending collections' file is unreadable.
    dm->TB_IMPAGADOS.Close();
    // The table is closed first, so that the next computation has to open the file again and meets
    // the text put in its place.
    const std::string ruta = fileOf(dm->TB_IMPAGADOS);
    std::filesystem::remove(ruta);
    std::ofstream(ruta) << "not a table";
    // Both the currency and the range change, so a computation that went part of the way would
    // show: the label would turn to "Dolares" or to 295,30.
    menu->OpcionesGenerales.Poner(datamodel::Opcion::Moneda, '1');
    calcular(*f, 0, 0);
    // The failure has to be reported, but by any of the three ways: an error, a notice of the
    // engine or a message box.
    EXPECT_FALSE(errors.empty() && engineNotices.empty() && boxes.texts().isEmpty());
    EXPECT_EQ(barras(*f->Chart1), antes);
    EXPECT_EQ(f->lb_total->text(), QStringLiteral("Caja Total :   478,50 Euros"));
    // The progress panel must go away after a failure as well, or it would stay over the form.
    EXPECT_TRUE(f->pn_proceso->isHidden());
    EXPECT_FALSE(f->Btn_Imprimir->isHidden());
}

}  // namespace statstest
