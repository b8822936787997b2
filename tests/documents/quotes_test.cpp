// The quote editor driven by keys: a quote of a tariff-2 client with normal, free and
// discounted lines, its line numbers and totals in both price modes, the answers to bad
// input, the printed quote and pro-forma, the conversion into a delivery note, the drawer
// and the form's place in the main window.
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <functional>

#include "datamodel/fo_impre.h"
#include "documents/registro.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/report.h"
#include "platform/qt/reportpage.h"
#include "shell/cajon.h"
#include "shell/formregistry.h"
#include "shell/preferencias.h"
#include "tests/documents/presupuestosfixture.h"
#include "tests/support/ptypair.h"

using presupuestostest::shown;
using presupuestostest::Tf_ppto;

// Drives the quote editor by simulated keys and clicks and checks what that leaves behind: focus,
// message boxes, tones, printed text, counters and the records in the shop's files. A test types a
// quote with nuevo, linea and terminar, then reads the stored result back with cabeceras and
// lineas, so it sees what reached the disk and not what the form believes. The helpers assert the
// focus as they go, so a line can start only in the quantity box and terminar expects the form
// back in Consulta. Notices and questions gather in boxes.seen in the order they appeared, and an
// answer other than the default has to be queued in boxes.answers before the key that raises the
// question.
class quotes : public presupuestostest::QuotesTest {
protected:
    // A free line's description (none: left as it is) and price typed over, from the
    // description box.
    void libre(Tf_ppto& form, const QString& descripcion, const QString& precio)
    {
        // Reaching this box is what marks a free line: after the reference, "*LIBRE" stops at the
        // description, while an ordinary article goes straight back to the quantity. A failed
        // ASSERT ends only this helper, so the calling test goes on and its later failures may
        // just follow from this one.
        ASSERT_EQ(focusName(form), "CDBEdit3");
        if (!descripcion.isEmpty()) {
            // Ctrl+A selects the article's own description first, so the typed text replaces it
            // instead of being added to it.
            QTest::keyClick(hijo<QLineEdit>(form, "CDBEdit3"), Qt::Key_A, Qt::ControlModifier);
            type(form, descripcion);
        }
        key(form, Qt::Key_Return);
        ASSERT_EQ(focusName(form), "CDBEdit4");
        // The price box is replaced whole as well, because it already holds the article's price.
        QTest::keyClick(hijo<QLineEdit>(form, "CDBEdit4"), Qt::Key_A, Qt::ControlModifier);
        type(form, precio);
        key(form, Qt::Key_Return);
    }
    // One line by its field values (the file's text, blanks trimmed).
    static std::string campos(const std::map<std::string, std::string>& r, const std::vector<std::string>& fields)
    {
        std::string s;
        // The separator depends on s still being empty, which holds just for the first field,
        // giving "A=1|B=2". A field name the record lacks makes at() throw, so a misspelt name
        // fails the test instead of comparing as blank.
        for (const auto& f : fields) s += (s.empty() ? "" : "|") + f + "=" + r.at(f);
        return s;
    }
};

