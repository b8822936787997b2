// The article form typed by keys: each price and its twin as datos_a.dbf holds them after
// F5, in both price modes, with and without the equivalence surcharge, through the margin
// box and the tax-type box; what accepting a record completes.
#include <QLabel>

#include "datamodel/cdbedit.h"
#include "datamodel/cedit.h"
#include "masters/ffarticulos.h"
#include "tests/masters/articulosfixture.h"

using masters::forms::TF_Articulos;
using masterstest::articles;
using masterstest::shown;

namespace {
// One row of the price table. The typed boxes are a list and not a map because their order changes
// the result: a tax type typed after the cost recomputes it.
struct Caso {
    const char* name;
    const char* modo;                                        // ModoPrecios
    const char* recargo;                                     // AplicaRecargo
    std::vector<std::pair<const char*, const char*>> typed;  // box, text (in this order)
    std::map<std::string, std::string> expected;             // field of datos_a.dbf
};

const std::vector<Caso>& casos()
{
    // Built once and shared. The tax types used are 1 = 21 %, 2 = 10 %, 3 = 4 % and 4 = exempt,
    // with 1 as the default. The surcharge adds 5.2 points to type 1, so a cost of 100 gives
    // 126.2. A margin of 50 works on the cost with tax, 121 * 1.5 = 181.5, and 181.5 / 1.21 = 150
    // net. The same box PVP1 takes a gross price in mode C and a net one in mode S.
    static const std::vector<Caso> all = {
        {"grossTariffGivesItsNet", "C", "N", {{"PVP1", "12.1"}}, {{"PVP1_EU", "12.100"}, {"PVPN1_EU", "10.000"}}},
        {"netTariffGivesItsGross", "S", "N", {{"PVP1", "10"}}, {{"PVPN1_EU", "10.000"}, {"PVP1_EU", "12.100"}}},
        {"fifthTariffTaxTwo", "C", "N", {{"IVA", "2"}, {"PVP5", "5,5"}}, {{"PVP5_EU", "5.500"}, {"PVPN5_EU", "5.000"}}},
        {"tariffZeroGross", "C", "N", {{"PVP0", "121"}}, {{"PVP0_EU", "121.000"}, {"PVP_EU", "100.000"}}},
        {"tariffZeroNet", "S", "N", {{"PVP", "100"}}, {{"PVP0_EU", "121.000"}, {"PVP_EU", "100.000"}}},
        {"costWithSurcharge", "C", "S", {{"COSTO", "100"}}, {{"COSTO_EU", "100.000"}, {"COSTOI_EU", "126.200"}}},
        {"costWithoutSurcharge", "S", "N", {{"COSTO", "100"}}, {{"COSTO_EU", "100.000"}, {"COSTOI_EU", "121.000"}}},
        {"taxBoxDropsTheSurcharge",
         "C",
         "S",
         {{"COSTO", "100"}, {"IVA", "1"}},
         {{"COSTO_EU", "100.000"}, {"COSTOI_EU", "121.000"}}},
        {"costWithTaxOnlyGivesTheNet", "C", "N", {{"COSTOI", "121"}}, {{"COSTO_EU", "100.000"}, {"COSTOI_EU", "121.000"}}},
        {"costWithTaxAndSurchargeGivesTheNet",
         "C",
         "S",
         {{"COSTOI", "126.2"}},
         {{"COSTO_EU", "100.000"}, {"COSTOI_EU", "126.200"}}},
        {"marginMakesThePrice",
         "C",
         "N",
         {{"COSTO", "100"}, {"Edit1", "50"}},
         {{"COSTOI_EU", "121.000"}, {"PVP0_EU", "181.500"}, {"PVP_EU", "150.000"}}},
        {"marginUsesTheTaxAlone",
         "C",
         "S",
         {{"COSTO", "100"}, {"Edit1", "50"}},
         {{"COSTOI_EU", "121.000"}, {"PVP0_EU", "181.500"}}},
        {"supplierCostGross", "C", "N", {{"CT3", "12.1"}}, {{"CT_3I", "12.100"}, {"CT_3", "10.000"}}},
        {"supplierCostNet", "S", "N", {{"CT1", "10"}}, {{"CT_1", "10.000"}, {"CT_1I", "12.100"}}},
        {"offerNetGivesGross", "C", "N", {{"OF_PVP", "10"}}, {{"OF_PVP", "10.000"}, {"OF_PVPI", "12.100"}}},
        {"offerGrossGivesNet", "S", "N", {{"OF_PVPI", "12.1"}}, {{"OF_PVP", "10.000"}, {"OF_PVPI", "12.100"}}},
        {"roundsHalfToEvenAtTheFourthDecimal",
         "C",
         "N",
         {{"IVA", "3"}, {"PVP0", "1"}},
         {{"PVP0_EU", "1.000"}, {"PVP_EU", "0.962"}}},
        {"exemptTaxTypeLeavesPricesEqual",
         "C",
         "N",
         {{"IVA", "4"}, {"PVP2", "7"}},
         {{"PVP2_EU", "7.000"}, {"PVPN2_EU", "7.000"}}},
    };
    return all;
}
}  // namespace

