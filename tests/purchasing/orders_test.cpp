// The supplier-order form driven by keys: orders typed in both price modes with their
// totals, how a line finds its article, the complete flag, deletion with the lines, a cost
// typed on a free line, the answers to bad input, the printed order and the drawer.
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "datamodel/cdbedit.h"
#include "masters/ffarticulos.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/dbmemo.h"
#include "purchasing/pedido.h"
#include "purchasing/registro.h"
#include "shell/cajon.h"
#include "shell/formregistry.h"
#include "shell/preferencias.h"
#include "tests/purchasing/purchasingfixture.h"
#include "tests/statistics/busquedavisor.h"
#include "tests/support/ptypair.h"

using purchasing::forms::Tf_pedido;
using purchasingtest::shown;

// The test base for orders. Before a test runs, the tables hold supplier 7, payment method 1, four
// articles and an order counter of 40, so the first order a test types is 41. The helpers type
// through the keyboard and then read the stored files, so a check sees what was written and not
// what a box displays.
class orders : public purchasingtest::PurchasingTest {
protected:
    // The two costs are the same price without and with tax, and the setup has to keep them in
    // step with the tax type: 10 and 12.10 for type 1 at 21%, 50 and 55 for type 2 at 10%. The
    // expected totals rest on these pairs.
    struct Articulo {
        std::string referencia;
        int iva;  // tax type
        double costo, costoI;
        std::string descripcion;
    };
    void SetUp() override
    {
        // The base goes first, because the lines after it already use the data module and the
        // menu.
        PurchasingTest::SetUp();
        // The counter holds the last number given, not the next one: from 40 a new order takes 41,
        // and 41 is what the counter holds afterwards.
        control1({{"N_PEDIDO", 40}, {"POBLACION", "VILLAVERDE"}, {"EMPRESA", "TIENDA PEPA"}});
        add(dm->TB_PROVEEDORES, {{{"CODIGO", 7}, {"NOMBRE", "DISTRIBUCIONES SUR"}}});
        add(dm->TB_FPAGOS, {{{"CODIGO", 1}, {"FPAGO", "CONTADO"}}});
        // Codes 1-4, each with its main reference; code 1 also answers to "SEC1".
        articulos({{"A1", 1, 10, 12.10, "TORNILLOS"},
                   {"A2", 1, 20, 24.20, "TUERCAS"},
                   {"B1", 2, 50, 55, "ARANDELAS"},
                   {"*LIBRE", 1, 1, 1.21, "VARIOS"}});
        engine::TDvDbf& a = dm->TB_ARTICULOS;
        engine::TDvDbf& r = dm->TB_REFERENCIA;
        a.Open();
        r.Open();
        // The row appended below is given no article code, so article 1 has to be the current one.
        // A line typed with SEC1 is later expected to carry CODIGO=1.
        a.FindExact("1");
        r.Append();
        r.FieldByName("REFERENCIA").SetAsString("SEC1");
        r.Post();
        r.Close();
        a.Close();
    }
    // Changes fields in the control record of the working year, which must already exist. The
    // table is opened and closed here, so it can be called before a form is built.
    void control1(const Values& values)
    {
        engine::TDvDbf& c = dm->TB_CONTROL;
        c.Open();
        // ASSERT macros return from the function they stand in, which is why these helpers are
        // void. A failure here ends the helper, while the test that called it goes on.
        ASSERT_TRUE(c.FindExact(std::to_string(menu->AnoTrabajo)));
        c.Edit();
        for (const auto& [name, value] : values) c.FieldByName(name).SetValue(value);
        c.Post();
        c.Close();
    }
    // Adds articles with one reference row for each. Codes are not set, so a test that names an
    // article by code depends on the order of the list.
    void articulos(const std::vector<Articulo>& lista)
    {
        engine::TDvDbf& a = dm->TB_ARTICULOS;
        engine::TDvDbf& r = dm->TB_REFERENCIA;
        a.Open();
        r.Open();
        for (const Articulo& x : lista) {
            a.Append();
            a.FieldByName("REFERENCIA").SetAsString(x.referencia);
            a.FieldByName("DESCRIPCIO").SetAsString(x.descripcion);
            a.FieldByName("IVA").SetAsInteger(x.iva);
            a.FieldByName("FAMILIA").SetAsInteger(3);
            a.FieldByName("COSTO_EU").SetAsFloat(x.costo);
            a.FieldByName("COSTOI_EU").SetAsFloat(x.costoI);
            // The article is posted before its reference is appended, since the reference row
            // carries nothing but its text and has to find its article already current.
            a.Post();
            r.Append();
            r.FieldByName("REFERENCIA").SetAsString(x.referencia);
            r.Post();
        }
        r.Close();
        a.Close();
    }