// Follows one quote through its whole life: created, filled with the three kinds of line,
// totalled, then reopened to delete a line and add another.
TEST_F(quotes, aTariffTwoQuoteWithNormalFreeAndDiscountedLinesIsNumberedAndTotalled)
{
    Tf_ppto form;
    showActive(form);
    EXPECT_EQ(form.windowTitle(), "Confección de Presupuestos (Importes Imp. Incluidos)");
    // The captions are built from the fixture's rates, where 210000 reads as 21% and 100000 as
    // 10%. The window title above likewise follows price mode "C", in which prices include tax.
    EXPECT_EQ(hijo<QLabel>(form, "lb_neto1")->text(), "Neto 21%");
    EXPECT_EQ(hijo<QLabel>(form, "lb_iva2")->text(), "Iva 10%");
    nuevo(form, QStringLiteral("5"));
    EXPECT_EQ(form.ModoPresupuesto(), "Edicion");
    EXPECT_EQ(hijo<QLabel>(form, "statusp_1")->text(), " Añadiendo un Presupuesto.");
    EXPECT_EQ(hijo<QLineEdit>(form, "NOMBRE")->text(), "JUAN PEREZ");
    // Stored as soon as its client was accepted, numbered from the year's counter.
    ASSERT_EQ(cabeceras().size(), 1u);
    // The fixture starts the counter at 100, so the first quote is 101, the N_ALBARAN its lines
    // carry below.
    EXPECT_EQ(counter("N_PRESUP"), "101");

    linea(form, QStringLiteral("2"), QStringLiteral("A1"));  // tariff 2: 110,00
    // A free line: its description and price typed.
    linea(form, QStringLiteral("1"), QStringLiteral("*LIBRE"));
    libre(form, QStringLiteral("PORTES"), QStringLiteral("15"));
    // A discounted line: Ctrl+D opens the line discount.
    ASSERT_EQ(focusName(form), "CDBEdit1");
    // Pressed in the quantity box before the line is typed. It changes where Enter on the
    // reference leads: to C_DTO instead of back to the quantity.
    key(form, Qt::Key_D, Qt::ControlModifier);
    linea(form, QStringLiteral("1"), QStringLiteral("A2"));
    ASSERT_EQ(focusName(form), "C_DTO");
    type(form, QStringLiteral("10"));
    key(form, Qt::Key_Return);
    EXPECT_EQ(focusName(form), "CDBEdit1");
    presupuestostest::QuotesTest::captura(form, QStringLiteral("tf_ppto_lineas"));
    terminar(form, QStringLiteral("10"));
    presupuestostest::QuotesTest::captura(form, QStringLiteral("tf_ppto_consulta"));
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list here or in the line below.
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    EXPECT_TRUE(errors.empty()) << errors.front();

    const std::vector<std::string> f = {"N_ALBARAN", "N_LINEA", "REFERENCIA", "DESCRIPCIO", "CANTIDAD",
                                        "T_IVA",     "PVP",     "DTO",        "DTO_EU",     "IMPORTE"};
    const auto l = lineas();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(campos(l[0], f),
              "N_ALBARAN=101|N_LINEA=1|REFERENCIA=A1|DESCRIPCIO=TORNILLOS|CANTIDAD=2.00|T_IVA=1|"
              "PVP=110.000|DTO=0|DTO_EU=0.00|IMPORTE=220.00");
    EXPECT_EQ(campos(l[1], f),
              "N_ALBARAN=101|N_LINEA=2|REFERENCIA=*LIBRE|DESCRIPCIO=PORTES|CANTIDAD=1.00|T_IVA=1|"
              "PVP=15.000|DTO=0|DTO_EU=0.00|IMPORTE=15.00");
    // The discount is stored both as a percentage and as an amount per unit: 10 % of 9,90 is 0,99,
    // which leaves 8,91 for the one unit.
    EXPECT_EQ(campos(l[2], f),
              "N_ALBARAN=101|N_LINEA=3|REFERENCIA=A2|DESCRIPCIO=TUERCAS|CANTIDAD=1.00|T_IVA=2|"
              "PVP=9.900|DTO=10|DTO_EU=0.99|IMPORTE=8.91");
    // 235,00 at 21 % and 8,91 at 10 %, 10 % off each: the profit of the lines before it.
    const auto c = cabeceras();
    // Slot 1 holds 220,00 + 15,00 = 235,00, less 10 % 211,50, which splits into 174,79 net and
    // 36,71 tax. Slot 2 holds 8,91, less 10 % 8,02, which splits into 7,29 and 0,73. The four
    // parts add up to the total of 219,52. The profit compares prices and costs with tax: 220,00 -
    // 2 x 60,50 = 99,00, then 15,00 - 0, then 8,91 - 5,50 = 3,41, together 117,41. The quote's own
    // 10 % is not taken off it.
    EXPECT_EQ(campos(c[0], {"CLIENTE", "NOMBRE", "OPERADOR", "DTO", "NETO1_EU", "IVA1_EU", "NETO2_EU", "IVA2_EU", "IVA1",
                            "TTBASE_EU", "TOTAL_EU", "BENEFICIO"}),
              "CLIENTE=5|NOMBRE=JUAN PEREZ|OPERADOR=0|DTO=10|NETO1_EU=174.79|IVA1_EU=36.71|NETO2_EU=7.29|IVA2_EU=0.73|"
              "IVA1=21.00|TTBASE_EU=182.08|TOTAL_EU=219.52|BENEFICIO=117.41");
    EXPECT_EQ(hijo<QLabel>(form, "statusp_2")->text(), "Beneficio Actual :   117,41 €");
    EXPECT_EQ(hijo<QLabel>(form, "statusp_1")->text(), " Consultando un registro");

    // Modified: the second of the three lines deleted, the next line is 4.
    key(form, Qt::Key_F4);
    ASSERT_EQ(focusName(form), "CLIENTE");
    key(form, Qt::Key_Return);
    ASSERT_EQ(focusName(form), "CDBEdit1");
    key(form, Qt::Key_Down);  // from line 3 to line 2
    EXPECT_EQ(hijo<QLineEdit>(form, "CDBEdit2")->text(), "*LIBRE");
    key(form, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes.texts(), QStringList{shown("Esta seguro de Borrar el Articulo : \rPORTES\rAviso de Borrado")});
    EXPECT_EQ(dm->SiguienteLinea, 4);
    ASSERT_EQ(focusName(form), "CDBEdit1");
    key(form, Qt::Key_Return);
    key(form, Qt::Key_Return);  // the shown line's reference left as it is: the line is done
    linea(form, QStringLiteral("1"), QStringLiteral("A2"));
    terminar(form);
    std::vector<std::string> numeros;
    for (const auto& r : lineas()) numeros.push_back(r.at("N_LINEA"));
    // The gap left by the deleted line stays; the remaining lines are not renumbered.
    EXPECT_EQ(numeros, (std::vector<std::string>{"1", "3", "4"}));
    form.close();
}