// Each case adds one article to the same file with a new form, and checks only the fields it
// names. The case's name is typed as the description, so the row read back can be matched to its
// case.
TEST_F(articles, everyPriceKeepsItsTwin)
{
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.name);
        // Both settings come before the form, whose boxes are bound to gross or net fields when it
        // is made.
        menu->ModoPrecios = c.modo;
        menu->AplicaRecargo = c.recargo;
        {
            // The inner block ends the form, and with it its hold on the tables, before the file
            // is read.
            TF_Articulos form;
            showActive(form);
            key(form, Qt::Key_F2);
            ASSERT_TRUE(form.Editando());
            typeIn(form, form.DESCRIPCIO, QString::fromLatin1(c.name));
            for (const auto& [box, text] : c.typed) {
                // Boxes are looked up by object name, so the table can name them as text; a
                // misspelt name stops the test here.
                auto* w = form.findChild<QLineEdit*>(QString::fromLatin1(box));
                ASSERT_NE(w, nullptr) << box;
                typeIn(form, w, QString::fromLatin1(text));
            }
            // The last box typed still has the focus, so accepting must also work out that box's
            // twin before it writes the record.
            key(form, Qt::Key_F5);
            EXPECT_FALSE(form.Editando());
            form.close();
        }
        const auto rows = articles_();
        ASSERT_FALSE(rows.empty());
        // Articles from earlier cases remain in the file; the one just added is last.
        const auto& row = rows.back();
        EXPECT_EQ(row.at("DESCRIPCIO"), QString::fromLatin1(c.name).toUpper().toStdString());
        for (const auto& [field, value] : c.expected) EXPECT_EQ(row.at(field), value) << field;
    }
    // Checked once for the whole run: no case may raise a message. The text after << is evaluated
    // only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The form is never shown: the bindings are complete once it has been constructed. The arrays
// count from 0, so PVPN[2] is tariff 3 and CT[1] is supplier cost 2. The boxes of tariff zero keep
// their fields in both modes.
TEST_F(articles, tariffBoxesAreBoundByThePriceMode)
{
    for (const char* modo : {"C", "S"}) {
        menu->ModoPrecios = modo;
        TF_Articulos form;
        const bool gross = std::string(modo) == "C";
        EXPECT_EQ(form.windowTitle(), gross ? "Mantenimiento del Fichero de Artículos (Importes Imp. Incluidos)"
                                            : "Mantenimiento del Fichero de Artículos (Importes Netos)");
        EXPECT_EQ(form.PVPN[2]->DataField(), gross ? "PVP3_EU" : "PVPN3_EU");
        EXPECT_EQ(form.CT[1]->DataField(), gross ? "CT_2I" : "CT_2");
        EXPECT_EQ(form.PVP0->DataField(), "PVP0_EU");
        EXPECT_EQ(form.PVP->DataField(), "PVP_EU");
    }
}

