// The article form's other pages and ways in: the "Relación" list with its near seek, its
// order cycle and its paging; the "Tallas/Colores" range; the F10 search; the form opened
// nested; the bulk buttons, each article done exactly once.
#include <QLabel>
#include <QTabWidget>

#include "datamodel/cdbedit.h"
#include "datamodel/cedit.h"
#include "datamodel/fbusca1.h"
#include "datamodel/frmview1.h"
#include "engine/udvfds.h"
#include "masters/anidado.h"
#include "masters/codigoean.h"
#include "masters/ffarticulos.h"
#include "masters/registro.h"
#include "platform/qt/dbgrid.h"
#include "shell/formregistry.h"
#include "tests/masters/articulosfixture.h"

using masters::forms::AbrirAnidado;
using masters::forms::TF_Articulos;
using masterstest::articles;
using masterstest::whenShown;

namespace {
using Filas = std::vector<std::vector<std::pair<std::string, platform::Variant>>>;

// 30 articles: code n, reference "R" + (31 - n) in two digits, so the reference order is the
// code order backwards.
Filas treinta()
{
    // Article 1 gets R30 and article 30 gets R01. Two digits with a leading zero make the text
    // order of the references agree with their numeric order.
    Filas rows;
    for (int n = 1; n <= 30; ++n) {
        char ref[8];
        std::snprintf(ref, sizeof ref, "R%02d", 31 - n);
        rows.push_back({{"CODIGO", n}, {"REFERENCIA", ref}, {"DESCRIPCIO", "ARTICULO " + std::to_string(n)}});
    }
    return rows;
}

// Asks the table, not a box of the form, so it tells which record is current whatever page is in
// front.
long long codigo(datamodel::TDM_TABLAS& dm) { return dm.TB_ARTICULOS.FieldByName("CODIGO").AsInteger(); }
}  // namespace

// Runs one form through the list page and back. The steps depend on each other: the order left by
// the clicks decides what the keystrokes seek, and the article reached by paging must still be
// current on the first page.
TEST_F(articles, listSeeksNearCyclesItsOrderAndPages)
{
    articulos(treinta());
    TF_Articulos form;
    showActive(form);
    form.resize(820, 700);
    key(form, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TS_Relacion);
    EXPECT_EQ(focusName(form), "CEdit1");
    EXPECT_EQ(form.LB_ORDEN->text(), "[Código]");

    QStringList labels;
    // The cycle has four orders. The fifth click shows that it wraps round, and leaves the list by
    // reference for the seeks below.
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(form.BTN_ORDEN, Qt::LeftButton);
        labels << form.LB_ORDEN->text();
    }
    EXPECT_EQ(labels, QStringList({"[Referencia]", "[Descripción]", "[Familia]", "[Código]", "[Referencia]"}));
    EXPECT_EQ(dm->TB_ARTICULOS.CurrentTag(), "DATOS_A4");

    // Each keystroke seeks the nearest reference.
    type(form, "R1");
    // No reference is just "R1", so the seek stops at the first one from there on, R10, which
    // belongs to article 31 - 10 = 21.
    EXPECT_EQ(dm->TB_ARTICULOS.FieldByName("REFERENCIA").AsString(), "R10");
    EXPECT_EQ(codigo(*dm), 21);
    // The box keeps what was typed, so this makes "R15", article 16.
    type(form, "5");
    EXPECT_EQ(dm->TB_ARTICULOS.FieldByName("REFERENCIA").AsString(), "R15");

    // A page of the list at a time.
    const long long before = codigo(*dm);
    QTest::keyClick(form.DBGrid1, Qt::Key_PageDown);
    const long long after = codigo(*dm);
    // The next reference, R16, is article 15, which is before - 1. A code below that means the
    // list moved by more than one row.
    EXPECT_LT(after, before - 1);  // reference order runs the codes backwards
    EXPECT_EQ(form.StatusIzquierda->text().startsWith(" Registro :"), true);

    // Another page: the list's label and order go back to the code.
    key(form, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TS_Articulo);
    EXPECT_EQ(form.LB_ORDEN->text(), "[Código]");
    EXPECT_EQ(dm->TB_ARTICULOS.CurrentTag(), "DATOS_A1");
    // Changing the order back must not move the table: the article found in the list is the one
    // shown on the first page.
    EXPECT_EQ(codigo(*dm), after);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Moves the form from article to article while the sizes page is in front, and reads the range