// The line discount on a price of three decimals: the discount per unit is kept to the cent
// before the amount is worked from it (1,115 less 10 %: 0,11 off, 1,005 charged, 1,01).
TEST_F(quotes, aLineDiscountOnAThreeDecimalPriceIsWorkedToTheCentByTheLineRule)
{
    Tf_ppto form;
    showActive(form);
    nuevo(form, QStringLiteral("0"));
    key(form, Qt::Key_D, Qt::ControlModifier);
    // Client 0 is used, and the free article brings no price of its own, so the three-decimal
    // price typed next is the one the discount works on.
    linea(form, QStringLiteral("1"), QStringLiteral("*LIBRE"));
    libre(form, {}, QStringLiteral("1,115"));
    ASSERT_EQ(focusName(form), "C_DTO");
    type(form, QStringLiteral("10"));
    key(form, Qt::Key_Return);
    EXPECT_EQ(focusName(form), "CDBEdit1");
    terminar(form);
    EXPECT_TRUE(errors.empty()) << errors.front();
    const auto l = lineas();
    ASSERT_EQ(l.size(), 1u);
    // The figures tell the two ways of rounding apart. Taking 10 % off without rounding first
    // gives 1,0035, which would be stored as 1.00; rounding the discount to 0,11 first leaves
    // 1,005 and so 1.01.
    EXPECT_EQ(campos(l[0], {"PVP", "DTO", "DTO_EU", "IMPORTE"}), "PVP=1.115|DTO=10|DTO_EU=0.11|IMPORTE=1.01");
}