// The stored pair 121 and 99 does not agree on purpose: computing it again would give 100, so 99
// at the end shows that passing through the box left it alone. The cost pair has a zero twin,
// which is filled in even though nothing was typed.
TEST_F(articles, leavingAnUnchangedPriceKeepsItsTwin)
{
    articulos({{{"CODIGO", 1},
                {"REFERENCIA", "R1"},
                {"DESCRIPCIO", "UNO"},
                {"IVA", 1},
                {"PVP0_EU", 121.0},
                {"PVP_EU", 99.0},
                {"COSTO_EU", 100.0},
                {"COSTOI_EU", 0.0}}});
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_F4);
    ASSERT_TRUE(form.Editando());
    // Each click enters one box and leaves the one before, and the twin is worked out on leaving.
    // The last click, on TIPO, is there to leave COSTO.
    QTest::mouseClick(form.PVP0, Qt::LeftButton);   // entered and left as it was
    QTest::mouseClick(form.COSTO, Qt::LeftButton);  // its twin is 0: computed all the same
    QTest::mouseClick(form.TIPO, Qt::LeftButton);
    EXPECT_EQ(dm->TB_ARTICULOS.FieldByName("PVP_EU").AsFloat(), 99.0);
    EXPECT_EQ(dm->TB_ARTICULOS.FieldByName("COSTOI_EU").AsFloat(), 121.0);
    key(form, Qt::Key_F6);
}

TEST_F(articles, taxTypeOutsideOneToFourIsResetWithItsMessage)
{
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_F2);
    typeIn(form, form.IVA, "3");
    // The label follows the text while the box still has the focus. For 7 it goes empty, and the
    // message waits until the box is left.
    EXPECT_EQ(form.lb_iva->text(), "4 %");
    typeIn(form, form.IVA, "2");
    EXPECT_EQ(form.lb_iva->text(), "10 %");
    typeIn(form, form.IVA, "7");
    EXPECT_EQ(form.lb_iva->text(), "");
    QTest::mouseClick(form.TIPO, Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("Valor Incorrecto:\rDebe seleccionar (1-4) para el tipo de iva."));
    reactivate(form);
    // The value is already back to 1 and the cursor is in the box again, so F5 can accept the
    // article without further typing.
    EXPECT_EQ(focusName(form), "IVA");
    EXPECT_EQ(form.IVA->text(), "1");
    key(form, Qt::Key_F5);
    EXPECT_EQ(articles_().at(0).at("IVA"), "1");
}

// Accepts two articles with one form: the first leaves most boxes alone to see what is filled in,
// the second types them to see what is kept or cleaned.
TEST_F(articles, acceptingCompletesTheRecord)
{
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_F2);
    EXPECT_EQ(form.StatusDerecha->text(), " Añadiendo un registro");
    EXPECT_EQ(focusName(form), "REFERENCIA");
    // The code is given when the new record starts, before anything is typed.
    EXPECT_EQ(form.CODIGO->text(), "101");
    EXPECT_TRUE(form.LB_F9->isVisible());
    typeIn(form, form.DESCRIPCIO, "agua mineral");
    // Neither S nor N, so it ends as S; the second article's small n is a valid answer and only
    // becomes a capital.
    typeIn(form, form.ACT_STOCK, "x");
    typeIn(form, form.PVP0, "1.21");
    key(form, Qt::Key_F5);
    EXPECT_EQ(form.StatusDerecha->text(), " Consultando un registro");
    EXPECT_EQ(focusName(form), "BTN_F2");

    // Equal references: the secondary one is emptied.
    key(form, Qt::Key_F2);
    // With weights 1 and 3 in turn, the first twelve digits add up to 105, so the check digit is
    // 5, as typed.
    typeIn(form, form.REFERENCIA, "8412345678905");  // its own check digit: kept as typed
    typeIn(form, form.REF_SECUN, "8412345678905");
    typeIn(form, form.DESCRIPCIO, "Sal");
    typeIn(form, form.ACT_STOCK, "n");
    key(form, Qt::Key_F5);

    const auto rows = articles_();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("CODIGO"), "101");
    EXPECT_EQ(rows[0].at("REFERENCIA"), "101");  // no reference: the code
    EXPECT_EQ(rows[0].at("DESCRIPCIO"), "AGUA MINERAL");
    EXPECT_EQ(rows[0].at("ACT_STOCK"), "S");
    EXPECT_EQ(rows[0].at("MEDIDA"), "0");
    // With no type chosen, the tax is type 1, which is why 1.21 gives a net price of 1.000.
    EXPECT_EQ(rows[0].at("IVA"), "1");
    EXPECT_EQ(rows[0].at("PVP_EU"), "1.000");
    EXPECT_EQ(rows[1].at("REFERENCIA"), "8412345678905");
    EXPECT_EQ(rows[1].at("REF_SECUN"), "");
    EXPECT_EQ(rows[1].at("ACT_STOCK"), "N");
    // The counter holds the last code given, not the next one free.
    EXPECT_EQ(counter("N_ARTICULO"), "102");
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
}

