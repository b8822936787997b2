// The references of an article: the EAN completion and the in-store code case by case,
// the reference boxes and the references panel typed by keys, the duplicate check, and the
// references file (datos_r.dbf) as an accept, the panel and the re-coding button leave it.
#include <QAction>
#include <QLabel>
#include <algorithm>

#include "datamodel/barcd4.h"
#include "datamodel/cdbedit.h"
#include "datamodel/cedit.h"
#include "masters/codigoean.h"
#include "masters/ffarticulos.h"
#include "masters/ffreferencias.h"
#include "masters/referenciasarticulo.h"
#include "platform/qt/dbgrid.h"
#include "tests/masters/articulosfixture.h"

using masters::forms::TF_Articulos;
using masters::forms::TReferenciasPanel;
using masterstest::shown;
using shell::Opcion;

namespace masterstest {
// The tests drive the article form by keys and clicks, then read the articles file and the
// references file from disk to see that the two agree. The settings in menu and the tables in dm
// are shared with the form under test, so a test sets its options before it builds the form.
class references : public articles {
protected:
    // The references file's rows, as "code:reference", sorted.
    std::vector<std::string> rows()
    {
        // The order is that of text, not of numbers: "12:" comes before "1:", and "42:" before
        // "7:". Expected lists have to be written in that same order.
        std::vector<std::string> all;
        for (const auto& r : table("datos_r.dbf")) all.push_back(r.at("CODIGO") + ":" + r.at("REFERENCIA"));
        std::sort(all.begin(), all.end());
        return all;
    }
    // An unknown code gives an empty map, so the at() of the caller throws and the test fails
    // instead of comparing with a blank.
    std::map<std::string, std::string> article(const std::string& code)
    {
        for (const auto& r : articles_())
            if (r.at("CODIGO") == code) return r;
        return {};
    }
    // The form hands out its panel as a more general type. The cast reaches the grid, the boxes
    // and the buttons that the tests use.
    static TReferenciasPanel& panel(TF_Articulos& form)
    {
        auto* found = dynamic_cast<TReferenciasPanel*>(&form.Referencias());
        EXPECT_NE(found, nullptr);
        return *found;
    }
    // A reference picked in the panel's grid: its first row clicked, then Down to it.
    void pick(TReferenciasPanel& p, const QString& reference)
    {
        // The grid and the module's table move together, so the table tells which row is current.
        // The click gives the grid the focus and a known row, First() puts the table at the start,
        // and each Down moves both one row on. The check comes before the key, so a reference on
        // the first row needs no Down.
        QAbstractItemModel* m = p.DBGrid_r->model();
        ASSERT_GT(m->rowCount(), 0);
        QTest::mouseClick(p.DBGrid_r->viewport(), Qt::LeftButton, {}, p.DBGrid_r->visualRect(m->index(0, 0)).center());
        dm->TB_REFERENCIA.First();
        // The limit of 20 rows ends the search even if the Down key stops moving the table.
        for (int n = 0; n < 20 && !dm->TB_REFERENCIA.Eof(); ++n) {
            if (QString::fromStdString(dm->TB_REFERENCIA.FieldByName("REFERENCIA").AsString()) == reference) return;
            QTest::keyClick(p.DBGrid_r, Qt::Key_Down);
        }
        // This records a failure but does not stop the test, so later checks may fail as a
        // consequence of the row not found.
        ADD_FAILURE() << "no row " << reference.toStdString();
    }
    void options(char ean18, char ean24)
    {
        menu->OpcionesGenerales.Poner(Opcion::EanPrincipal, ean18);
        menu->OpcionesGenerales.Poner(Opcion::EanSecundaria, ean24);
    }
};
}  // namespace masterstest

using masterstest::references;