// Runs the same short quote for client 0, who buys at tariff 0, under different price modes and
// discounts, and reads the stored header. In mode "C" the tax is taken out of the price: 121,00
// less 10 % is 108,90, which is 90,00 plus 18,90. In mode "S" the tax is added to the net price:
// 100,00 becomes 121,00.
TEST_F(quotes, totalsFollowThePriceModeAndTheQuoteDiscount)
{
    struct Case {
        const char* modo;
        const char* dto;
        const char* referencia;
        const char* esperado;
    } const cases[] = {
        // 121,00 with tax at 21 %, 10 % off.
        {"C", "10", "A1", "NETO1_EU=90.00|IVA1_EU=18.90|TTBASE_EU=90.00|TOTAL_EU=108.90"},
        // 100,00 net at 21 %.
        {"S", "0", "A1", "NETO1_EU=100.00|IVA1_EU=21.00|TTBASE_EU=100.00|TOTAL_EU=121.00"},
        // A line of slot 4 (rate 0) and one of slot 5: stored, in no bucket.
        {"C", "0", "Z4", "NETO1_EU=0.00|IVA1_EU=0.00|TTBASE_EU=0.00|TOTAL_EU=0.00"},
    };
    // Article Z4 has tax slot 5 while the fixture sets four rates, so its 20,00 belongs to no rate
    // and adds nothing to any of the totals.
    articulos({{"Z4", "SIN TIPO", 5, 20, 20, 0, 0, 0, 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.modo) + " " + c.referencia);
        // The mode is set before the form is made, so each pass works with a form that has known
        // no other mode.
        menu->ModoPrecios = c.modo;
        Tf_ppto form;
        showActive(form);
        nuevo(form, QStringLiteral("0"));
        EXPECT_EQ(hijo<QLineEdit>(form, "TARIFA")->text(), "0");
        linea(form, QStringLiteral("1"), QString::fromLatin1(c.referencia));
        terminar(form, QString::fromLatin1(c.dto));
        // Each pass adds a quote to the same file, so the last header is the one just finished.
        EXPECT_EQ(campos(cabeceras().back(), {"NETO1_EU", "IVA1_EU", "TTBASE_EU", "TOTAL_EU"}), c.esperado);
        EXPECT_EQ(hijo<platform::qt::TDBGrid>(form, "p_datos")->Columns()[3].title,
                  std::string(c.modo) == "C" ? QStringLiteral("PVP") : QStringLiteral("PVP(Neto)"));
        form.close();
    }
    // The last pass sold Z4. Its line keeps slot 5 as it was, so being left out of the totals does
    // not stop a line from being stored.
    EXPECT_EQ(lineas().back().at("T_IVA"), "5");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Walks through the refusals in the order a person would meet them, checking after each that the
// focus stays where the mistake was made and that nothing was stored too early.
TEST_F(quotes, badOperatorsUnknownClientsAndReferencesLeaveNothingHalfPosted)
{
    // With the operator typed, F2 stops first at OPERADOR; with the fixture's fixed operator it
    // would go straight to CLIENTE.
    operadorTecleado(true);
    engine::TDvDbf& r = dm->TB_REFERENCIA;
    // The flag is on just for this one record. Code 99 belongs to no article, since the fixture's
    // articles take the first codes, so HUERFANA is a reference that leads nowhere.
    dm->ReferenciasDeTraspaso = true;  // a reference whose article is gone
    add(r, {{{"REFERENCIA", "HUERFANA"}, {"CODIGO", "99"}}});
    dm->ReferenciasDeTraspaso = false;
    Tf_ppto form;
    showActive(form);
    key(form, Qt::Key_F2);
    ASSERT_EQ(focusName(form), "OPERADOR");
    type(form, QStringLiteral("12"));
    key(form, Qt::Key_Return);
    EXPECT_EQ(focusName(form), "OPERADOR");
    // A refused value goes back to 0 and the focus does not move. The unknown client below is
    // treated the same way.
    EXPECT_EQ(hijo<QLineEdit>(form, "OPERADOR")->text(), "0");
    type(form, QStringLiteral("3"));
    key(form, Qt::Key_Return);
    ASSERT_EQ(focusName(form), "CLIENTE");
    type(form, QStringLiteral("99"));
    key(form, Qt::Key_Return);
    EXPECT_EQ(focusName(form), "CLIENTE");
    EXPECT_EQ(hijo<QLineEdit>(form, "CLIENTE")->text(), "0");
    EXPECT_EQ(boxes.texts(), QStringList({shown("Valor Incorrecto :\rEl operador debe ser (1-10)."),
                                          shown("Cliente no encontrado : \rNo existe ese Cliente en la Base de Datos.")}));
    EXPECT_TRUE(cabeceras().empty());  // not posted until its client is accepted
    // Client 0 is accepted without a record in the clients table, and accepting it is what stores
    // the header, with operator 3 from the step before.
    key(form, Qt::Key_Return);
    ASSERT_EQ(focusName(form), "CDBEdit1");
    EXPECT_EQ(cabeceras().at(0).at("OPERADOR"), "3");

    // Not found: the notice, ten tones, nothing filled; keys are dropped until Esc.
    linea(form, QStringLiteral("1"), QStringLiteral("ZZZ"));
    EXPECT_TRUE(hijo<QWidget>(form, "pn_Ref")->isVisible());
    presupuestostest::QuotesTest::captura(form, QStringLiteral("tf_ppto_no_encontrada"));
    EXPECT_EQ(tonos, (std::vector<std::pair<unsigned, int>>(10, {900, 100})));
    EXPECT_EQ(focusName(form), "CDBEdit2");
    EXPECT_EQ(hijo<QLineEdit>(form, "CDBEdit2")->text(), "");
    // The notice is still showing, so these keys must not reach the reference box. If they did, A1
    // would be found and a line would be started.
    type(form, QStringLiteral("A1"));
    key(form, Qt::Key_Return);
    EXPECT_EQ(hijo<QLineEdit>(form, "CDBEdit2")->text(), "");
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(hijo<QWidget>(form, "pn_Ref")->isVisible());
    EXPECT_EQ(focusName(form), "CDBEdit2");
    // The reference is there, its article is not: nothing filled, the focus stays.
    type(form, QStringLiteral("HUERFANA"));
    key(form, Qt::Key_Return);
    EXPECT_EQ(focusName(form), "CDBEdit2");
    EXPECT_EQ(hijo<QLineEdit>(form, "CDBEdit3")->text(), "");
    // Still the ten tones of ZZZ: the orphan reference makes no sound and shows no panel, unlike
    // one that does not exist at all.
    EXPECT_EQ(tonos.size(), 10u);
    // Ctrl+Del on a new line that cannot be stored deletes nothing: the line rule says why.
    key(form, Qt::Key_Left);
    // The new line has no reference yet, so the question shows an empty description, and agreeing
    // to it only brings out the line's own refusal.
    key(form, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(focusName(form), "CDBEdit1");
    terminar(form);
    EXPECT_TRUE(lineas().empty());
    // Two boxes came from the operator and the client and two from the deletion. The count
    // therefore also shows that neither failed reference raised a message box.
    ASSERT_EQ(boxes.seen.size(), 4u);
    EXPECT_EQ(boxes.seen[2].text, shown("Esta seguro de Borrar el Articulo : \r\rAviso de Borrado"));
    EXPECT_EQ(boxes.seen[3].text, shown("No existe esa referencia en \rla tabla de Articulos.     "));
    EXPECT_TRUE(errors.empty()) << errors.front();

    // Esc in the operator gives a new quote up: its number stays used, nothing stored.
    key(form, Qt::Key_F2);
    key(form, Qt::Key_Escape);
    EXPECT_EQ(form.ModoPresupuesto(), "Consulta");
    EXPECT_EQ(cabeceras().size(), 1u);
    // The number is taken when F2 starts the quote, not when it is stored, so 102 is spent
    // although the file still holds one header. Quote numbers can have gaps.
    EXPECT_EQ(counter("N_PRESUP"), "102");
    form.close();
}

// F4 and F3 each give their notice, while the convert button stays silent: two boxes for three
// actions. The delivery-note table must not even have been opened.
TEST_F(quotes, emptyTablesRefuseModifyingAndDeletingWithTheirNotices)
{
    Tf_ppto form;
    showActive(form);
    key(form, Qt::Key_F4);
    key(form, Qt::Key_F3);
    QTest::mouseClick(hijo<QPushButton>(form, "btn_factura"), Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList({shown("No se puede modificar :\rNo hay ningun Presupuesto en la tabla."),
                                          shown("No se puede borrar :\rNo hay ningun Presupuesto en la tabla.")}));
    EXPECT_FALSE(dm->TB_CDTO_CAB.Active());
    form.close();
}

// The lines live in a file of their own, so both files are read: a header deleted alone would
// leave lines under a number that no longer exists.
TEST_F(quotes, f3DeletesTheQuoteWithItsLines)
{
    Tf_ppto form;
    showActive(form);
    nuevo(form, QStringLiteral("5"));
    linea(form, QStringLiteral("1"), QStringLiteral("A1"));
    linea(form, QStringLiteral("1"), QStringLiteral("A2"));
    terminar(form);
    key(form, Qt::Key_F3);
    EXPECT_EQ(boxes.texts(), QStringList{shown("Esta seguro de Borrar el Presupuesto :  101\rAviso de Borrado")});
    EXPECT_TRUE(cabeceras().empty());
    EXPECT_TRUE(lineas().empty());
    EXPECT_TRUE(errors.empty()) << errors.front();
    form.close();
}

// Begins with a quote that has no lines, which neither prints nor converts, then gives it lines
// and prints it in each combination of title and options.
TEST_F(quotes, theQuoteAndTheProFormaPrintWithTheirTitlesChoicesAndDateLine)
{
    Tf_ppto form;
    showActive(form);
    // A quote without lines prints nothing.
    nuevo(form, QStringLiteral("5"));
    terminar(form);
    masterstest::Previews previews;
    key(form, Qt::Key_F11);
    EXPECT_TRUE(previews.shown.isEmpty());
    // Nor is it converted: there is nothing to deliver.
    QTest::mouseClick(hijo<QPushButton>(form, "btn_factura"), Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("¿Desea pasar a albaran el Presupuesto nº 101?"),
                                          shown("No se puede pasar a albaran el Presupuesto nº 101 :\rEl Presupuesto "
                                                "no tiene líneas.")}));
    // The refusal comes after the question but before a number is taken, so the note counter stays
    // at its starting 500.
    EXPECT_EQ(counter("N_CREDITO"), "500");
    boxes.seen.clear();
    // The same quote is opened again, so it keeps number 101, which the printed pages below are
    // searched for.
    key(form, Qt::Key_F4);
    key(form, Qt::Key_Return);
    linea(form, QStringLiteral("2"), QStringLiteral("A1"));
    linea(form, QStringLiteral("1"), QStringLiteral("A2"));
    terminar(form, QStringLiteral("10"));

    // hay lists texts the page must contain and falta texts it must not. Option 0 prints prices
    // and amounts and option 1 leaves them out, though the pro-forma keeps its "% Dto." heading
    // even then. With the breakdown on, the base and the tax figures are printed; with it off, a
    // single total line and the discount applied take their place. The title texts are checked
    // both ways, so a quote's wording cannot slip into a pro-forma.
    struct Case {
        bool proforma;
        int opcion;
        bool desglose;
        std::vector<const char*> hay, falta;
        bool porTecla = false;  // the pro-forma by its key F10 instead of its button
    } const cases[] = {
        {false,
         0,
         true,
         {"Presupuesto",
          "Presupuesto Nº :",
          "101",
          "TIENDA PEPA",
          "GRACIAS POR SU VISITA",
          "JUAN PEREZ",
          "VILLAVERDE a viernes, 15  de marzo   de  2024 ",
          "Pagina 1",
          "Uds.",
          "Referencia",
          "Artículo",
          "Precio Venta",
          "% Dto.",
          "Total",
          "TORNILLOS",
          "110,00",
          "220,00",
          "Importe Base",
          "Neto 21%",
          "Iva 10%",
          "Dto.Inlcuido",
          "10%",
          "TOTAL "},
         {"Neto 0%", "Total Presupuesto :", "Dto. Aplicado :", "Proforma"}},
        {false,
         1,
         false,
         {"Presupuesto", "TORNILLOS", "TUERCAS", "Total Presupuesto :", "Dto. Aplicado :", "10 %"},
         {"Precio Venta", "% Dto.", "110,00", "220,00", "Importe Base", "Neto 21%"}},
        {true,
         1,
         false,
         {"Fact. Proforma", "Fac.Proforma Nº : ", "% Dto.", "Total Proforma :"},
         {"Presupuesto Nº :", "Precio Venta", "110,00", "Total Presupuesto :"}},
        {true,
         0,
         true,
         {"Fact. Proforma", "Fac.Proforma Nº : ", "110,00", "Importe Base"},
         {"Presupuesto Nº :", "Total Proforma :"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.proforma) + " " + std::to_string(c.opcion));
        // Set up before the key is pressed, because the print box opens while that key is being
        // handled and the preview is checked as soon as the key returns.
        masterstest::whenShown<datamodel::forms::TO_IMPRE>([&c](datamodel::forms::TO_IMPRE& o) {
            o.setItemIndex(c.opcion);
            o.Desglosar->setChecked(c.desglose);
            o.Btn_Imprimir->click();
        });
        // A new collector for each pass, so the count of one below refers to this printing alone.
        masterstest::Previews vistas;
        if (c.porTecla) key(form, Qt::Key_F10);
        else if (c.proforma) QTest::mouseClick(hijo<QPushButton>(form, "bsSkinButton1"), Qt::LeftButton);
        else key(form, Qt::Key_F11);
        ASSERT_EQ(vistas.shown.size(), 1);
        const QString texto = vistas.shown.front();
        for (const char* parte : c.hay)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();
        for (const char* parte : c.falta)
            EXPECT_FALSE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();
        // The form keeps the option last chosen. The final case goes from 1 back to 0, so a value
        // that merely stuck would show.
        EXPECT_EQ(form.OpcionImpresion, c.opcion);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
    form.close();
}

// Client 0 has no record, so a name taken from wherever the clients table happens to stand would
// be another client's. The page is searched for exactly that name.
TEST_F(quotes, aClientZeroQuotePrintsNoClientWhateverRecordTheClientsTableStandsOn)
{
    Tf_ppto form;
    showActive(form);
    nuevo(form, QStringLiteral("0"));
    linea(form, QStringLiteral("1"), QStringLiteral("A1"));
    terminar(form);
    // Moved after the quote is finished and just before printing, so the table stands on client 6
    // and not where typing the quote left it.
    ASSERT_TRUE(dm->TB_CLIENTES.Locate("CODIGO", {platform::Variant(6LL)}, {}));
    masterstest::whenShown<datamodel::forms::TO_IMPRE>([](datamodel::forms::TO_IMPRE& o) { o.Btn_Imprimir->click(); });
    masterstest::Previews vistas;
    key(form, Qt::Key_F11);
    ASSERT_EQ(vistas.shown.size(), 1);
    EXPECT_FALSE(vistas.shown.front().contains(QStringLiteral("EXENTA SL")));
    EXPECT_TRUE(vistas.shown.front().contains(QStringLiteral("121,00")));  // tariff 0
    form.close();
}

// Article A1 appears on two lines, so the test also shows that each line is carried over
// separately and that both quantities leave the stock.
TEST_F(quotes, f6MakesADeliveryNoteNumberedFromOneTotalledFromItsLinesAndTakesTheStock)
{
    Tf_ppto form;
    showActive(form);
    nuevo(form, QStringLiteral("5"));
    linea(form, QStringLiteral("2"), QStringLiteral("A1"));
    linea(form, QStringLiteral("3"), QStringLiteral("A2"));
    linea(form, QStringLiteral("1"), QStringLiteral("A1"));
    terminar(form, QStringLiteral("10"));
    // Tariff 2 changes after the quote: the note's lines take today's prices.
    dm->TB_ARTICULOS.FindExact("1");
    dm->TB_ARTICULOS.Edit();
    dm->TB_ARTICULOS.FieldByName("PVP2_EU").SetAsFloat(100);
    dm->TB_ARTICULOS.Post();
    // Kept for comparison: the note's lines are numbered from 1 during the conversion, and the
    // quote's own next line number must come out of it unchanged.
    const std::int32_t siguiente = dm->SiguienteLinea;

    QTest::mouseClick(hijo<QPushButton>(form, "btn_factura"), Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("¿Desea pasar a albaran el Presupuesto nº 101?"),
                                          QStringLiteral("Hemos generado el Albaran nº 501")}));
    EXPECT_FALSE(dm->TB_CDTO_CAB.Active());
    EXPECT_FALSE(dm->TB_CDTO_DET.Active());
    EXPECT_EQ(dm->SiguienteLinea, siguiente);
    const auto notas = masterstest::records(year("datos_dc.dbf"));
    const auto lineasNota = masterstest::records(year("datos_dl.dbf"));
    ASSERT_EQ(notas.size(), 1u);
    ASSERT_EQ(lineasNota.size(), 3u);
    const std::vector<std::string> f = {"N_ALBARAN", "N_LINEA", "REFERENCIA", "CANTIDAD", "PVP", "DTO", "IMPORTE"};
    EXPECT_EQ(campos(lineasNota[0], f),
              "N_ALBARAN=501|N_LINEA=1|REFERENCIA=A1|CANTIDAD=2.00|PVP=100.000|DTO=0|IMPORTE=200.00");
    EXPECT_EQ(campos(lineasNota[1], f), "N_ALBARAN=501|N_LINEA=2|REFERENCIA=A2|CANTIDAD=3.00|PVP=9.900|DTO=0|IMPORTE=29.70");
    EXPECT_EQ(campos(lineasNota[2], f),
              "N_ALBARAN=501|N_LINEA=3|REFERENCIA=A1|CANTIDAD=1.00|PVP=100.000|DTO=0|IMPORTE=100.00");
    // The header is worth its lines less the quote's discount: 300,00 at 21 % and 29,70 at
    // 10 %, 10 % off each.
    EXPECT_EQ(
        campos(notas[0], {"N_ALBARAN", "CLIENTE", "NOMBRE", "FECHA", "DTO", "TOTAL_EU", "NETO1_EU", "IVA2_EU"}),
        "N_ALBARAN=501|CLIENTE=5|NOMBRE=JUAN PEREZ|FECHA=20240315|DTO=10|TOTAL_EU=296.73|NETO1_EU=223.14|IVA2_EU=2.43");
    const auto articulos = table("datos_a.dbf");
    // Each article began with 10: A1 loses 2 and 1 over its two lines, A2 loses 3 on one.
    EXPECT_EQ(articulos[0].at("EXISTENCIA"), "7.00");
    EXPECT_EQ(articulos[1].at("EXISTENCIA"), "7.00");

    // Again, said Yes to: the next number. A No converts nothing.
    boxes.answers.push_back(Qt::Key_Y);
    QTest::mouseClick(hijo<QPushButton>(form, "btn_factura"), Qt::LeftButton);
    EXPECT_EQ(boxes.texts().back(), "Hemos generado el Albaran nº 502");
    boxes.answers.push_back(Qt::Key_Escape);
    QTest::mouseClick(hijo<QPushButton>(form, "btn_factura"), Qt::LeftButton);
    EXPECT_EQ(masterstest::records(year("datos_dc.dbf")).size(), 2u);
    EXPECT_EQ(counter("N_CREDITO"), "502");
    EXPECT_TRUE(errors.empty()) << errors.front();
    form.close();
}