// The dates are compared when the final date is left, not when the record is accepted, so the form
// is still editing when the message appears.
TEST_F(articles, offerDatesInTheWrongOrderAreCleared)
{
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_F2);
    typeIn(form, form.OF_INICIO, "20/05/2026");
    typeIn(form, form.OF_FINAL, "10/05/2026");
    QTest::mouseClick(form.TIPO, Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("Error de fechas:\rLa Fecha inicial no puede se mayor que la final."));
    reactivate(form);
    EXPECT_EQ(focusName(form), "OF_INICIO");
    // Both dates are emptied, not just the one left last, and the cursor returns to the first so
    // that the pair can be typed again.
    EXPECT_TRUE(dm->TB_ARTICULOS.FieldByName("OF_INICIO").IsNull());
    EXPECT_TRUE(dm->TB_ARTICULOS.FieldByName("OF_FINAL").IsNull());
    key(form, Qt::Key_F6);
}

// Supplier slots and costs go in pairs: PROVEEDOR with CT_1 and CT_1I, PROVEEDOR1 with CT_2 and
// CT_2I. A cost belongs to the supplier it was agreed with, so a new supplier in the first slot
// sets that pair to zero and leaves the second at 3.
TEST_F(articles, anotherFirstSupplierClearsItsCost)
{
    articulos({{{"CODIGO", 1},
                {"REFERENCIA", "R1"},
                {"PROVEEDOR", 5},
                {"CT_1", 10.0},
                {"CT_1I", 12.1},
                {"PROVEEDOR1", 6},
                {"CT_2", 3.0},
                {"CT_2I", 3.63}}});
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_F4);
    typeIn(form, form.PROV[0], "7");
    // The supplier box has to be left before F5, as a user would, for the change to be noticed on
    // leaving.
    QTest::mouseClick(form.TIPO, Qt::LeftButton);
    key(form, Qt::Key_F5);
    const auto row = articles_().at(0);
    EXPECT_EQ(row.at("PROVEEDOR"), "7");
    EXPECT_EQ(row.at("CT_1"), "0.000");
    EXPECT_EQ(row.at("CT_1I"), "0.000");
    EXPECT_EQ(row.at("CT_2"), "3.000");
}

TEST_F(articles, restrictedLevelTwoNeitherSeesNorUsesF3AndF4)
{
    articulos({{{"CODIGO", 1}, {"REFERENCIA", "R1"}, {"DESCRIPCIO", "UNO"}}});
    // Both values are set before the form is made, and both are needed for the case tested:
    // restricted use and level 2.
    menu->Restringido = true;
    menu->NivelSeguridad = 2;
    TF_Articulos form;
    showActive(form);
    EXPECT_FALSE(form.BTN_F3->isVisible());
    EXPECT_FALSE(form.BTN_F4->isVisible());
    // The keys are pressed as well, since a hidden button does not by itself disable its shortcut.
    // For F3 not even the question appears, and the article is still in the file.
    key(form, Qt::Key_F4);
    EXPECT_FALSE(form.Editando());
    key(form, Qt::Key_F3);
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(articles_().size(), 1u);
}