    // A new order up to its first line: F2, the supplier, the payment method left.
    void nuevo(Tf_pedido& f, const QString& proveedor = QStringLiteral("7"))
    {
        // The focus is checked after every step. A box that fails to move on is then reported
        // here, instead of the next text landing in the wrong field and spoiling a total much
        // later.
        key(f, Qt::Key_F2);
        ASSERT_EQ(focusName(f), "PROVEEDOR");
        type(f, proveedor);
        key(f, Qt::Key_Return);
        ASSERT_EQ(focusName(f), "FPAGO");
        type(f, QStringLiteral("1"));
        key(f, Qt::Key_Return);
        ASSERT_EQ(focusName(f), "CDBEdit1");
    }
    // A line: the quantity (none: left as it is), then the reference and Enter.
    void linea(Tf_pedido& f, const QString& cantidad, const QString& referencia)
    {
        ASSERT_EQ(focusName(f), "CDBEdit1");
        // A new line starts with quantity 0, and leaving it there stores 1. An empty argument is
        // how a test asks for that case.
        if (!cantidad.isEmpty()) type(f, cantidad);
        key(f, Qt::Key_Return);
        ASSERT_EQ(focusName(f), "CDBEdit2");
        type(f, referencia);
        // Where the focus ends is left to the caller, because it depends on the line: the quantity
        // of the next line when it is taken, the description when that is open to typing, or the
        // reference again when no article answers to it.
        key(f, Qt::Key_Return);
    }
    // An order of one line, stored.
    void deUnaLinea(Tf_pedido& f, const QString& cantidad, const QString& referencia)
    {
        nuevo(f);
        linea(f, cantidad, referencia);
        // The focus is on the quantity of a further, still empty line. Esc there ends the order,
        // and that empty line is not stored.
        key(f, Qt::Key_Escape);
    }
    // No order yet: both tables gone with their companions.
    void sinPedidos()
    {
        // Removing a file that does not exist is no error, so this also works before the first
        // order. Call it with no order form open. The order counter lives in the control table and
        // is not reset by it.
        for (const char* t : {"datos_PDC", "datos_PDD"})
            for (const char* ext : {".dbf", ".mdx", ".dbt"}) std::filesystem::remove(year(std::string(t) + ext));
    }
    // Reads the headers from the year's file, one text line per order with its fields as
    // NAME=value joined by bars. An edit that has not been posted does not appear, and an empty
    // table gives an empty string.
    std::string cabeceras(const std::vector<std::string>& fields)
    {
        return purchasingtest::dbfread(year("datos_PDC.dbf"), fields);
    }
    std::string lineas(const std::vector<std::string>& fields)
    {
        return purchasingtest::dbfread(year("datos_PDD.dbf"), fields);
    }
};

TEST_F(orders, ordersTypedByKeysCarryTheirTotalsInEitherPriceMode)
{
    // The first case adds two articles taxed at 21%: 10 + 20 = 30 net, 6.30 tax, 36.30 in all. The
    // second has one at 10%: 50 net, 5 tax, 55 in all, so its figures fall in the second tax pair
    // and the first stays at zero.
    struct Case {
        const char* modo;
        const char* titulo;
        std::vector<std::pair<QString, QString>> lineas;  // quantity, reference
        const char* totales;
        const char* columna;
    } const cases[] = {
        {"C",
         "Gestión de Pedidos a Proveedores (Importes Imp. Incluidos)",
         {{"1", "A1"}, {"1", "A2"}},
         "N_PEDIDO=41|C_PEDIDO=41|PROVEEDOR=7|D_PROVEEDO=DISTRIBUCIONES SUR|FPAGO=1|NETO1_EU=30.0|IVA1_EU=6.3|"
         "NETO2_EU=0.0|IVA2_EU=0.0|IVA1=21.0|IVA2=10.0|TTBASE_EU=30.0|TOTAL_EU=36.3",
         "Costo"},
        {"S",
         "Gestión de Pedidos a Proveedores (Importes Imp. Netos)",
         {{"1", "B1"}},
         "N_PEDIDO=41|C_PEDIDO=41|PROVEEDOR=7|D_PROVEEDO=DISTRIBUCIONES SUR|FPAGO=1|NETO1_EU=0.0|IVA1_EU=0.0|"
         "NETO2_EU=50.0|IVA2_EU=5.0|IVA1=21.0|IVA2=10.0|TTBASE_EU=50.0|TOTAL_EU=55.0",
         "Costo(Neto)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modo);
        sinPedidos();
        // The counter goes back to 40 because removing the tables does not touch it. Without this
        // the second case would get number 42 and not the 41 it expects.
        control1({{"N_PEDIDO", 40}});
        // Set before the form is built, since the title checked just after it is shown already
        // depends on the price mode.
        menu->ModoPrecios = c.modo;
        Tf_pedido form;
        showActive(form);
        EXPECT_EQ(form.windowTitle(), c.titulo);
        EXPECT_EQ(hijo<QLabel>(form, "lb_neto1")->text(), "Neto 21%");
        EXPECT_EQ(hijo<QLabel>(form, "lb_iva2")->text(), "Iva 10%");
        nuevo(form);
        EXPECT_EQ(form.ModoPedido(), "Edicion");
        EXPECT_EQ(hijo<QLabel>(form, "StatusDerecha")->text(), " Añadiendo un Pedido.");
        for (const auto& [cantidad, referencia] : c.lineas) linea(form, cantidad, referencia);
        EXPECT_EQ(focusName(form), "CDBEdit1");
        purchasingtest::Captura(form, QStringLiteral("tf_pedido_") + QString::fromLatin1(c.modo));
        key(form, Qt::Key_Escape);
        EXPECT_EQ(form.ModoPedido(), "Consulta");
        purchasingtest::Captura(form, QStringLiteral("tf_pedido_consulta_") + QString::fromLatin1(c.modo));
        // The text after the check is built only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(cabeceras({"N_PEDIDO", "C_PEDIDO", "PROVEEDOR", "D_PROVEEDO", "FPAGO", "NETO1_EU", "IVA1_EU", "NETO2_EU",
                             "IVA2_EU", "IVA1", "IVA2", "TTBASE_EU", "TOTAL_EU"}),
                  std::string(c.totales) + "\n");
        EXPECT_EQ(counter("N_PEDIDO"), "41");
        EXPECT_EQ(hijo<platform::qt::TDBGrid>(form, "DBGrid1")->Columns()[3].title, c.columna);
        // Closed before the next round, which deletes the files of the tables this form works on.
        form.close();
    }
    // The lines of the last order: numbered from 1, the article's costs and amounts.
    EXPECT_EQ(lineas({"N_PEDIDO", "N_LINEA", "CODIGO", "REFERENCIA", "FAMILIA", "DESCRIPCIO", "CANTIDAD", "T_IVA", "IVA",
                      "COSTON", "COSTO", "IMPORTEN", "IMPORTE"}),
              "N_PEDIDO=41|N_LINEA=1|CODIGO=3|REFERENCIA=B1|FAMILIA=3|DESCRIPCIO=ARANDELAS|CANTIDAD=1.0|T_IVA=2|IVA=10.0|"
              "COSTON=50.0|COSTO=55.0|IMPORTEN=50.0|IMPORTE=55.0\n");
}