// The first line is good and the second is not, so a conversion that worked line by line without
// looking ahead would leave traces of the first. No note, no note line, no number used and A1's
// stock still at 10 show that it is all or nothing.
TEST_F(quotes, aQuoteWithAMissingArticleConvertsNothingAndSaysSo)
{
    Tf_ppto form;
    showActive(form);
    nuevo(form, QStringLiteral("5"));
    linea(form, QStringLiteral("1"), QStringLiteral("A1"));
    linea(form, QStringLiteral("1"), QStringLiteral("A2"));
    terminar(form);
    // Removed after the quote is stored, so the quote's line still names A2 while code 2 is gone
    // from the articles.
    ASSERT_TRUE(dm->TB_ARTICULOS.FindExact("2"));
    dm->TB_ARTICULOS.Delete();
    QTest::mouseClick(hijo<QPushButton>(form, "btn_factura"), Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1].text, shown("No se puede pasar a albaran el Presupuesto nº 101 :\rLa línea 2 (A2) no existe en "
                                        "la tabla de Articulos.\rNo se ha generado ningun Albaran."));
    EXPECT_TRUE(masterstest::records(year("datos_dc.dbf")).empty());
    EXPECT_TRUE(masterstest::records(year("datos_dl.dbf")).empty());
    EXPECT_EQ(counter("N_CREDITO"), "500");
    EXPECT_EQ(table("datos_a.dbf")[0].at("EXISTENCIA"), "10.00");
    EXPECT_FALSE(dm->TB_CDTO_CAB.Active());
    form.close();
}