// again after each move. The references cover a shared stem, a quote of one kind, quotes of both
// kinds, and a reference that is itself the beginning of others.
TEST_F(articles, sizesPageListsTheArticlesOfTheSameReferenceStem)
{
    // Set before the form is made, since the form shows or hides its sizes box and page by this
    // option.
    menu->OpcionesGenerales.Poner(shell::Opcion::TallasColores, 'S');
    articulos({{{"CODIGO", 1}, {"REFERENCIA", "CAMISA01S"}, {"TALLA", "S"}},
               {{"CODIGO", 2}, {"REFERENCIA", "CAMISA01M"}, {"TALLA", "M"}},
               {{"CODIGO", 3}, {"REFERENCIA", "CAMISA02S"}},
               {{"CODIGO", 4}, {"REFERENCIA", "PANT\"ALO1"}},
               {{"CODIGO", 5}, {"REFERENCIA", "PANT\"ALO2"}},
               {{"CODIGO", 6}, {"REFERENCIA", "X'Y\"Z1"}},
               {{"CODIGO", 7}, {"REFERENCIA", "X'Y\"Z2"}},
               {{"CODIGO", 8}, {"REFERENCIA", "CAMISA"}}});
    TF_Articulos form;
    showActive(form);
    EXPECT_TRUE(form.GB_TALLAS->isVisibleTo(&form));
    key(form, Qt::Key_T, Qt::ControlModifier);
    ASSERT_EQ(form.PageControl1->currentWidget(), form.TS_Tallas);
    engine::TDvDbf& temp = dm->TEMP_ARTICULOS;
    // Reads the range as the page's own table gives it, from first to last. This moves only the
    // cursor of TEMP_ARTICULOS; the form's article is in TB_ARTICULOS and stays where it is.
    auto listed = [&] {
        QStringList refs;
        temp.First();
        while (!temp.Eof()) {
            refs << QString::fromStdString(temp.FieldByName("REFERENCIA").AsString());
            temp.Next();
        }
        return refs;
    };
    // The list comes in reference order, M before S, although S was put in first. CAMISA02S has
    // another stem and stays out.
    EXPECT_EQ(listed(), QStringList({"CAMISA01M", "CAMISA01S"}));
    // With the focus on a button of the form, PageDown goes to the next article: three presses
    // take it from 1 to 4.
    form.BTN_F2->setFocus();
    for (int i = 0; i < 3; ++i) key(form, Qt::Key_PageDown);  // to article 4
    EXPECT_EQ(codigo(*dm), 4);
    EXPECT_EQ(listed(), QStringList({"PANT\"ALO1", "PANT\"ALO2"}));  // a quote is part of the text
    for (int i = 0; i < 2; ++i) key(form, Qt::Key_PageDown);
    EXPECT_EQ(codigo(*dm), 6);
    EXPECT_EQ(listed(), QStringList());  // both quotes: no literal holds it, nothing listed
    for (int i = 0; i < 2; ++i) key(form, Qt::Key_PageDown);
    EXPECT_EQ(codigo(*dm), 8);
    EXPECT_EQ(listed(), QStringList({"CAMISA"}));  // a short reference: itself, not every CAMISA...

    // Another page takes the range off.
    key(form, Qt::Key_A, Qt::ControlModifier);
    // Either state will do: the table closed, or open with no range on it. A closed table is not
    // asked about its range.
    EXPECT_FALSE(temp.Active() && temp.IsWhileOn());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The option is left at the fixture's value here. The shortcut is tried as well as the tab,
// because hiding a tab does not by itself stop a key from selecting its page.
TEST_F(articles, sizesPageIsThereOnlyWithSizesInUse)
{
    TF_Articulos form;
    showActive(form);
    EXPECT_FALSE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.TS_Tallas)));
    EXPECT_FALSE(form.GB_TALLAS->isVisibleTo(&form));
    key(form, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TS_Articulo);
}