// Three ways a line gets its article, with amounts at cost including tax: 3 x 12.10 = 36.30 for
// SEC1, 1 x 24.20 for the quantity left at 0, and 12.10 for the article picked with Ins, 72.60 in
// all.
TEST_F(orders, aSecondaryReferenceStaysAsTypedInsTakesTheMainOneAndNoQuantityIsOne)
{
    Tf_pedido form;
    showActive(form);
    nuevo(form);
    linea(form, QStringLiteral("3"), QStringLiteral("SEC1"));
    linea(form, QString(), QStringLiteral("A2"));  // the quantity left at 0
    // Ins in the reference box: the article form nested; the article left current fills the line.
    key(form, Qt::Key_Return);
    ASSERT_EQ(focusName(form), "CDBEdit2");
    // Has to be set up before Ins is pressed: the article form runs inside that key press, and it
    // is this callback that closes it and lets the key return.
    purchasingtest::whenShown<masters::forms::TF_Articulos>([this](masters::forms::TF_Articulos& f) {
        EXPECT_EQ(menu->ContextoLlamada, 999);
        // Moving the shared article table is the whole choice. The order form takes the record
        // left current, and writes A1 although the same article also answers to SEC1.
        dm->TB_ARTICULOS.FindExact("1");
        f.close();
    });
    key(form, Qt::Key_Insert);
    EXPECT_NE(menu->ContextoLlamada, 999);
    EXPECT_EQ(hijo<QLineEdit>(form, "CDBEdit2")->text(), "A1");
    key(form, Qt::Key_Return);
    key(form, Qt::Key_Escape);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(lineas({"N_LINEA", "CODIGO", "REFERENCIA", "CANTIDAD", "IMPORTE"}),
              "N_LINEA=1|CODIGO=1|REFERENCIA=SEC1|CANTIDAD=3.0|IMPORTE=36.3\n"
              "N_LINEA=2|CODIGO=2|REFERENCIA=A2|CANTIDAD=1.0|IMPORTE=24.2\n"
              "N_LINEA=3|CODIGO=1|REFERENCIA=A1|CANTIDAD=1.0|IMPORTE=12.1\n");
    EXPECT_EQ(cabeceras({"TOTAL_EU"}), "TOTAL_EU=72.6\n");
}