// Whether tax applies must come from the quote's client and not from the record the clients table
// stands on. Client 6 is exempt; if its mark were used, the 21,00 of tax on the 100,00 net would
// be missing.
TEST_F(quotes, aClientZeroQuoteConvertedWhileTheClientsStandOnAnExemptClientIsNotExempt)
{
    Tf_ppto form;
    showActive(form);
    nuevo(form, QStringLiteral("0"));
    linea(form, QStringLiteral("1"), QStringLiteral("A1"));
    terminar(form);
    ASSERT_TRUE(dm->TB_CLIENTES.Locate("CODIGO", {platform::Variant(6LL)}, {}));
    QTest::mouseClick(hijo<QPushButton>(form, "btn_factura"), Qt::LeftButton);
    EXPECT_EQ(boxes.texts().back(), "Hemos generado el Albaran nº 501");
    const auto l = masterstest::records(year("datos_dl.dbf"));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(campos(l[0], {"PVP", "PVPN", "IMPORTE"}), "PVP=121.000|PVPN=100.000|IMPORTE=121.00");
    EXPECT_EQ(campos(masterstest::records(year("datos_dc.dbf"))[0], {"CLIENTE", "IVA1", "IVA1_EU", "TOTAL_EU"}),
              "CLIENTE=0|IVA1=21.00|IVA1_EU=21.00|TOTAL_EU=121.00");
    form.close();
}