TEST_F(articles, searchWindowPutsTheFormOnTheArticleChosen)
{
    articulos(treinta());
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_R, Qt::ControlModifier);
    QTest::mouseClick(form.BTN_ORDEN, Qt::LeftButton);  // the list in reference order
    form.BTN_F2->setFocus();
    QString title;
    QStringList columns;
    // F10 does not return until the search window closes, so the keys for that window are queued
    // beforehand and run inside its own event loop. Started after F10, the timer would come too
    // late.
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<datamodel::forms::TfrmVisor1*>(QApplication::activeModalWidget());
        ASSERT_NE(v, nullptr);
        title = v->windowTitle();
        QTest::keyClicks(v->ed_buscar, QStringLiteral("R07"));  // the first column: the reference
        QTest::keyClick(v->ed_buscar, Qt::Key_Return);
    });
    key(form, Qt::Key_F10);
    // Only the title is taken out of the window, to be checked once it has closed. R07 belongs to
    // article 31 - 7 = 24, and the form's boxes must show it.
    EXPECT_EQ(title, "Busqueda en el Fichero de Articulos");
    EXPECT_EQ(form.CODIGO->text(), "24");
    EXPECT_EQ(form.REFERENCIA->text(), "R07");
    EXPECT_TRUE(form.BTN_F10->isEnabled());
    EXPECT_EQ(form.FBusca1->Campos, QStringList({"REFERENCIA", "DESCRIPCIO", "CODIGO"}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(articles, searchColumnsFollowTheOptions)
{
    // The four lists run in parallel: entry i of each describes column i of the search window, by
    // field, index tag, type and width.
    struct Caso {
        char tallas, busqueda;
        QStringList campos, tags, tipos, anchos;
    };
    // TallasColores adds the size and colour columns; Busqueda decides whether reference or
    // description comes first. The two added columns have no tag. Their widths are taken from the
    // description, 517 = 390 + 57 + 70, so the total stays at 692 in the four cases.
    const std::vector<Caso> casos = {
        {'N',
         'R',
         {"REFERENCIA", "DESCRIPCIO", "CODIGO"},
         {"Datos_2", "Datos_3", "Datos_4"},
         {"R", "C", "N"},
         {"100", "517", "75"}},
        {'N',
         'A',
         {"DESCRIPCIO", "REFERENCIA", "CODIGO"},
         {"Datos_3", "Datos_2", "Datos_4"},
         {"C", "R", "N"},
         {"517", "100", "75"}},
        {'S',
         'R',
         {"REFERENCIA", "DESCRIPCIO", "TALLA", "COLOR", "CODIGO"},
         {"Datos_2", "Datos_3", "", "", "Datos_4"},
         {"R", "C", "C", "N", "N"},
         {"100", "390", "57", "70", "75"}},
        {'S',
         'A',
         {"DESCRIPCIO", "REFERENCIA", "TALLA", "COLOR", "CODIGO"},
         {"Datos_3", "Datos_2", "", "", "Datos_4"},
         {"C", "R", "C", "N", "N"},
         {"390", "100", "57", "70", "75"}},
    };
    articulos({{{"CODIGO", 1}, {"REFERENCIA", "R1"}}});
    for (const Caso& c : casos) {
        // Both options are set before each form is made, and each case gets a form of its own, so
        // no columns are carried over from the case before.
        menu->OpcionesGenerales.Poner(shell::Opcion::TallasColores, c.tallas);
        menu->OpcionesGenerales.Poner(shell::Opcion::Busqueda, c.busqueda);
        TF_Articulos form;
        showActive(form);
        // Queued before F10 to close the search window; otherwise the key press would not return.
        // The column lists stay in FBusca1 and can be read afterwards.
        QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
        key(form, Qt::Key_F10);
        EXPECT_EQ(form.FBusca1->Campos, c.campos);
        EXPECT_EQ(form.FBusca1->Indices, c.tags);
        EXPECT_EQ(form.FBusca1->Tipos, c.tipos);
        EXPECT_EQ(form.FBusca1->LongCol, c.anchos);
        form.close();
    }
}

// Plays the part of a form that already has the article table open and calls this one to add an
// article. The caller must get back the new code, its own context number and a table standing on
// the new record.
TEST_F(articles, nestedFormLeavesTheTablesOpenOnTheAcceptedArticle)
{
    articulos({{{"CODIGO", 1}, {"REFERENCIA", "R1"}, {"DESCRIPCIO", "UNO"}}});
    // An arbitrary number that the nested call must put back; while the nested form is open it
    // reads 999.
    menu->ContextoLlamada = 5;
    engine::TDvDbf& a = dm->TB_ARTICULOS;
    a.SetHideDeletedRecs(true);
    a.Open();  // the opener's table
    int inside = 0;
    // Has to be arranged before AbrirAnidado, which comes back only when the form has been closed.
    // The last Escape closes it.
    whenShown<TF_Articulos>([&](TF_Articulos& form) {
        inside = menu->ContextoLlamada;
        showActive(form);
        key(form, Qt::Key_F2);
        typeIn(form, form.DESCRIPCIO, "nuevo");
        typeIn(form, form.PVP0, "2.42");
        key(form, Qt::Key_F5);
        key(form, Qt::Key_Escape);
    });
    const QString code = AbrirAnidado([] { return new TF_Articulos; });
    EXPECT_EQ(inside, 999);
    EXPECT_EQ(code, "102");  // the fixture's article took 101 when it was added
    EXPECT_EQ(menu->ContextoLlamada, 5);
    for (engine::TDvDbf* t : {&dm->TB_ARTICULOS, &dm->TB_REFERENCIA, &dm->TB_FAMILIAS, &dm->TB_PROVEEDORES})
        EXPECT_TRUE(t->Active());
    // The nested form is gone by now, so the table must not keep a link to it that would act when
    // the caller moves the cursor.
    EXPECT_FALSE(a.HasScrollLink());
    EXPECT_EQ(a.FieldByName("CODIGO").AsInteger(), 102);
    EXPECT_EQ(a.FieldByName("DESCRIPCIO").AsString(), "NUEVO");
    // Typed with tax as 2.42 under the default type 1 (21 %): 2.42 / 1.21 = 2.
    EXPECT_DOUBLE_EQ(a.FieldByName("PVP_EU").AsFloat(), 2.0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A walk in reference order is at risk when it rewrites the reference: the record moves within the
// index, and may be met again or passed over. Counting the posts of each code shows both cases,
// which the final contents alone could hide.
TEST_F(articles, bulkButtonsDoEveryArticleOnceWhateverTheListOrder)
{
    menu->BotonesAltaExtra = true;
    std::vector<Values> rows;
    // The references run from A99 down to A88, again against the code order. The tax type is 1 + n
    // % 3, so articles 1, 2 and 3 get types 2, 3 and 1, and the twelve share them equally.
    for (int n = 1; n <= 12; ++n)
        rows.push_back({{"CODIGO", n},
                        {"REFERENCIA", "A" + std::to_string(100 - n)},
                        {"IVA", 1 + n % 3},
                        {"PVP0_EU", 121.0},
                        {"PVP_EU", 0.0}});
    articulos(rows);
    TF_Articulos form;
    showActive(form);
    EXPECT_TRUE(form.btn_nuevo1->isVisible());
    std::map<long long, int> posts;
    auto before = dm->TB_ARTICULOS.AfterPost;
    // Counts on top of the handler already there, which still runs first. It holds references to
    // local variables, so the former handler is put back before they end.
    dm->TB_ARTICULOS.AfterPost = [&](platform::DataSet& t) {
        if (before) before(t);
        ++posts[t.FieldByName("CODIGO").AsInteger()];
    };
    key(form, Qt::Key_R, Qt::ControlModifier);
    QTest::mouseClick(form.BTN_ORDEN, Qt::LeftButton);  // reference order, the key btn_nuevo rewrites
    ASSERT_EQ(dm->TB_ARTICULOS.CurrentTag(), "DATOS_A4");

    QTest::mouseClick(form.btn_nuevo, Qt::LeftButton);
    EXPECT_EQ(posts.size(), 12u);
    for (const auto& [code, count] : posts) EXPECT_EQ(count, 1) << code;
    // Whatever order the button used for its own walk, the list's order must be back afterwards.
    EXPECT_EQ(dm->TB_ARTICULOS.CurrentTag(), "DATOS_A4");

    // Each button is counted by itself; without this the second would show two posts for each
    // article.
    posts.clear();
    QTest::mouseClick(form.btn_nuevo1, Qt::LeftButton);
    EXPECT_EQ(posts.size(), 12u);
    for (const auto& [code, count] : posts) EXPECT_EQ(count, 1) << code;
    dm->TB_ARTICULOS.AfterPost = before;

    // Net prices for 121 with tax: type 1 gives 121 / 1.21 = 100, type 2 gives 121 / 1.10 = 110,
    // and type 3, kept here under "0", gives 121 / 1.04 = 116.346.
    const std::map<std::string, std::string> net = {{"1", "100.000"}, {"2", "110.000"}, {"0", "116.346"}};
    const auto file = articles_();
    ASSERT_EQ(file.size(), 12u);
    for (const auto& r : file) {
        EXPECT_EQ(r.at("REFERENCIA"), masters::CodigoTienda(std::stoll(r.at("CODIGO"))));  // the in-store code
        EXPECT_EQ(r.at("PVP_EU"), net.at(r.at("IVA") == "3" ? "0" : r.at("IVA") == "2" ? "2" : "1")) << r.at("CODIGO");
        EXPECT_EQ(r.at("PVP0_EU"), "121.000");
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// BotonesAltaExtra is not set here, unlike in the tests that press these buttons.
TEST_F(articles, bulkButtonsAreHiddenWithoutTheirStartArgument)
{
    TF_Articulos form;
    showActive(form);
    for (QPushButton* b : {form.btn_nuevo, form.btn_nuevo1, form.btn_nuevo2}) EXPECT_FALSE(b->isVisible());
}

TEST_F(articles, mainWindowOpensTheFormFromTheFirstArticleButton)
{
    // The registry is shared by the whole program, so it is emptied first, to see only what
    // RegisterForms adds, and again at the end, to leave nothing for later tests.
    shell::ClearForms();
    masters::RegisterForms();
    ASSERT_NE(shell::FormFor(1, 1), nullptr);
    QString name, caption;
    // Calling the registered opener blocks while its form is open. The queued step notes the name
    // and title and closes it; they are copied because the form may not outlive the call.
    QTimer::singleShot(0, [&] {
        QWidget* form = QApplication::activeModalWidget();
        ASSERT_NE(form, nullptr);
        name = form->objectName();
        caption = form->windowTitle();
        form->close();
    });
    (*shell::FormFor(1, 1))();
    EXPECT_EQ(name, "F_Articulos");
    EXPECT_EQ(caption, "Mantenimiento del Fichero de Artículos (Importes Imp. Incluidos)");
    // Opened on its own, the form closes its tables and removes its scroll link when it ends,
    // whereas the nested call leaves tables open for its caller.
    for (engine::TDvDbf* t : {&dm->TB_ARTICULOS, &dm->TB_REFERENCIA, &dm->TB_FAMILIAS, &dm->TB_PROVEEDORES,
                              &dm->TEMP_ARTICULOS, &dm->TEMP_REFERENCIA})
        EXPECT_FALSE(t->Active());
    EXPECT_FALSE(dm->TB_ARTICULOS.HasScrollLink());
    shell::ClearForms();
}

TEST_F(articles, thirdBulkButtonDropsTheReaderPrefixThenCopiesTheNetPrice)
{
    // The reference rules run as if each box were left: a 7-digit code is completed into an
    // EAN-8 under the default options, and a code another article has by then is refused,
    // leaving that article as it was.
    menu->BotonesAltaExtra = true;
    // Article 1: W8410001 loses its prefix, and 8410001 takes check digit 6, as 3*8 + 4 + 3*1 +
    // 3*1 = 34. Article 2 has the prefix in lower case and becomes 84100023. Article 3 has no
    // prefix and is not completed. Article 4 would also become 84100016, which article 1 has by
    // then.
    articulos({{{"CODIGO", 1}, {"REFERENCIA", "W8410001"}, {"IVA", 1}, {"PVP_EU", 10.0}},
               {{"CODIGO", 2}, {"REFERENCIA", "w8410002"}, {"REF_SECUN", "84100023"}, {"IVA", 1}, {"PVP_EU", 20.0}},
               {{"CODIGO", 3}, {"REFERENCIA", "8410003"}, {"IVA", 2}, {"PVP_EU", 30.0}},
               {{"CODIGO", 4}, {"REFERENCIA", "W8410001"}, {"IVA", 1}, {"PVP_EU", 40.0}}});
    TF_Articulos form;
    showActive(form);
    QTest::mouseClick(form.btn_nuevo2, Qt::LeftButton);
    const auto rows = articles_();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].at("REFERENCIA"), "84100016");
    EXPECT_EQ(rows[1].at("REFERENCIA"), "84100023");
    EXPECT_EQ(rows[1].at("REF_SECUN"), "");  // equal to the main one now
    EXPECT_EQ(rows[2].at("REFERENCIA"), "8410003");
    EXPECT_EQ(rows[3].at("REFERENCIA"), "W8410001");
    // Only article 4 is refused, so there is one message, and it names the article that holds the
    // code.
    EXPECT_EQ(boxes.texts(), QStringList({masterstest::shown(
                                 "Referencia Duplicada:\rEsta referencia esta asignada al artículo\rcuyo código es : 1")}));
    EXPECT_EQ(rows[0].at("PVP0_EU"), "10.000");
    EXPECT_EQ(rows[1].at("PVP0_EU"), "20.000");
    EXPECT_EQ(rows[2].at("PVP0_EU"), "30.000");
    // The price is copied even for the article whose reference was refused, so one refusal neither
    // stops the walk nor skips the second part.
    EXPECT_EQ(rows[3].at("PVP0_EU"), "40.000");
    EXPECT_FALSE(form.Editando());
    EXPECT_TRUE(errors.empty()) << errors.front();
}