TEST_F(orders, ctrlDelTakesTheShownLineAwayAndTheTotalsFollow)
{
    Tf_pedido form;
    showActive(form);
    nuevo(form);
    linea(form, QStringLiteral("1"), QStringLiteral("A1"));
    linea(form, QStringLiteral("1"), QStringLiteral("A2"));
    // One state picture at a time follows the line: a new line is being typed ...
    auto pictures = [&form] {
        // The names of all visible pictures are joined, so two showing at once, or none, would
        // match neither expected text. Inside this lambda the local hides the shown() helper used
        // further down.
        QString shown;
        for (const char* name : {"img_nuevo", "img_modifica", "img_consulta"})
            if (form.findChild<QLabel*>(QString::fromLatin1(name))->isVisible()) shown += QString::fromLatin1(name);
        return shown;
    };
    EXPECT_EQ(pictures(), "img_nuevo");
    key(form, Qt::Key_Up);  // the line typed is given up; the highest line is shown
    EXPECT_EQ(hijo<QLineEdit>(form, "CDBEdit2")->text(), "A2");
    EXPECT_EQ(pictures(), "img_consulta");  // ... and now a line is browsed
    // Answers are used up one per question, and a question with none waiting is taken as Yes. That
    // is why the second Ctrl+Del below deletes without anything being set for it.
    boxes.answers = {Qt::Key_Escape};       // No: it stays
    key(form, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes.texts(), QStringList{shown("Esta seguro de Borrar el Articulo : \rTUERCAS\rAviso de Borrado")});
    EXPECT_EQ(lineas({"REFERENCIA"}), "REFERENCIA=A1\nREFERENCIA=A2\n");
    key(form, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(focusName(form), "CDBEdit1");
    EXPECT_EQ(lineas({"REFERENCIA"}), "REFERENCIA=A1\n");
    // The form shows the new total as soon as the line goes, with a decimal comma. The header file
    // is checked after Esc, where the same amount is written as 12.1.
    EXPECT_EQ(hijo<QLineEdit>(form, "TOTAL_EU")->text(), "12,10");
    key(form, Qt::Key_Escape);
    EXPECT_EQ(cabeceras({"TOTAL_EU"}), "TOTAL_EU=12.1\n");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Ctrl+Del on the new line being typed: that line is given up, no stored line goes with it
// (the question names the line being typed, not the one shown before it).
TEST_F(orders, ctrlDelOnTheNewLineDeletesNoStoredLine)
{
    Tf_pedido form;
    showActive(form);
    nuevo(form);
    linea(form, QStringLiteral("1"), QStringLiteral("A1"));
    linea(form, QStringLiteral("2"), QStringLiteral("A2"));
    ASSERT_EQ(focusName(form), "CDBEdit1");
    type(form, QStringLiteral("5"));
    key(form, Qt::Key_Delete, Qt::ControlModifier);  // Yes
    // The name in the question is blank because the line being typed has no article yet. TUERCAS
    // here would mean the stored line before it was about to be deleted.
    EXPECT_EQ(boxes.texts(), QStringList{shown("Esta seguro de Borrar el Articulo : \r\rAviso de Borrado")});
    EXPECT_EQ(focusName(form), "CDBEdit1");
    key(form, Qt::Key_Escape);
    EXPECT_EQ(lineas({"REFERENCIA", "CANTIDAD"}), "REFERENCIA=A1|CANTIDAD=1.0\nREFERENCIA=A2|CANTIDAD=2.0\n");
    // Both stored lines still count: 12.10 + 2 x 24.20 = 60.50. The quantity 5 typed on the
    // abandoned line adds nothing.
    EXPECT_EQ(cabeceras({"TOTAL_EU"}), "TOTAL_EU=60.5\n");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(orders, escAfterThePaymentBoxLeavesAnOrderWithoutLinesAndNothingToPrint)
{
    Tf_pedido form;
    showActive(form);
    nuevo(form, QStringLiteral("99"));  // a supplier code that names nobody is taken
    key(form, Qt::Key_Escape);
    EXPECT_EQ(form.ModoPedido(), "Consulta");
    // The header is kept even though it has no lines, with an empty supplier name and zero totals,
    // and it uses up number 41.
    EXPECT_EQ(cabeceras({"N_PEDIDO", "PROVEEDOR", "D_PROVEEDO", "NETO1_EU", "TTBASE_EU", "TOTAL_EU"}),
              "N_PEDIDO=41|PROVEEDOR=99|D_PROVEEDO=|NETO1_EU=0.0|TTBASE_EU=0.0|TOTAL_EU=0.0\n");
    EXPECT_EQ(lineas({"N_PEDIDO"}), "");
    masterstest::Previews previews;
    key(form, Qt::Key_F11);
    // With no lines to print F11 does nothing at all: no preview and no notice either.
    EXPECT_TRUE(previews.shown.isEmpty());
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(orders, theButtonSwitchesCompleteTheKeyDoesNotAndDeletingTakesTheLines)
{
    Tf_pedido form;
    showActive(form);
    nuevo(form);
    linea(form, QStringLiteral("2"), QStringLiteral("A1"));
    key(form, Qt::Key_Escape);
    nuevo(form);
    linea(form, QStringLiteral("1"), QStringLiteral("A2"));
    linea(form, QStringLiteral("4"), QStringLiteral("B1"));
    key(form, Qt::Key_Escape);
    EXPECT_TRUE(hijo<QLabel>(form, "lb_pendiente")->isVisible());
    EXPECT_FALSE(hijo<QLabel>(form, "lb_cobrada")->isVisible());
    // Each step is one click, preceded in the later two by F9. If the key also switched the flag,
    // F9 and the click would cancel out, and the second step would read S again instead of N.
    const std::pair<bool, const char*> pasos[] = {{false, "S"}, {true, "N"}, {true, "S"}};
    for (const auto& [tecla, esperado] : pasos) {
        if (tecla) key(form, Qt::Key_F9);  // the key does nothing
        QTest::mouseClick(hijo<QPushButton>(form, "btn_completo"), Qt::LeftButton);
        // A flag never touched is stored blank, not as N, and the first click turns blank into S.
        // Order 41 is listed too, to show that the click changes the current order and no other.
        EXPECT_EQ(cabeceras({"C_PEDIDO", "COMPLETO"}),
                  "C_PEDIDO=41|COMPLETO=\nC_PEDIDO=42|COMPLETO=" + std::string(esperado) + "\n");
        EXPECT_EQ(hijo<QLabel>(form, "lb_cobrada")->isVisible(), std::string(esperado) == "S");
    }
    QTest::mouseClick(hijo<QPushButton>(form, "btn_completo"), Qt::LeftButton);
    EXPECT_EQ(cabeceras({"COMPLETO"}), "COMPLETO=\nCOMPLETO=N\n");

    boxes.answers = {Qt::Key_Escape};  // No: nothing goes
    key(form, Qt::Key_F3);
    EXPECT_EQ(boxes.texts(), QStringList{shown("Esta seguro de Borrar el Pedido :  42\rAviso de Borrado")});
    EXPECT_EQ(lineas({"N_PEDIDO"}), "N_PEDIDO=41\nN_PEDIDO=42\nN_PEDIDO=42\n");
    // Another desktop holds the order: nothing of it goes.
    {
        // A second process opens the same folder and year and locks order 42. It lives until the
        // end of this block, so the F3 after the block finds the order free.
        testsupport::ProgramSession other({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
        ASSERT_EQ(other.next(), "ready");
        ASSERT_EQ(other.ask("lock TB_PED_CAB 42"), "locked");
        boxes.seen.clear();
        key(form, Qt::Key_F3);
        // The question comes first and is answered Yes; the lock is met after that. Header and
        // lines must both survive, as losing just the lines would leave an empty order.
        EXPECT_EQ(boxes.texts(),
                  QStringList({shown("Esta seguro de Borrar el Pedido :  42\rAviso de Borrado"),
                               shown("No se puede borrar el Pedido :\rEste Pedido esta siendo editado por otro usuario.")}));
        EXPECT_EQ(cabeceras({"C_PEDIDO"}), "C_PEDIDO=41\nC_PEDIDO=42\n");
        EXPECT_EQ(lineas({"N_PEDIDO"}), "N_PEDIDO=41\nN_PEDIDO=42\nN_PEDIDO=42\n");
    }
    key(form, Qt::Key_F3);
    EXPECT_EQ(cabeceras({"C_PEDIDO"}), "C_PEDIDO=41\n");
    EXPECT_EQ(lineas({"N_PEDIDO", "REFERENCIA"}), "N_PEDIDO=41|REFERENCIA=A1\n");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Another desktop holding the order when its notes or its complete flag are stored: the
// change is given up and the order is browsed again, not left half-written in edit (a
// header left in edit would refuse to close the form and take F2 onto it).
TEST_F(orders, notesOrTheFlagRefusedByAnotherDesktopAreGivenUpAndTheOrderBrowsed)
{
    Tf_pedido form;
    showActive(form);
    deUnaLinea(form, QStringLiteral("2"), QStringLiteral("A1"));
    {
        key(form, Qt::Key_F7);
        ASSERT_EQ(focusName(form), "NOTAS");
        type(form, QStringLiteral("Llamar antes"));
        // The lock is taken after the notes are open and typed, so the refusal comes when the
        // second F7 stores them and not when the first one opens the box.
        testsupport::ProgramSession other({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
        ASSERT_EQ(other.next(), "ready");
        ASSERT_EQ(other.ask("lock TB_PED_CAB 41"), "locked");
        key(form, Qt::Key_F7);
        EXPECT_FALSE(form.CabeceraEditando());
        EXPECT_FALSE(hijo<QWidget>(form, "pn_notas")->isVisible());
        EXPECT_FALSE(hijo<QLabel>(form, "im_notas")->isVisible());

        // The other desktop still holds the order, so the flag is refused as well: it stays blank
        // in the file and the pending label stays on screen.
        QTest::mouseClick(hijo<QPushButton>(form, "btn_completo"), Qt::LeftButton);
        EXPECT_FALSE(form.CabeceraEditando());
        EXPECT_EQ(cabeceras({"C_PEDIDO", "COMPLETO"}), "C_PEDIDO=41|COMPLETO=\n");
        EXPECT_TRUE(hijo<QLabel>(form, "lb_pendiente")->isVisible());
    }
    // Let go, both are stored and the form closes.
    QTest::mouseClick(hijo<QPushButton>(form, "btn_completo"), Qt::LeftButton);
    EXPECT_EQ(cabeceras({"C_PEDIDO", "COMPLETO"}), "C_PEDIDO=41|COMPLETO=S\n");
    key(form, Qt::Key_F7);
    type(form, QStringLiteral("Llamar antes"));
    key(form, Qt::Key_F7);
    EXPECT_TRUE(hijo<QLabel>(form, "im_notas")->isVisible());
    // close() answers false while a header is being edited, so this also shows that neither the
    // refusals nor the later changes left the order in edit.
    EXPECT_TRUE(form.close());
}

TEST_F(orders, aFreeLineKeepsItsTypedCostOtherLinesTakeTheArticles)
{
    // The second general option decides which lines accept a typed description and cost. With S
    // the *LIBRE line does and A1 keeps the article's own; with N the ordinary articles A2 and A1
    // do as well.
    struct Case {
        const char* modo;
        char opcion2;
        const char* referencia;  // the line whose cost is typed
        const char* esperado;
    } const cases[] = {
        {"C", 'S', "*LIBRE",
         "REFERENCIA=*LIBRE|DESCRIPCIO=A MEDIDA|COSTO=3.63|COSTON=3.0|IMPORTE=7.26|IMPORTEN=6.0\n"
         "REFERENCIA=A1|DESCRIPCIO=TORNILLOS|COSTO=12.1|COSTON=10.0|IMPORTE=12.1|IMPORTEN=10.0\n"},
        {"S", 'S', "*LIBRE",
         "REFERENCIA=*LIBRE|DESCRIPCIO=A MEDIDA|COSTO=3.63|COSTON=3.0|IMPORTE=7.26|IMPORTEN=6.0\n"
         "REFERENCIA=A1|DESCRIPCIO=TORNILLOS|COSTO=12.1|COSTON=10.0|IMPORTE=12.1|IMPORTEN=10.0\n"},
        {"S", 'N', "A2",
         "REFERENCIA=A2|DESCRIPCIO=A MEDIDA|COSTO=3.63|COSTON=3.0|IMPORTE=7.26|IMPORTEN=6.0\n"
         "REFERENCIA=A1|DESCRIPCIO=A MEDIDA|COSTO=3.63|COSTON=3.0|IMPORTE=3.63|IMPORTEN=3.0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.modo) + c.opcion2);
        sinPedidos();
        menu->ModoPrecios = c.modo;
        std::string opciones = shell::kOpcionesPorDefecto;
        // Starts from the default options and changes just the second character, so the rest of
        // the form behaves as in the other tests.
        opciones[1] = c.opcion2;
        menu->OpcionesGenerales.Asignar(opciones);
        // The cost is typed as the price mode shows it, with tax in C and net in S. At 21%, 3.63
        // and 3.00 are the same price, so the stored pair is equal in both modes, and two units
        // give 7.26 and 6.00.
        const QString coste = std::string(c.modo) == "C" ? QStringLiteral("3.63") : QStringLiteral("3.00");
        Tf_pedido form;
        showActive(form);
        nuevo(form);
        linea(form, QStringLiteral("2"), QString::fromLatin1(c.referencia));
        ASSERT_EQ(focusName(form), "CDBEdit3");  // description and cost open
        // The box already holds the article's text. Selecting it all makes the typing replace it
        // instead of adding to it.
        QTest::keyClick(hijo<QLineEdit>(form, "CDBEdit3"), Qt::Key_A, Qt::ControlModifier);
        type(form, QStringLiteral("A MEDIDA"));
        key(form, Qt::Key_Return);
        ASSERT_EQ(focusName(form), "CDBEdit4");
        QTest::keyClick(hijo<QLineEdit>(form, "CDBEdit4"), Qt::Key_A, Qt::ControlModifier);
        type(form, coste);
        // A typed decimal point becomes a comma in the box. The copy is needed because replace()
        // changes the string it is called on.
        EXPECT_EQ(hijo<QLineEdit>(form, "CDBEdit4")->text(), QString(coste).replace(QLatin1Char('.'), QLatin1Char(',')));
        key(form, Qt::Key_Return);
        ASSERT_EQ(focusName(form), "CDBEdit1");
        if (c.opcion2 == 'N') {
            linea(form, QString(), QStringLiteral("A1"));
            QTest::keyClick(hijo<QLineEdit>(form, "CDBEdit3"), Qt::Key_A, Qt::ControlModifier);
            type(form, QStringLiteral("A MEDIDA"));
            key(form, Qt::Key_Return);
            QTest::keyClick(hijo<QLineEdit>(form, "CDBEdit4"), Qt::Key_A, Qt::ControlModifier);
            type(form, coste);
            key(form, Qt::Key_Return);
        } else {
            linea(form, QString(), QStringLiteral("A1"));  // locked: the article's cost
        }
        key(form, Qt::Key_Escape);
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(lineas({"REFERENCIA", "DESCRIPCIO", "COSTO", "COSTON", "IMPORTE", "IMPORTEN"}), c.esperado);
        form.close();
    }
}

TEST_F(orders, badInputAndEmptyTablesAreAnsweredWithTheirNotices)
{
    {
        Tf_pedido vacio;
        showActive(vacio);
        // These keys need a current order. With none they must give their notice and leave the
        // form browsing, not start an edit on an empty table.
        const std::pair<Qt::Key, const char*> cases[] = {
            {Qt::Key_F3, "No se puede borrar :\rNo hay ningun Pedido en la tabla."},
            {Qt::Key_F4, "No se puede modificar :\rNo hay ningun Pedido en la tabla."},
            {Qt::Key_F7, "No puede Añadir/Modificar/Visualizar anotaciones :\rNo hay ningun Pedido en la tabla."},
        };
        for (const auto& [k, text] : cases) {
            boxes.seen.clear();
            key(vacio, k);
            EXPECT_EQ(boxes.texts(), QStringList{shown(text)});
            EXPECT_EQ(vacio.ModoPedido(), "Consulta");
        }
        vacio.close();
    }
    Tf_pedido form;
    showActive(form);
    nuevo(form);
    boxes.seen.clear();
    linea(form, QStringLiteral("1"), QStringLiteral("NOHAY"));
    EXPECT_EQ(boxes.texts(), QStringList{shown("No existe esa referencia en \rla tabla de Articulos.     ")});
    EXPECT_EQ(focusName(form), "CDBEdit2");
    EXPECT_EQ(hijo<QLineEdit>(form, "CDBEdit2")->text(), "");
    // Esc goes back one step at a time: from the reference to the quantity, and from there out of
    // the order. The rejected line leaves nothing in the file.
    key(form, Qt::Key_Escape);  // back to the quantity
    EXPECT_EQ(focusName(form), "CDBEdit1");
    key(form, Qt::Key_Escape);
    EXPECT_EQ(lineas({"REFERENCIA"}), "");
    form.close();
}

TEST_F(orders, theSearchesOfEmptySuppliersAndPaymentsSayThereIsNothing)
{
    dm->TB_PROVEEDORES.Open();
    dm->TB_PROVEEDORES.Zap();
    dm->TB_PROVEEDORES.Close();
    dm->TB_FPAGOS.Open();
    dm->TB_FPAGOS.Zap();
    dm->TB_FPAGOS.Close();
    Tf_pedido form;
    showActive(form);
    key(form, Qt::Key_F2);
    key(form, Qt::Key_F10);
    EXPECT_EQ(focusName(form), "PROVEEDOR");
    // A supplier left blank does not hold the user: Enter still moves on to the payment method,
    // where the second empty search is tried.
    key(form, Qt::Key_Return);
    key(form, Qt::Key_F10);
    EXPECT_EQ(boxes.texts(), QStringList({shown("Tabla de Proveedores Vacia : \rNo hay registros que buscar."),
                                          shown("Tabla de Formas de Pago Vacia : \rNo hay registros que buscar.")}));
    key(form, Qt::Key_Escape);
    EXPECT_EQ(form.ModoPedido(), "Consulta");
}

TEST_F(orders, f10InThePaymentMethodPutsTheChosenOnesCodeAndEscChangesNothing)
{
    add(dm->TB_FPAGOS, {{{"CODIGO", 2}, {"FPAGO", "TRANSFERENCIA"}}});
    Tf_pedido form;
    showActive(form);
    key(form, Qt::Key_F2);
    type(form, QStringLiteral("7"));
    key(form, Qt::Key_Return);
    ASSERT_EQ(focusName(form), "FPAGO");
    // Registered before F10, because the search window runs inside that key press and this
    // callback has to type in it and close it.
    statstest::enBusqueda([](datamodel::forms::TfrmVisor1& v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Busqueda en el Fichero de Formas de Pago"));
        QTest::keyClicks(v.ed_buscar, QStringLiteral("TRANS"));
        QTest::keyClick(v.ed_buscar, Qt::Key_Return);
    });
    key(form, Qt::Key_F10);
    reactivate(form);
    EXPECT_EQ(focusName(form), "FPAGO");
    // Read from the header record still being edited, so it shows the choice reached the field
    // before the order is stored.
    EXPECT_EQ(dm->TB_PED_CAB.FieldByName("FPAGO").AsInteger(), 2);
    statstest::enBusqueda([](datamodel::forms::TfrmVisor1& v) { QTest::keyClick(v.ed_buscar, Qt::Key_Escape); });
    key(form, Qt::Key_F10);
    reactivate(form);
    EXPECT_EQ(dm->TB_PED_CAB.FieldByName("FPAGO").AsInteger(), 2);
    key(form, Qt::Key_Return);
    linea(form, QStringLiteral("1"), QStringLiteral("A1"));
    key(form, Qt::Key_Escape);
    EXPECT_EQ(cabeceras({"N_PEDIDO", "FPAGO"}), "N_PEDIDO=41|FPAGO=2\n");
    EXPECT_TRUE(errors.empty()) << errors.front();
    form.close();
}

TEST_F(orders, f11PreviewsTheOrderWithoutPricesAndTheNotesAtTheEnd)
{
    Tf_pedido form;
    showActive(form);
    nuevo(form);
    linea(form, QStringLiteral("2"), QStringLiteral("A1"));
    linea(form, QStringLiteral("1"), QStringLiteral("B1"));
    key(form, Qt::Key_Escape);
    key(form, Qt::Key_F7);
    ASSERT_EQ(focusName(form), "NOTAS");
    type(form, QStringLiteral("Entregar por la tarde"));
    key(form, Qt::Key_F7);
    EXPECT_TRUE(hijo<QLabel>(form, "im_notas")->isVisible());
    masterstest::Previews previews;
    key(form, Qt::Key_F11);
    ASSERT_EQ(previews.shown.size(), 1);
    const QString texto = previews.shown.front();
    for (const char* parte : {"Pedido a Proveedor", "TIENDA PEPA", "DISTRIBUCIONES SUR", "Pedido Nº :", "41",
                              "VILLAVERDE a viernes, 15  de marzo   de  2024 ", "Pagina 1", "Uds.", "Referencia", "Artículo",
                              "TORNILLOS", "ARANDELAS"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();
    // 12,1 is the cost of A1, 24,2 its amount for two units and 55 the B1 line. The search covers
    // the whole page, so text added to the printout or the test data must not contain these
    // digits.
    for (const char* precio : {"12,1", "24,2", "55", "36,3"})
        EXPECT_FALSE(texto.contains(QString::fromLatin1(precio))) << precio;
    EXPECT_TRUE(texto.trimmed().endsWith(QStringLiteral("Entregar por la tarde"))) << texto.toStdString();
}

TEST_F(orders, f12KicksTheDrawerOrPrintsTheDotAndARestrictedLoginHasNoDrawer)
{
    shell::TPreferencias prefs(dir.path() + "/", "Vendaro.INI");
    prefs.CodigoCajon = "1";
    // The global points at a local object, so it must be cleared before this test returns, as the
    // last line does.
    shell::Preferencias = &prefs;
    testsupport::PtyPair ticket(dir.path());
    menu->DispositivosPuerto = {{"COM3", ticket.device()}};
    {
        Tf_pedido form;
        showActive(form);
        // The trailing blank is deliberate: the port must still be matched to the COM3 entry,
        // which has none.
        menu->PtoTicket = "COM3 ";
        key(form, Qt::Key_F12);
        // The length is given because the third byte is zero. Built from the literal alone, the
        // string would end after two bytes.
        EXPECT_EQ(ticket.take(), std::string("\x1b\x70\x00\x19\xfa\r\n", 7));
        // USB has no entry in the port table, so the drawer is opened by printing a one-page
        // document, caught here in a PDF.
        menu->PtoTicket = "USB";
        const QString pdf = QString::fromStdString(dir.file("apertura.pdf"));
        purchasingtest::AperturaEnPdf apertura(pdf);
        key(form, Qt::Key_F12);
        EXPECT_EQ(apertura.paginas, std::vector<int>{1});
        EXPECT_GT(QFileInfo(pdf).size(), 0);
        form.close();
    }
    // The working port is put back, so the silence checked below is due to the restricted login
    // and not to a port that cannot be written.
    menu->PtoTicket = "COM3";
    menu->Restringido = true;
    menu->NivelSeguridad = 3;
    {
        Tf_pedido form;
        showActive(form);
        EXPECT_FALSE(hijo<QPushButton>(form, "btn_cajon")->isVisible());
        key(form, Qt::Key_F12);
        EXPECT_EQ(ticket.take(), "");
        form.close();
    }
    shell::Preferencias = nullptr;
}

TEST_F(orders, theFormOpensFromMovimientosFiveAndRefusesToCloseMidOrder)
{
    // The registry is shared by the whole program. It is emptied before the purchasing forms are
    // registered, and again at the end so that no later test finds them.
    shell::ClearForms();
    purchasing::RegisterForms();
    ASSERT_NE(shell::FormFor(4, 5), nullptr);
    // Set before the form is opened from the registry, since that call returns once the form has
    // closed. The checks on the closed tables after it depend on this.
    purchasingtest::whenShown<Tf_pedido>([this](Tf_pedido& f) {
        EXPECT_TRUE(f.TablasAbiertas());
        key(f, Qt::Key_F2);
        f.close();  // refused while the header is typed
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(boxes.texts(), QStringList{shown("No se puede cerrar la ventana : \rSe está insertando/editando un "
                                                   "Pedido.\rPara fnalizar el Pedido pulse la tecla ESCAPE en cantidad.")});
        // Two Escs leave an order that had got no further than the supplier box. Its header is
        // stored as number 41 and the form is no longer held open.
        key(f, Qt::Key_Escape);
        key(f, Qt::Key_Escape);
    });
    (*shell::FormFor(4, 5))();
    EXPECT_FALSE(dm->TB_PED_CAB.Active());
    EXPECT_FALSE(dm->TB_PED_DET.Active());
    EXPECT_EQ(cabeceras({"N_PEDIDO"}), "N_PEDIDO=41\n");
    shell::ClearForms();
}