TEST_F(quotes, f12KicksTheDrawerOnItsPortOrPrintsTheDotPageOnUsb)
{
    shell::TPreferencias prefs(dir.path() + "/", "Vendaro.INI");
    prefs.CodigoCajon = "1";
    // A global pointer to a local object, so it is set back to null at the end of the test, before
    // prefs is destroyed.
    shell::Preferencias = &prefs;
    // A pseudo-terminal stands in for the serial port: COM3 is mapped to its device, and the bytes
    // the form sends are read from the other end.
    testsupport::PtyPair ticket(dir.path());
    menu->DispositivosPuerto = {{"COM3", ticket.device()}};
    Tf_ppto form;
    showActive(form);
    // The trailing blank is deliberate, as are those around USB below: the port name has to be
    // recognised with blanks about it.
    menu->PtoTicket = "COM3 ";
    key(form, Qt::Key_F12);
    // The length is given because the sequence contains a zero byte, at which a string built from
    // the bare literal would end. The expected bytes are the five of the sequence plus the line
    // end.
    EXPECT_EQ(ticket.take(), std::string("\x1b\x70\x00\x19\xfa\r\n", 7));
    menu->PtoTicket = " USB ";
    const QString pdf = QString::fromStdString(dir.file("apertura.pdf"));
    int paginas = 0;
    // Takes the place of the real printer: it counts the pages and prints them to a PDF file. It
    // holds references to local variables, so it is taken out again right after the key.
    shell::SetImpresionCajon([&](report::Report& r, QString* error) {
        const report::PreparedReport out = r.prepare();
        paginas = out.pageCount();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return out.print(printer, error);
    });
    key(form, Qt::Key_F12);
    shell::SetImpresionCajon({});
    EXPECT_EQ(paginas, 1);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // With USB chosen nothing may go to the serial port, and the earlier bytes were already taken.
    EXPECT_EQ(ticket.take(), "");
    form.close();
    shell::Preferencias = nullptr;
}