TEST_F(references, eanCompletionAndInStoreCodeCases)
{
    struct Caso {
        const char* typed;
        bool on;
        const char* kept;
    };
    // The check digit weighs the digits 1 and 3 in turn so that the last digit weighs 3. For
    // 841234567890 that is 33 + 3 x 24 = 105, and 5 more reach a multiple of ten. For 1234567 it
    // is 3 x 16 + 12 = 60, so the digit is 0. A full code of eight or thirteen digits loses its
    // last digit and gets a computed one, which corrects a mistyped check digit.
    const Caso casos[] = {
        {"841234567890", true, "8412345678905"},   // twelve digits: the check digit added
        {"8412345678901", true, "8412345678905"},  // thirteen: the check digit recomputed
        {"1234567", true, "12345670"},             // seven: an EAN-8
        {"12345670", true, "12345670"},            // eight: its own check digit again
        {"12345671", true, "12345670"},
        {"96385074", true, "96385074"},
        {"12345", true, "12345"},  // other lengths as typed
        {"123456", true, "123456"},
        {"123456789", true, "123456789"},
        {"1234567890", true, "1234567890"},
        {"12345678901", true, "12345678901"},     // eleven: no twelfth digit, as typed
        {"ABC1234", true, "ABC1234"},             // not numeric
        {"123-567", true, "123-567"},             // a sign among the seven digits: as typed
        {"  1234567 ", true, "12345670"},         // the trimmed text
        {"841234567890", false, "841234567890"},  // option off: as typed
        {"8412345678901", false, "8412345678901"},
        {"1234567", false, "1234567"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(masters::CompletarEAN(c.typed, c.on), c.kept) << c.typed << (c.on ? " on" : " off");

    // The code is padded to six digits behind a 5, and the EAN-8 check digit closes it. Article
    // 1541 gives 5001541, whose weighted sum is 3 x 11 + 5 = 38, so the digit is 2 and the result
    // 50015412.
    const std::pair<long long, const char*> tienda[] = {{7, "50000074"},      {42, "50000425"},     {1541, "50015412"},
                                                        {123456, "51234560"}, {999999, "59999997"}, {0, "50000005"}};
    for (const auto& [code, expected] : tienda) EXPECT_EQ(masters::CodigoTienda(code), expected) << code;
    // Signs pass as numeric here, yet CompletarEAN keeps "123-567" as typed. Passing this test
    // alone is therefore not enough for a text to be completed.
    EXPECT_TRUE(masters::EsNumerica("+12-3"));
    EXPECT_FALSE(masters::EsNumerica(""));
    EXPECT_FALSE(masters::EsNumerica("12 3"));
}

TEST_F(references, eachReferenceBoxCompletesUnderItsOwnOption)
{
    // Option 18 rules the main reference, option 24 the secondary one and the panel: each
    // run turns one on and the other off.
    for (const bool mainOn : {true, false}) {
        SCOPED_TRACE(mainOn ? "18 on, 24 off" : "18 off, 24 on");
        options(mainOn ? 'S' : 'N', mainOn ? 'N' : 'S');
        TF_Articulos form;
        showActive(form);
        key(form, Qt::Key_F2);
        const QString code = form.CODIGO->text();
        typeIn(form, form.REFERENCIA, "841234567890");
        typeIn(form, form.REF_SECUN, "1234567");
        // Going on to the description leaves the secondary box, so both references have been
        // completed by the time they are read, before F5.
        typeIn(form, form.DESCRIPCIO, "pan");
        EXPECT_EQ(form.REFERENCIA->text(), mainOn ? "8412345678905" : "841234567890");
        EXPECT_EQ(form.REF_SECUN->text(), mainOn ? "1234567" : "12345670");
        key(form, Qt::Key_F5);
        ASSERT_FALSE(form.Editando());

        // The panel under option 24: a numeric reference, then one that is not.
        key(form, Qt::Key_F8);
        TReferenciasPanel& p = panel(form);
        // Both runs work on the same files, and the article of the first run keeps its references.
        // A second ABC1234 would be refused as a duplicate, so each run brings its own. The
        // numeric ones differ already, since one run completes what the other leaves as typed.
        const std::string other = mainOn ? "ABC1234" : "ABC4321";
        for (const char* typed : {"7654321", other.c_str()}) {
            key(form, Qt::Key_F2, Qt::AltModifier);
            ASSERT_EQ(focusName(form), "C_REFERENCIA");
            type(form, QString::fromLatin1(typed));
            key(form, Qt::Key_F5, Qt::AltModifier);
            EXPECT_EQ(focusName(form), "btn_insertar_r");
        }
        (void)p;
        form.close();
        const std::string c = code.toStdString();
        const auto r = article(c);
        EXPECT_EQ(r.at("REFERENCIA"), mainOn ? "8412345678905" : "841234567890");
        // With option 24 on, the secondary 1234567 becomes 12345670 and the panel's 7654321
        // becomes 76543210. The main reference follows option 18 alone.
        std::vector<std::string> expected = {c + ":" + (mainOn ? "8412345678905" : "841234567890"),
                                             c + ":" + (mainOn ? "1234567" : "12345670"),
                                             c + ":" + (mainOn ? "7654321" : "76543210"), c + ":" + other};
        std::sort(expected.begin(), expected.end());
        auto found = rows();
        // Rows of the earlier run's article are dropped before comparing. rfind with position 0
        // matches only at the start of the text, and the colon keeps code 1 from also matching 10
        // or 11.
        found.erase(
            std::remove_if(found.begin(), found.end(), [&](const std::string& s) { return s.rfind(c + ":", 0) != 0; }),
            found.end());
        EXPECT_EQ(found, expected);
    }
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(references, referenceOfAnotherArticleIsRefusedAndClearedOwnOnePasses)
{
    articulos({{{"CODIGO", 12}, {"REFERENCIA", "REF12"}, {"DESCRIPCIO", "DOCE"}},
               {{"CODIGO", 15}, {"REFERENCIA", "REF15"}, {"DESCRIPCIO", "QUINCE"}}});
    const QString refused = shown("Referencia Duplicada:\rEsta referencia esta asignada al artículo\rcuyo código es : 12");
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_PageDown);
    ASSERT_EQ(form.CODIGO->text(), "15");
    key(form, Qt::Key_F4);
    typeIn(form, form.REFERENCIA, "REF12");
    // The click takes the focus out of the reference box, and leaving the box is what sets off the
    // duplicate check.
    QTest::mouseClick(form.DESCRIPCIO, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList({refused}));
    reactivate(form);
    // A refused reference is wiped and the focus goes back to its box, so the duplicate cannot
    // stay there while the user moves on.
    EXPECT_EQ(form.REFERENCIA->text(), "");
    EXPECT_EQ(focusName(form), "REFERENCIA");

    // The secondary box, and F5 pressed with the box still being typed: refused, still editing.
    boxes.seen.clear();
    typeIn(form, form.REFERENCIA, "REF15");
    typeIn(form, form.REF_SECUN, "REF12");
    // The focus is still in the secondary box, so the accept itself has to run the check. The
    // first F5 stops at the refusal and clears the box, and the second one accepts the article
    // with that reference empty.
    key(form, Qt::Key_F5);
    EXPECT_EQ(boxes.texts(), QStringList({refused}));
    EXPECT_TRUE(form.Editando());
    EXPECT_EQ(form.REF_SECUN->text(), "");
    key(form, Qt::Key_F5);
    EXPECT_FALSE(form.Editando());
    EXPECT_EQ(article("15").at("REF_SECUN"), "");

    // Its own reference on its own article passes.
    boxes.seen.clear();
    key(form, Qt::Key_PageUp);
    ASSERT_EQ(form.CODIGO->text(), "12");
    key(form, Qt::Key_F4);
    // The row found for REF12 belongs to the article being edited. The check must compare the
    // codes, because the reference merely existing in the file is no reason to refuse it.
    typeIn(form, form.REFERENCIA, "REF12");
    QTest::mouseClick(form.DESCRIPCIO, Qt::LeftButton);
    key(form, Qt::Key_F5);
    EXPECT_FALSE(form.Editando());
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    EXPECT_EQ(rows(), (std::vector<std::string>{"12:REF12", "15:REF15"}));
}

TEST_F(references, acceptingNewReferencesMovesTheirRows)
{
    articulos({{{"CODIGO", 1}, {"REFERENCIA", "A1"}, {"DESCRIPCIO", "UNO"}},
               {{"CODIGO", 2}, {"REFERENCIA", "Z9"}, {"DESCRIPCIO", "DOS"}}});
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_F4);
    typeIn(form, form.REFERENCIA, "B2");
    typeIn(form, form.REF_SECUN, "C3");
    key(form, Qt::Key_F5);
    ASSERT_FALSE(form.Editando());
    // The row of the old main reference A1 is gone and B2 stands in its place, C3 has a row of its
    // own, and article 2 is untouched.
    EXPECT_EQ(rows(), (std::vector<std::string>{"1:B2", "1:C3", "2:Z9"}));
    for (const auto& r : table("datos_r.dbf"))
        if (r.at("CODIGO") == "1") {
            EXPECT_EQ(r.at("DESCRIPCIO"), "UNO");
        }

    // The main and secondary references swapped: both rows stay, none doubled.
    key(form, Qt::Key_F4);
    // For a moment each new value equals the other box's old one. An update that deleted the old
    // rows after writing the new ones would lose a reference here, and one that only added would
    // double them.
    typeIn(form, form.REFERENCIA, "C3");
    typeIn(form, form.REF_SECUN, "B2");
    key(form, Qt::Key_F5);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1:B2", "1:C3", "2:Z9"}));
    // F6 changes nothing.
    key(form, Qt::Key_F4);
    typeIn(form, form.REFERENCIA, "D4");
    key(form, Qt::Key_F6);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1:B2", "1:C3", "2:Z9"}));
    // D4 reached neither file, so the article still holds the C3 of the last accept.
    EXPECT_EQ(article("1").at("REFERENCIA"), "C3");
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(references, panelAddsDeletesAndPromotesReferences)
{
    articulos({{{"CODIGO", 12}, {"REFERENCIA", "A1"}, {"DESCRIPCIO", "DOCE"}},
               {{"CODIGO", 15}, {"REFERENCIA", "B1"}, {"DESCRIPCIO", "QUINCE"}}});
    TF_Articulos form;
    showActive(form);
    TReferenciasPanel& p = panel(form);
    EXPECT_FALSE(p.Visible());
    key(form, Qt::Key_F2, Qt::AltModifier);  // the panel is hidden: nothing
    EXPECT_FALSE(form.Editando());
    key(form, Qt::Key_F8);
    ASSERT_TRUE(p.Visible());
    EXPECT_TRUE(p.pn_referencia->isVisible());

    key(form, Qt::Key_F2, Qt::AltModifier);
    EXPECT_EQ(form.StatusDerecha->text(), " Añadiendo una referencia");
    EXPECT_TRUE(p.Btn_aceptar_r->isVisible());
    EXPECT_FALSE(p.btn_insertar_r->isVisible());
    type(form, "1234567");
    key(form, Qt::Key_F5, Qt::AltModifier);
    EXPECT_EQ(form.StatusDerecha->text(), " Consultando un registro");
    EXPECT_EQ(focusName(form), "btn_insertar_r");
    key(form, Qt::Key_F2, Qt::AltModifier);
    type(form, "X7");
    key(form, Qt::Key_F5, Qt::AltModifier);
    // The numeric reference was completed to eight digits before it was stored, while X7 was kept
    // as typed.
    EXPECT_EQ(rows(), (std::vector<std::string>{"12:12345670", "12:A1", "12:X7", "15:B1"}));

    // An empty box cancels instead of posting; a reference of article 15 is refused.
    key(form, Qt::Key_F2, Qt::AltModifier);
    key(form, Qt::Key_F5, Qt::AltModifier);
    EXPECT_EQ(dm->TB_REFERENCIA.State(), platform::DataSetState::Browse);
    key(form, Qt::Key_F2, Qt::AltModifier);
    type(form, "B1");
    key(form, Qt::Key_F5, Qt::AltModifier);
    EXPECT_EQ(boxes.texts(),
              QStringList({shown("Referencia Duplicada:\rEsta referencia esta asignada al artículo\rcuyo código es : 15")}));
    reactivate(form);
    // The refusal leaves the new row open for another try with an empty box, so Alt+F6 is needed
    // to drop it and return the table to browsing.
    EXPECT_EQ(p.C_REFERENCIA->text(), "");
    EXPECT_EQ(focusName(form), "C_REFERENCIA");
    key(form, Qt::Key_F6, Qt::AltModifier);
    EXPECT_EQ(dm->TB_REFERENCIA.State(), platform::DataSetState::Browse);
    EXPECT_EQ(rows(), (std::vector<std::string>{"12:12345670", "12:A1", "12:X7", "15:B1"}));
    EXPECT_EQ(dm->TB_REFERENCIA.GetFilteredCount(), 3);  // the rows of article 12 only

    // The main reference is never deleted; another one is, after the question.
    boxes.seen.clear();
    pick(p, "A1");
    key(form, Qt::Key_F3, Qt::AltModifier);
    pick(p, "X7");
    key(form, Qt::Key_F3, Qt::AltModifier);
    // The main reference gets a plain refusal with no question. X7 gets the question, and since no
    // answer is queued in boxes.answers, the deletion goes ahead.
    EXPECT_EQ(boxes.texts(), QStringList({shown("No se puede borrar la Referencia Principal."),
                                          shown("Esta seguro de Borrar la Referencia : X7\rAviso de Borrado")}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"12:12345670", "12:A1", "15:B1"}));
    boxes.seen.clear();
    boxes.answers = {Qt::Key_Escape};  // No
    pick(p, "12345670");
    key(form, Qt::Key_F3, Qt::AltModifier);
    EXPECT_EQ(rows(), (std::vector<std::string>{"12:12345670", "12:A1", "15:B1"}));

    // The selected reference made the main one, then A1 the secondary one.
    pick(p, "12345670");
    QTest::mouseClick(p.btn_ref, Qt::LeftButton);
    // A1 has just stopped being the main reference but keeps its row, so it can still be picked
    // and made the secondary one.
    pick(p, "A1");
    QTest::mouseClick(p.btn_secundaria, Qt::LeftButton);
    EXPECT_EQ(article("12").at("REFERENCIA"), "12345670");
    EXPECT_EQ(article("12").at("REF_SECUN"), "A1");
    // The neighbouring article keeps its main reference, so the buttons wrote only to the article
    // shown.
    EXPECT_EQ(article("15").at("REFERENCIA"), "B1");
    // The bar codes beside the grid follow (the control pads an EAN-13 body to 12 places).
    EXPECT_EQ(p.BARCODE_P->Text(), "000012345670");
    // Only the end of the text is checked, because the control may put padding in front of it.
    EXPECT_TRUE(p.BARCODE_S->Text().endsWith(QLatin1String("A1"))) << p.BARCODE_S->Text().toStdString();

    // F8 hides it, Esc too.
    key(form, Qt::Key_F8);
    EXPECT_FALSE(p.Visible());
    key(form, Qt::Key_F8);
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(p.Visible());
    // Esc closes just the panel. The article form behind it has to stay open.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(references, panelFollowsTheArticleShownAndAnArticleWithoutReferenceTakesTheFirst)
{
    articulos({{{"CODIGO", 1}, {"REFERENCIA", "A"}}, {{"CODIGO", 2}, {"REFERENCIA", "B"}}});
    // This article is added without a reference, so the references file has no row for it and the
    // panel will show an empty list.
    add(dm->TB_ARTICULOS, {{{"CODIGO", 3}, {"DESCRIPCIO", "SIN REFERENCIA"}}});
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_F8);
    static_cast<void>(panel(form));  // the panel is there
    EXPECT_EQ(dm->TB_REFERENCIA.GetFilteredCount(), 1);
    EXPECT_EQ(dm->TB_REFERENCIA.FieldByName("REFERENCIA").AsString(), "A");
    key(form, Qt::Key_PageDown);
    // The panel stays open while the articles are paged through, and its filter has to move to the
    // new code each time.
    EXPECT_EQ(dm->TB_REFERENCIA.FieldByName("REFERENCIA").AsString(), "B");
    key(form, Qt::Key_PageDown);
    ASSERT_EQ(form.CODIGO->text(), "3");
    EXPECT_EQ(dm->TB_REFERENCIA.GetFilteredCount(), 0);
    key(form, Qt::Key_F2, Qt::AltModifier);
    type(form, "C3");
    key(form, Qt::Key_F5, Qt::AltModifier);
    // The article had no main reference, so the first one added in the panel is also written to
    // its own record. Article and references file would otherwise disagree.
    EXPECT_EQ(article("3").at("REFERENCIA"), "C3");
    EXPECT_EQ(rows(), (std::vector<std::string>{"1:A", "2:B", "3:C3"}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(references, restrictedUserNeitherSeesNorUsesAddAndDelete)
{
    articulos({{{"CODIGO", 1}, {"REFERENCIA", "A"}}});
    menu->Restringido = true;
    menu->NivelSeguridad = 2;
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_F8);
    TReferenciasPanel& p = panel(form);
    EXPECT_FALSE(p.btn_insertar_r->isVisible());
    EXPECT_FALSE(p.Btn_borrar_r->isVisible());
    // Hiding the buttons is not enough, as Alt+F2 does not go through them. The key must leave the
    // table browsing, with no new row begun.
    key(form, Qt::Key_F2, Qt::AltModifier);
    EXPECT_EQ(dm->TB_REFERENCIA.State(), platform::DataSetState::Browse);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1:A"}));
}

TEST_F(references, inStoreCodeButtonFillsOnlyAnEmptyBox)
{
    engine::TDvDbf& c = dm->TB_CONTROL;
    c.Open();
    c.First();
    c.Edit();
    // The control record holds the last article number given out, so the new article takes 1541,
    // the code behind the in-store reference expected below.
    c.FieldByName("N_ARTICULO").SetAsInteger(1540);
    c.Post();
    c.Close();
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_F2);
    ASSERT_EQ(form.CODIGO->text(), "1541");
    form.REFERENCIAButton->trigger();
    EXPECT_EQ(form.REFERENCIA->text(), "50015412");
    typeIn(form, form.REFERENCIA, "TEXTO");
    form.REFERENCIAButton->trigger();
    // The second press finds text in the box and leaves it alone. The button must not overwrite
    // what the user typed.
    EXPECT_EQ(form.REFERENCIA->text(), "TEXTO");
    key(form, Qt::Key_F6);
}

TEST_F(references, recodingButtonKeepsTheReferencesFileInStep)
{
    menu->BotonesAltaExtra = true;
    articulos({{{"CODIGO", 7}, {"REFERENCIA", "R7"}}, {{"CODIGO", 42}, {"REFERENCIA", "R42"}, {"REF_SECUN", "S42"}}});
    dm->TB_ARTICULOS.Open();  // a row takes the code of the article the file stands on
    ASSERT_TRUE(dm->TB_ARTICULOS.FindExact("42"));
    add(dm->TB_REFERENCIA, {{{"REFERENCIA", "S42"}}});
    dm->TB_ARTICULOS.Close();
    // The starting rows are checked first, so that a difference after the re-coding can be put
    // down to the button.
    ASSERT_EQ(rows(), (std::vector<std::string>{"42:R42", "42:S42", "7:R7"}));
    TF_Articulos form;
    showActive(form);
    QTest::mouseClick(form.btn_nuevo, Qt::LeftButton);
    EXPECT_EQ(article("7").at("REFERENCIA"), "50000074");
    EXPECT_EQ(article("42").at("REFERENCIA"), "50000425");
    // Both articles were re-coded, not only the one on display. Each main row changed along with
    // its article, and the secondary S42 was neither renamed nor lost.
    EXPECT_EQ(rows(), (std::vector<std::string>{"42:50000425", "42:S42", "7:50000074"}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(references, lastReferenceGivesTheNextNewArticleTheFollowingNumber)
{
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_F2);
    EXPECT_TRUE(form.pn_ref->isHidden());
    QTest::mouseClick(form.IMG_REF, Qt::LeftButton);
    ASSERT_FALSE(form.pn_ref->isHidden());
    typeIn(form, form.Ref_ult, "1000x");
    key(form, Qt::Key_Tab);  // leaving it goes back to the main reference, which starts from it
    EXPECT_EQ(focusName(form), "REFERENCIA");
    // The x does not count: the number read is 1000, and the new article gets the one after it.
    EXPECT_EQ(form.REFERENCIA->text(), "1001");
    typeIn(form, form.DESCRIPCIO, "uno");
    key(form, Qt::Key_F5);
    ASSERT_FALSE(form.Editando());
    // The accept moves the last reference on to the 1001 just used, which is why the next F2
    // offers 1002 without anyone opening the box again.
    EXPECT_EQ(form.Ref_ult->text(), "1001");
    key(form, Qt::Key_F2);
    EXPECT_EQ(form.REFERENCIA->text(), "1002");
    typeIn(form, form.DESCRIPCIO, "dos");
    key(form, Qt::Key_F5);
    EXPECT_EQ(form.Ref_ult->text(), "1002");
    const auto file = articles_();
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0].at("REFERENCIA"), "1001");
    EXPECT_EQ(file[1].at("REFERENCIA"), "1002");
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
}

TEST_F(references, nestedFormLeavesTheOpenersReferencesAsTheyStand)
{
    articulos({{{"CODIGO", 1}, {"REFERENCIA", "A"}}, {{"CODIGO", 2}, {"REFERENCIA", "B"}}});
    // The test plays the part of the opener: the tables are already open, and TB_REFERENCIA has an
    // order and a position of its own that the form must respect.
    for (engine::TDvDbf* t : {&dm->TB_PROVEEDORES, &dm->TB_FAMILIAS, &dm->TB_REFERENCIA, &dm->TB_ARTICULOS}) {
        t->SetHideDeletedRecs(true);
        t->Open();
    }
    dm->TB_REFERENCIA.SetOrderToTag("DATOS_2");  // the opener's order, seeking by reference
    ASSERT_TRUE(dm->TB_REFERENCIA.FindExact("B"));
    menu->ContextoLlamada = 999;
    {
        TF_Articulos form;
        showActive(form);
        // No range has been set on the references table and its cursor still stands on B, even
        // though the form shows its articles.
        EXPECT_FALSE(dm->TB_REFERENCIA.IsWhileOn());
        EXPECT_EQ(dm->TB_REFERENCIA.FieldByName("REFERENCIA").AsString(), "B");
        form.close();
    }
    // The form has been closed and destroyed at this point. The opener finds its table still open,
    // in the same order and without a range, so it can go on seeking where it was.
    EXPECT_FALSE(dm->TB_REFERENCIA.IsWhileOn());
    EXPECT_EQ(dm->TB_REFERENCIA.CurrentTag(), "DATOS_2");
    EXPECT_TRUE(dm->TB_REFERENCIA.Active());
    menu->ContextoLlamada = 0;
}

TEST_F(references, scannerPrefixIsIgnoredInEveryReferenceBox)
{
    articulos({{{"CODIGO", 1}, {"REFERENCIA", "A"}}});
    options('N', 'N');
    // The setting chooses which characters are dropped from the text XW12w|34: '1' drops both the
    // capital and the small w, '2' drops the bar, and '-' drops nothing.
    const std::pair<char, const char*> casos[] = {{'1', "X12|34"}, {'2', "XW12w34"}, {'-', "XW12w|34"}};
    for (const auto& [sep, kept] : casos) {
        SCOPED_TRACE(sep);
        menu->OpcionesGenerales.Poner(Opcion::SeparadorLectora, sep);
        TF_Articulos form;
        showActive(form);
        key(form, Qt::Key_F8);
        key(form, Qt::Key_F2, Qt::AltModifier);
        type(form, "XW12w|34");
        EXPECT_EQ(panel(form).C_REFERENCIA->text(), kept);
        key(form, Qt::Key_F6, Qt::AltModifier);
        key(form, Qt::Key_F4);
        // The casts bring both boxes to one type, which the braced list needs for the loop to
        // deduce its element type.
        for (QLineEdit* box : {static_cast<QLineEdit*>(form.REFERENCIA), static_cast<QLineEdit*>(form.REF_SECUN)}) {
            typeIn(form, box, "XW12w|34");
            EXPECT_EQ(box->text(), kept) << box->objectName().toStdString();
        }
        key(form, Qt::Key_F6);
        form.close();
    }
    // Each edit ended in F6, so none of the scanned texts reached the file in any of the three
    // runs.
    EXPECT_EQ(rows(), (std::vector<std::string>{"1:A"}));
}

TEST_F(references, severalReferencesPerArticleTakeItsNewDescription)
{
    for (const char multiple : {'S', 'N'}) {
        SCOPED_TRACE(multiple);
        menu->OpcionesGenerales.Poner(Opcion::ReferenciasMultiples, multiple);
        // Each run starts from new files. Index and memo files go together with their tables,
        // since an old index would not match the records written afterwards.
        for (const char* f : {"datos_a.dbf", "datos_a.mdx", "datos_a.dbt", "datos_r.dbf", "datos_r.mdx"})
            std::filesystem::remove(file(f));
        articulos({{{"CODIGO", 1}, {"REFERENCIA", "A"}, {"DESCRIPCIO", "ANTES"}},
                   {{"CODIGO", 2}, {"REFERENCIA", "B"}, {"DESCRIPCIO", "OTRO"}}});
        // The new row takes its article code from the record the articles table stands on, so
        // article 1 has to be found before A2 is added.
        dm->TB_ARTICULOS.Open();
        ASSERT_TRUE(dm->TB_ARTICULOS.FindExact("1"));
        add(dm->TB_REFERENCIA, {{{"REFERENCIA", "A2"}}});
        dm->TB_ARTICULOS.Close();
        {
            TF_Articulos form;
            showActive(form);
            key(form, Qt::Key_F4);
            typeIn(form, form.DESCRIPCIO, "despues");
            key(form, Qt::Key_F5);
            ASSERT_FALSE(form.Editando());
            form.close();
        }
        std::map<std::string, std::string> descriptions;
        for (const auto& r : table("datos_r.dbf")) descriptions[r.at("REFERENCIA")] = r.at("DESCRIPCIO");
        // With 'S' the new description goes to both rows of article 1, and with 'N' both keep the
        // old one. It is typed in small letters and stored in capitals. Article 2's row must not
        // change in either run.
        const std::string own = multiple == 'S' ? "DESPUES" : "ANTES";
        EXPECT_EQ(descriptions, (std::map<std::string, std::string>{{"A", own}, {"A2", own}, {"B", "OTRO"}}));
    }
}