TEST_F(articles, emptyFileMessages)
{
    TF_Articulos form;
    showActive(form);
    EXPECT_EQ(form.StatusDerecha->text(), " Fichero en Modo Consulta");
    // The messages below come in the order of these keys: search, delete, modify, print. None of
    // the four may open a window or start editing when there is no article.
    for (Qt::Key k : {Qt::Key_F10, Qt::Key_F3, Qt::Key_F4, Qt::Key_F12}) key(form, k);
    EXPECT_EQ(boxes.texts(), QStringList({shown("Tabla de Artículos Vacia:\rNo hay registros que buscar."),
                                          shown("Tabla de Artículos Vacia:\rNo hay registros que borrar."),
                                          shown("Tabla de Artículos vacia : :\rNo hay ningun registro que modificar."),
                                          shown("Tabla de Artículos Vacia:\rNo hay registros que Imprimir.")}));
}

// The fixture answers Yes to the question, so the deletion goes through. The question names the
// current article, PAN, and the one left in the file shows that no other was taken.
TEST_F(articles, deleteAsksWithTheDescription)
{
    articulos({{{"CODIGO", 1}, {"REFERENCIA", "R1"}, {"DESCRIPCIO", "PAN"}},
               {{"CODIGO", 2}, {"REFERENCIA", "R2"}, {"DESCRIPCIO", "LECHE"}}});
    TF_Articulos form;
    showActive(form);
    EXPECT_EQ(form.StatusIzquierda->text(), " Registro :1  de 2");
    key(form, Qt::Key_F3);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("Esta seguro de Borrar el Articulo : PAN\rAviso de Borrado"));
    const auto rows = articles_();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("DESCRIPCIO"), "LECHE");
}

TEST_F(articles, articleHeldByAnotherDesktopIsNeitherChangedNorDeletedAndSaysSo)
{
    articulos({{{"CODIGO", 7}, {"REFERENCIA", "R7"}, {"DESCRIPCIO", "ACEITE"}, {"IVA", 1}}});
    // Both files are read byte by byte before the lock, because an article's references are kept
    // in a second file and a refused deletion must not have touched either.
    const auto articlesBefore = dir.read("Datos/datos_a.dbf");
    const auto referencesBefore = dir.read("Datos/datos_r.dbf");
    // A separate process on the same data folder and year, since a record lock is tested between
    // programs. It must say it is ready before it is given orders.
    testsupport::ProgramSession other({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    ASSERT_EQ(other.ask("lock TB_ARTICULOS 7"), "locked");

    TF_Articulos form;
    showActive(form);
    const QString locked = shown("Registro Bloqueado :\rEste Registro esta siendo editado por otro usuario.");
    key(form, Qt::Key_F4);
    EXPECT_FALSE(form.Editando());
    key(form, Qt::Key_F3);  // Yes to the question, then refused, and told so
    EXPECT_EQ(boxes.texts(),
              QStringList({locked, shown("Esta seguro de Borrar el Articulo : ACEITE\rAviso de Borrado"), locked}));
    EXPECT_EQ(dir.read("Datos/datos_a.dbf"), articlesBefore);
    EXPECT_EQ(dir.read("Datos/datos_r.dbf"), referencesBefore);

    // Let go, the article changes here, and the other desktop is refused meanwhile.
    ASSERT_EQ(other.ask("unlock"), "unlocked");
    key(form, Qt::Key_F4);
    ASSERT_TRUE(form.Editando());
    // The lock is taken when editing begins, not when the record is written, so the other program
    // is kept out while the price is still being typed.
    EXPECT_EQ(other.ask("lock TB_ARTICULOS 7"), "refused");
    typeIn(form, form.PVP0, "2.42");
    key(form, Qt::Key_F5);
    EXPECT_FALSE(form.Editando());
    EXPECT_EQ(table("datos_a.dbf").at(0).at("PVP_EU"), "2.000");
    // Accepting lets the record go: the other program can lock it although this form is still
    // open.
    EXPECT_EQ(other.ask("lock TB_ARTICULOS 7"), "locked");
}