// Opens the form the way the main window does, through the registry, and not by building it
// directly. The registry is emptied first, so the entry found under 4, 4 is the one RegisterForms
// has just added, and emptied again at the end.
TEST_F(quotes, theFormOpensFromMovimientosFourAndRefusesToCloseMidQuote)
{
    shell::ClearForms();
    documents::RegisterForms();
    ASSERT_NE(shell::FormFor(4, 4), nullptr);
    // Arranged before the form is run, because the call below returns only once the form is
    // closed; all the typing happens inside it.
    masterstest::whenShown<Tf_ppto>([this](Tf_ppto& f) {
        EXPECT_TRUE(f.TablasAbiertas());
        key(f, Qt::Key_F2);
        f.close();  // refused while the header is typed
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(boxes.texts(),
                  QStringList{shown("No se puede cerrar la ventana : \rSe está insertando/editando un Presupuesto.\rPara "
                                    "fnalizar el Presupuesto pulse la tecla ESCAPE en cantidad.")});
        key(f, Qt::Key_Return);  // client 0
        // From the quantity, Esc leads to the quote's discount and Enter there finishes the quote.
        // Only then does the last Esc leave the form, which until now refused to close.
        key(f, Qt::Key_Escape);
        key(f, Qt::Key_Return);
        key(f, Qt::Key_Escape);
    });
    (*shell::FormFor(4, 4))();
    // Leaving the form has to close the tables it opened; TablasAbiertas was true while it was
    // showing.
    EXPECT_FALSE(dm->TB_PRE_CAB.Active());
    EXPECT_FALSE(dm->TB_PRE_DET.Active());
    EXPECT_FALSE(dm->TB_CLIENTES.Active());
    EXPECT_EQ(cabeceras().size(), 1u);
    shell::ClearForms();
}

TEST_F(quotes, theClientSearchOfAnEmptyClientsTableSaysSoByKeyAndDoubleClick)
{
    engine::TDvDbf& c = dm->TB_CLIENTES;
    // Deleted records must be hidden for the loop below to end: a deleted record that still
    // counted would keep the table from ever being empty.
    c.SetHideDeletedRecs(true);
    c.Open();
    while (!c.IsEmpty()) c.Delete();
    c.Close();
    Tf_ppto form;
    showActive(form);
    key(form, Qt::Key_F2);
    ASSERT_EQ(focusName(form), "CLIENTE");
    // In the client box F10 is the client search, whereas with no quote being typed it prints the
    // pro-forma. The double click must give the same notice.
    key(form, Qt::Key_F10);
    QTest::mouseDClick(hijo<QLineEdit>(form, "CLIENTE"), Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList({shown("Tabla de Clientes Vacia : \rNo hay registros que buscar."),
                                          shown("Tabla de Clientes Vacia : \rNo hay registros que buscar.")}));
    EXPECT_EQ(focusName(form), "CLIENTE");
    // Client 0 needs no record, so a quote can still be made and finished with the clients table
    // empty.
    key(form, Qt::Key_Return);
    terminar(form);
    form.close();
}

// The print box left with Esc or its close button: no preview, nothing printed.
class keys : public quotes {};

// Tries both ways out with a quote that has a line and would therefore print, so an empty preview
// list can only come from leaving the box.
TEST_F(keys, leavingThePrintBoxOfAQuotePrintsNothing)
{
    Tf_ppto form;
    showActive(form);
    nuevo(form, QStringLiteral("5"));
    linea(form, QStringLiteral("1"), QStringLiteral("A1"));
    terminar(form);
    const std::function<void(datamodel::forms::TO_IMPRE&)> salidas[] = {
        [](datamodel::forms::TO_IMPRE& o) { QTest::keyClick(&o, Qt::Key_Escape); },
        [](datamodel::forms::TO_IMPRE& o) { o.close(); },  // Alt+F4 and the title bar's close button
    };
    for (const auto& salir : salidas) {
        // The way out is set up again on each pass, before F11 opens the box it is meant for.
        masterstest::whenShown(salir);
        masterstest::Previews vistas;
        key(form, Qt::Key_F11);
        EXPECT_TRUE(vistas.shown.isEmpty());
    }
    form.close();
}
