// The data tools as a user runs them from their forms: the re-synchronisation of articles
// and references over planted faults, the stock reset, the purge of articles and the
// descriptions in capitals; what is checked is what the files hold afterwards.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include <set>
#include <tuple>

#include "shell/fborrado.h"
#include "shell/fborradoa.h"
#include "shell/fborradob.h"
#include "shell/fdesastre.h"
#include "shell/fdesastre_menu.h"
#include "tests/shell/maintfixture.h"

using namespace shelltest;
using namespace shell::forms;

namespace {

using Values = Propia::Values;

// A reference as the file holds it (texts UTF-8, without their blanks).
using Ref = std::tuple<std::string, std::string, std::string, std::string>;  // REFERENCIA, CODIGO, DESCRIPCIO, FAMILIA

// Converts the stored ANSI text to UTF-8 and then cuts blanks from both ends, so values compare
// directly with the UTF-8 literals of the cases.
std::string campo(engine::TDvDbf& t, const char* nombre)
{
    std::string s = platform::ansiToUtf8(t.FieldByName(nombre).AsString());
    // A field of blanks only has no first non-blank character and becomes the empty string;
    // without this test the substr would start at npos and throw.
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

// Helpers that plant records and read them back through tables of the test's own. Each opens its
// table for a single use and closes it again, so no helper keeps a file open while a form works on
// it.
class tools : public maint {
protected:
    void articulo(const Values& v) { propia("TB_ARTICULOS")->add(v); }
    // The code is passed as text, so a case can plant one that is not a number, such as "AB" or
    // "X7".
    void referencia(const std::string& ref, const std::string& codigo, const std::string& descripcion,
                    const std::string& familia = "")
    {
        propia("TB_REFERENCIA")
            ->add({{"REFERENCIA", ref}, {"CODIGO", codigo}, {"DESCRIPCIO", descripcion}, {"FAMILIA", familia}});
    }
    // The live (not deleted) records of a table, in record order.
    template <class F> void cadaVivo(const std::string& componente, F&& f)
    {
        auto p = propia(componente);
        // With no tag in force the walk follows record numbers, so results come back in the order
        // the records were planted; the capitals test compares whole lists and relies on it.
        p->t.SetOrderToTag("");  // record order
        for (p->t.First(); !p->t.Eof(); p->t.Next())
            if (!p->t.Deleted()) f(p->t);
    }
    // A set, because a tool may append a reference anywhere in the file and only the contents
    // matter. Identical records count once.
    std::set<Ref> referencias()
    {
        std::set<Ref> s;
        cadaVivo("TB_REFERENCIA", [&](engine::TDvDbf& t) {
            s.emplace(campo(t, "REFERENCIA"), campo(t, "CODIGO"), campo(t, "DESCRIPCIO"), campo(t, "FAMILIA"));
        });
        return s;
    }
    // Code -> (stock, initial stock) x 100 of the live articles.
    std::map<int, std::pair<int, int>> existencias()
    {
        std::map<int, std::pair<int, int>> m;
        cadaVivo("TB_ARTICULOS", [&](engine::TDvDbf& t) {
            m[static_cast<int>(t.FieldByName("CODIGO").AsInteger())] = {
                static_cast<int>(std::lround(t.FieldByName("EXISTENCIA").AsFloat() * 100)),
                static_cast<int>(std::lround(t.FieldByName("STOCK_I").AsFloat() * 100))};
        });
        return m;
    }
    // Shows the form (its files open then) and presses Enter.
    static void comenzar(QWidget& form)
    {
        form.show();
        QTest::keyClick(&form, Qt::Key_Return);
    }
};

TEST_F(tools, resynchronisationMendsPlantedFaultsAndASecondRunFindsNothing)
{
    articulo(
        {{"CODIGO", 1}, {"REFERENCIA", "8400001"}, {"REF_SECUN", "8400011"}, {"DESCRIPCIO", "PERA"}, {"D_FAM", "FRUTA"}});
    articulo({{"CODIGO", 2}, {"REFERENCIA", "8400002"}, {"DESCRIPCIO", "ACEITE"}, {"D_FAM", "ALIMENTACIÓN"}});
    articulo({{"CODIGO", 3}, {"REFERENCIA", ""}, {"DESCRIPCIO", "BOLSA"}});  // no main reference: nothing added
    articulo({{"CODIGO", 4}, {"REFERENCIA", "8400004"}, {"DESCRIPCIO", "ZUMO"}, {"D_FAM", "BEBIDAS"}});
    // Neither of this article's references is planted below, so both must be added, with a blank
    // family because the article has none.
    articulo({{"CODIGO", 5}, {"REFERENCIA", "8400005"}, {"REF_SECUN", "8400055"}, {"DESCRIPCIO", "CAMIÓN"}});
    referencia("8400001", "1", "PERA", "FRUTA");
    referencia("8400011", "1", "PERA VIEJA", "FRUTA");  // refreshed, counted nowhere
    referencia("", "2", "SIN TEXTO");                   // blank reference: deleted
    referencia("8409999", "77", "HUÉRFANA");            // no article: deleted
    referencia("8400002", "4", "ZUMO", "BEBIDAS");      // another article's main reference: taken over
    // Goes as an orphan first and is then added again for article 4. That makes the totals 3
    // deleted (the blank one, 8409999 and this), 1 modified (8400002) and 3 added (8400004,
    // 8400005 and 8400055).
    referencia("8400004", "AB", "ZUMO", "BEBIDAS");     // a code that is no number: no article

    {
        Cajas cajas;
        TF_desastre form(state);
        comenzar(form);
        EXPECT_FALSE(form.isVisible());
        ASSERT_EQ(cajas.vistas(), 1);
        EXPECT_EQ(cajas.textos[0], caja(QStringLiteral("Sincronización Finalizada :\rSe han borrado 3 referencias "
                                                       "antiguas\rSe han modificado 1 referencias antiguas\rSe han "
                                                       "añadido 3 referencias nuevas")));
    }
    // Six were planted, three went and three came. 8400011 now has its article's description,
    // PERA, in place of PERA VIEJA.
    const std::set<Ref> esperadas = {
        {"8400001", "1", "PERA", "FRUTA"},   {"8400011", "1", "PERA", "FRUTA"}, {"8400002", "2", "ACEITE", "ALIMENTACIÓN"},
        {"8400004", "4", "ZUMO", "BEBIDAS"}, {"8400005", "5", "CAMIÓN", ""},    {"8400055", "5", "CAMIÓN", ""},
    };
    EXPECT_EQ(referencias(), esperadas);

    Cajas cajas;
    TF_desastre form(state);
    comenzar(form);
    ASSERT_EQ(cajas.vistas(), 1);
    EXPECT_EQ(cajas.textos[0],
              caja(QStringLiteral("Sincronización Finalizada :\rNo se han detectado errores en el proceso.")));
    EXPECT_EQ(referencias(), esperadas);
}

TEST_F(tools, resynchronisationWithoutItsFilesSaysSoAndStaysOpen)
{
    // No table has been planted in this case, so the form finds none of its files when it is
    // shown.
    Cajas cajas;
    TF_desastre form(state);
    form.show();
    QTest::keyClick(&form, Qt::Key_Return);
    ASSERT_EQ(cajas.vistas(), 1);
    EXPECT_EQ(cajas.textos[0], caja(QString::fromUtf8(shell::ErrorFicherosText())));
    EXPECT_TRUE(form.isVisible());
    // Looked up on disk and not through propia(), which would create the missing table by opening
    // it.
    EXPECT_FALSE(fs::exists(ruta("TB_ARTICULOS")));
}

TEST_F(tools, stockResetClearsTheCurrentStockAndTheInitialOneOnlyWhenAsked)
{
    // Expected values are in hundredths, as existencias() gives them: the first choice zeroes the
    // current stock and keeps initial stocks of 5.0 and -2.0 as 500 and -200, the second zeroes
    // both.
    const struct {
        const char* casilla;
        std::map<int, std::pair<int, int>> despues;
    } casos[] = {
        {"bsSkinCheckRadioBox1", {{1, {0, 500}}, {2, {0, -200}}}},
        {"bsSkinCheckRadioBox2", {{1, {0, 0}}, {2, {0, 0}}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.casilla);
        // Each round starts from new files. The index goes with its table, or it would still hold
        // keys of the records just removed. On the first round there is nothing to remove, which
        // fs::remove accepts.
        fs::remove(platform::findExisting(ruta("TB_ARTICULOS")));
        fs::remove(platform::findExisting(dir.file("Datos/datos_a.mdx")));
        articulo({{"CODIGO", 1}, {"EXISTENCIA", 3.5}, {"STOCK_I", 5.0}});
        articulo({{"CODIGO", 2}, {"EXISTENCIA", -12.25}, {"STOCK_I", -2.0}});
        Cajas cajas;
        TF_Borrado form(state);
        form.show();
        QCheckBox* casilla = hijo<QCheckBox>(form, c.casilla);
        // Clicking a checked box would uncheck it. The first choice starts out checked, so an
        // unconditional click would leave nothing chosen and Enter would be refused.
        if (!casilla->isChecked()) casilla->click();
        QTest::keyClick(&form, Qt::Key_Return);
        ASSERT_EQ(cajas.vistas(), 1);
        EXPECT_EQ(cajas.textos[0], caja(QStringLiteral("Proceso finalizado:\rHemos completado la puesta a cero de stock.")));
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(existencias(), c.despues);
    }
}

TEST_F(tools, theTwoChoicesActAsOneAndNoChoiceIsRefused)
{
    articulo({{"CODIGO", 1}, {"EXISTENCIA", 3.0}, {"STOCK_I", 5.0}});
    Cajas cajas;
    TF_Borrado form(state);
    form.show();
    auto* uno = hijo<QCheckBox>(form, "bsSkinCheckRadioBox1");
    auto* dos = hijo<QCheckBox>(form, "bsSkinCheckRadioBox2");
    EXPECT_TRUE(uno->isChecked());
    // Checking one box must uncheck the other, as radio buttons do; but unlike those, a second
    // click can leave the pair empty, and that is the state Enter has to refuse.
    dos->click();
    EXPECT_FALSE(uno->isChecked());
    dos->click();  // unchecking the checked one leaves both unchecked
    EXPECT_FALSE(uno->isChecked());
    EXPECT_FALSE(dos->isChecked());
    QTest::keyClick(&form, Qt::Key_Return);
    ASSERT_EQ(cajas.vistas(), 1);
    EXPECT_EQ(cajas.textos[0],
              caja(QStringLiteral("Se ha producido un Error :\rDebe seleccionar la operación a realizar.")));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(hijo<QPushButton>(form, "btn_aceptar")->isVisible());
    // The refused run wrote nothing: 3.0 and 5.0 are still there, as 300 and 500.
    EXPECT_EQ(existencias(), (std::map<int, std::pair<int, int>>{{1, {300, 500}}}));
}

TEST_F(tools, purgeDeletesArticlesWithoutStockAndEveryReferenceWithoutArticle)
{
    // The first choice purges on current stock alone, so articles 1 and 2 go; the second also
    // wants the initial stock at zero, so article 1, with 5.0, stays. Only an exact zero counts:
    // -3.0 and 0.25 are kept under both.
    const struct {
        const char* casilla;
        std::set<int> quedan;
    } casos[] = {
        {"bsSkinCheckRadioBox1", {3, 4, 5}},
        {"bsSkinCheckRadioBox2", {1, 3, 4, 5}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.casilla);
        for (const char* t : {"TB_ARTICULOS", "TB_REFERENCIA"}) fs::remove(platform::findExisting(ruta(t)));
        for (const char* m : {"Datos/datos_a.mdx", "Datos/datos_r.mdx"}) fs::remove(platform::findExisting(dir.file(m)));
        articulo({{"CODIGO", 1}, {"EXISTENCIA", 0.0}, {"STOCK_I", 5.0}});
        articulo({{"CODIGO", 2}, {"EXISTENCIA", 0.0}, {"STOCK_I", 0.0}});
        articulo({{"CODIGO", 3}, {"EXISTENCIA", -3.0}, {"STOCK_I", 0.0}});
        articulo({{"CODIGO", 4}, {"EXISTENCIA", 0.25}, {"STOCK_I", 0.0}});
        articulo({{"CODIGO", 5}, {"EXISTENCIA", 1.0}, {"STOCK_I", 0.0}});
        // Two references per article, so deleting only the first one found for a purged article
        // would show up below.
        for (int codigo = 1; codigo <= 5; ++codigo) {
            referencia("84" + std::to_string(codigo), std::to_string(codigo), "UNO");
            referencia("85" + std::to_string(codigo), std::to_string(codigo), "DOS");
        }
        // These two belong to no article, one by an unknown code and one by a code that is no
        // number, and must go under either choice.
        referencia("8477", "77", "HUÉRFANA");
        referencia("8478", "X7", "CÓDIGO RARO");

        Cajas cajas;
        TF_Borradoa form(state);
        form.show();
        QCheckBox* casilla = hijo<QCheckBox>(form, c.casilla);
        if (!casilla->isChecked()) casilla->click();
        QTest::keyClick(&form, Qt::Key_Return);
        // Unlike the stock reset, the purge ends without a message box, so the files are the only
        // sign that it ran.
        EXPECT_EQ(cajas.vistas(), 0);
        EXPECT_TRUE(form.isVisible());  // it stays open

        std::set<int> articulos;
        for (const auto& [codigo, stock] : existencias()) articulos.insert(codigo);
        EXPECT_EQ(articulos, c.quedan);
        std::set<std::string> refs, esperadas;
        for (const Ref& r : referencias()) refs.insert(std::get<0>(r));
        // Both references of the articles that stay, and no others: the first choice leaves 843,
        // 853, 844, 854, 845 and 855.
        for (int codigo : c.quedan)
            for (const char* p : {"84", "85"}) esperadas.insert(p + std::to_string(codigo));
        EXPECT_EQ(refs, esperadas);

        // Enter runs it again on the same form: nothing left to purge.
        QTest::keyClick(&form, Qt::Key_Return);
        std::set<int> otraVez;
        for (const auto& [codigo, stock] : existencias()) otraVez.insert(codigo);
        EXPECT_EQ(otraVez, c.quedan);
    }
}

TEST_F(tools, capitalsReachEveryArticleAndReferenceWithAccentsAndTheEnye)
{
    // Enough records that a walk in description order would meet some twice.
    std::vector<std::string> descripciones = {"camión pequeño", "Ñandú de peluche", "año nuevo", "zumo de piña"};
    // The first letter runs through the alphabet and starts over at i = 26, which spreads the 40
    // texts over the description order; the number keeps them distinct.
    for (int i = 0; i < 40; ++i)
        descripciones.push_back(std::string(1, static_cast<char>('a' + i % 26)) + "rtículo " + std::to_string(i));
    int codigo = 0;
    for (const std::string& d : descripciones) {
        ++codigo;
        articulo({{"CODIGO", codigo}, {"DESCRIPCIO", d}});
        referencia("84" + std::to_string(codigo), std::to_string(codigo), d);
    }
    Cajas cajas;
    TF_Borradob form(state);
    comenzar(form);
    ASSERT_EQ(cajas.vistas(), 1);
    EXPECT_EQ(cajas.textos[0], caja(QStringLiteral("Proceso finalizado:\rHemos completado el proceso actual.")));
    EXPECT_FALSE(form.isVisible());

    // Lists and not sets, so a lost, repeated or displaced record fails the comparison; 44 entries
    // are expected in each table.
    std::vector<std::string> arts, refs;
    cadaVivo("TB_ARTICULOS", [&](engine::TDvDbf& t) { arts.push_back(campo(t, "DESCRIPCIO")); });
    cadaVivo("TB_REFERENCIA", [&](engine::TDvDbf& t) { refs.push_back(campo(t, "DESCRIPCIO")); });
    std::vector<std::string> esperadas;
    for (const std::string& d : descripciones) esperadas.push_back(QString::fromStdString(d).toUpper().toStdString());
    EXPECT_EQ(arts, esperadas);
    EXPECT_EQ(refs, esperadas);
    // Written out by hand, since the list above was capitalised by Qt and these two do not depend
    // on it.
    EXPECT_EQ(arts[0], "CAMIÓN PEQUEÑO");
    EXPECT_EQ(arts[1], "ÑANDÚ DE PELUCHE");
}

// The chooser refuses the sale check, the stock reset and the purge to a restricted login
// above level 0, silently, and stays open; the capitals and the re-synchronisation open.
TEST_F(tools, theChooserRefusesThreeToolsToARestrictedLoginAboveLevelZero)
{
    // Both settings are needed for the refusal: a restricted login and a level above 0.
    state.Restringido = true;
    state.NivelSeguridad = 1;
    for (int item = 1; item <= 3; ++item) {
        SCOPED_TRACE(item);
        TF_M_Desastre chooser(state);
        chooser.show();
        chooser.findChild<QButtonGroup*>(QStringLiteral("seleccion"))->button(item)->setChecked(true);
        QTest::keyClick(&chooser, Qt::Key_Return);
        EXPECT_TRUE(chooser.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &chooser);  // no tool over it
    }
    // Item 4 opens the capitals form over the chooser; it is left with Esc and the
    // chooser closes after it.
    articulo({{"CODIGO", 1}, {"DESCRIPCIO", "pera"}});
    referencia("841", "1", "pera");
    Cajas cajas;
    TF_M_Desastre chooser(state);
    chooser.show();
    chooser.findChild<QButtonGroup*>(QStringLiteral("seleccion"))->button(4)->setChecked(true);
    QString abierto;
    // Declared after the variables its slot refers to, so it is destroyed before them.
    QTimer vigia;  // answers the tool's form once it shows, whichever pass that is
    vigia.setInterval(0);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Passes over the chooser itself, hidden windows and widgets that are not forms,
            // leaving the form the chooser opened.
            if (w == &chooser || !w->isVisible() || !w->objectName().startsWith(QStringLiteral("TF_"))) continue;
            abierto = w->objectName();
            w->close();
        }
    });
    // Must be running before the key is pressed: the checks come straight after it, so the form
    // has to be found and closed while that press is still being handled.
    vigia.start();
    QTest::keyClick(&chooser, Qt::Key_Return);
    EXPECT_EQ(abierto, QStringLiteral("TF_Borradob"));
    // A completed run would have shown its closing message, so no box means the form was left
    // without starting.
    EXPECT_EQ(cajas.vistas(), 0);
    EXPECT_FALSE(chooser.isVisible());
}
