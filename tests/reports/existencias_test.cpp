// The below-minimum stock listing and the valued inventory driven as a person at the counter
// would: every item, the filter boxes and the supplier, the quantity masks, the family and
// tax-type groups, and the value columns and sums of each valuation checked by hand.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include "datamodel/fbusca1.h"
#include "datamodel/frmview1.h"
#include "datamodel/opciones.h"
#include "engine/udvfds.h"
#include "reports/fimp_art2.h"
#include "reports/fimp_art3.h"
#include "reports/registro.h"
#include "shell/formregistry.h"
#include "tests/reports/reportsfixture.h"

namespace {

using reports::forms::TF_IMP_ART2;
using reports::forms::TF_IMP_ART3;

// The tests fill small family, supplier and article tables, drive the two listing forms with
// clicks and keys, and compare the texts of the resulting preview with lists worked out by hand.
// The usual path is form, item, boxes, imprimir, and then the captured page read through ultimo,
// descripciones and linea. The fixture's records of previews, message boxes and errors grow during
// a test, so loops clear the ones they count before each case. The expected lists and sums all
// derive from the six articles in kArticulos, so a change to one row moves results in several
// tests.
struct Articulo {
    int codigo;
    std::string descripcion, referencia, secundaria;
    int familia;
    std::string tipo, diseno, talla, color;
    double existencia, minimo;
    int proveedor, iva;
    double costo, pvp;
};

// Stock under (MESA, O'REILLY, BANCO), equal to (SILLA, ESTANTE) and over (LAMPARA) the
// minimum; families 1 and 2 named, family 3 without record; suppliers 7 and 8.
const std::vector<Articulo> kArticulos = {
    {1, "MESA", "A100", "S9", 1, "AB", "D1", "40", "ROJO", 2, 5, 7, 1, 10, 20},
    {2, "SILLA", "B200", "S8", 2, "", "", "", "", 5, 5, 8, 2, 3.5, 6.25},
    {3, "LAMPARA", "C300", "S7", 1, "A", "D1", "", "AZUL", 9, 4, 7, 1, 12, 19.99},
    {4, "O'REILLY", "D400", "S6", 2, "A'B", "", "", "ROJO", 0.5, 1, 7, 3, 2, 3},
    {5, "BANCO", "0050", "", 3, "", "", "", "", -2, 0, 8, 2, 4, 8},
    {6, "ESTANTE", "E600", "S5", 3, "", "", "", "", 0, 0, 0, 1, 1, 2},
};

// Articles are recognised on a page by their description alone, so descriptions must stay distinct
// from each other and from any heading, family name or other text printed.
class stock : public reportstest::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // The family listings rely on BANCO and ESTANTE pointing to family 3, which is not added
        // here: that is what brings out the SIN DEFINIR heading.
        add(dm->TB_FAMILIAS, {{{"CODIGO_F", 1}, {"FAMILIA", "MUEBLES"}}, {{"CODIGO_F", 2}, {"FAMILIA", "ASIENTOS"}}});
        // ESTANTE has supplier 0, which matches neither record, so it drops out as soon as a
        // listing is narrowed to supplier 7 or 8.
        add(dm->TB_PROVEEDORES, {tercero(7, "SIETE"), tercero(8, "OCHO")});
        std::vector<Values> filas;
        for (const Articulo& a : kArticulos)
            filas.push_back({{"CODIGO", a.codigo},
                             {"DESCRIPCIO", a.descripcion},
                             {"REFERENCIA", a.referencia},
                             {"REF_SECUN", a.secundaria},
                             {"FAMILIA", a.familia},
                             {"TIPO", a.tipo},
                             {"DISENO", a.diseno},
                             {"TALLA", a.talla},
                             {"COLOR", a.color},
                             {"EXISTENCIA", a.existencia},
                             {"STOCK_M", a.minimo},
                             {"PROVEEDOR", a.proveedor},
                             {"IVA", a.iva},
                             {"COSTO_EU", a.costo},
                             {"PVP_EU", a.pvp}});
        add(dm->TB_ARTICULOS, filas);
    }
    static void clic(QAbstractButton* b)
    {
        // A fatal assertion leaves only this helper, not the calling test: a missing button is
        // recorded as a failure and the test goes on without the click.
        ASSERT_NE(b, nullptr);
        // The click lands near the left edge, where a check box or radio button has its indicator.
        // The centre of a wide one may lie outside its text, where Qt ignores the click.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // Builds the object name from the group and the number, so "seleccion2" with 1 looks for
    // "seleccion2_1". The lookup is case sensitive: "Seleccion1" and "seleccion2" must keep their
    // different first letters.
    static void elegir(QWidget& form, const char* grupo, int n)
    {
        reactivate(form);
        clic(form.findChild<QAbstractButton*>(QStringLiteral("%1_%2").arg(QLatin1String(grupo)).arg(n)));
    }
    // The descriptions listed by the last preview, in order.
    QStringList descripciones() const
    {
        QStringList todas;
        // The page's texts drive the outer loop, so the result keeps the printed order and not
        // that of kArticulos, and an article printed twice appears twice. Only a text equal to the
        // whole description counts.
        for (const QString& t : ultimo())
            for (const Articulo& a : kArticulos)
                if (t == QString::fromStdString(a.descripcion)) todas << t;
        return todas;
    }
    // The texts printed on the line of `descripcion` (the texts after it up to the next
    // article's description or the end).
    QStringList linea(const QString& descripcion) const
    {
        const QStringList t = ultimo();
        const int en = t.indexOf(descripcion);
        // A description that was not printed gives an empty list, which fails the callers'
        // comparisons.
        if (en < 0) return {};
        // Seven is the number of texts after the description on a full line of the valued
        // inventory. Empty fields leave no text, so on shorter lines the later ones move forward
        // and the tail may belong to whatever is printed next; callers then compare only the front
        // part.
        return t.mid(en + 1, 7);
    }
    static void umbral(QSpinBox* s, int valor)
    {
        s->setFocus();
        // Selecting everything makes the typed digits replace the old value; otherwise they would
        // be added to it.
        s->selectAll();
        QTest::keyClicks(s, QString::number(valor));
        // Confirms that the box accepted the number, since a spin box refuses or corrects keys
        // outside its range.
        ASSERT_EQ(s->value(), valor);
    }
};

// In code order. LAMPARA is the only one left out, with 9 in stock against a minimum of 4; SILLA
// (5 and 5) and ESTANTE (0 and 0) show that equality is enough to be listed.
const QStringList kBajoMinimos = {"MESA", "SILLA", "O'REILLY", "BANCO", "ESTANTE"};

TEST_F(stock, everyItemListsTheArticlesToOrUnderTheirMinimumNarrowedByBoxesAndSupplier)
{
    struct Caso {
        int item;
        QString desde, hasta;
        int caja;  // 0: none; 4 to 7: Edit4 (type) .. Edit7 (colour)
        QString valor, proveedor;
        QStringList listados;
    };
    // The expected orders tell the items apart: 0 goes by code, 1 by description, 2 by family and
    // then code, 3 by family and then description, 4 by reference. LAMPARA often meets the bounds
    // or boxes and is still absent because of its stock: from "A" to "C9" its C300 is within
    // range, yet only A100 and B200 are listed. "A'B" checks that a quote typed in a box is
    // searched as part of the text.
    const std::vector<Caso> casos = {
        {0, "", "", 0, "", "", kBajoMinimos},
        {0, "2", "5", 0, "", "", {"SILLA", "O'REILLY", "BANCO"}},
        {1, "", "", 0, "", "", {"BANCO", "ESTANTE", "MESA", "O'REILLY", "SILLA"}},
        {2, "", "", 0, "", "", {"MESA", "SILLA", "O'REILLY", "BANCO", "ESTANTE"}},
        {3, "2", "3", 0, "", "", {"O'REILLY", "SILLA", "BANCO", "ESTANTE"}},
        {4, "", "", 0, "", "", {"BANCO", "MESA", "SILLA", "O'REILLY", "ESTANTE"}},
        {4, "A", "C9", 0, "", "", {"MESA", "SILLA"}},
        // The supplier: only the article's first one.
        {0, "", "", 0, "", "7", {"MESA", "O'REILLY"}},
        {1, "", "", 0, "", "8", {"BANCO", "SILLA"}},
        // The boxes: the engine's "=" takes a field that starts with the text.
        {0, "", "", 4, "A", "", {"MESA", "O'REILLY"}},
        {0, "", "", 4, "A'B", "", {"O'REILLY"}},
        {0, "", "", 5, "D1", "", {"MESA"}},
        {2, "", "", 6, "40", "", {"MESA"}},
        {0, "", "", 7, "ROJO", "7", {"MESA", "O'REILLY"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        SCOPED_TRACE((c.valor + "|" + c.proveedor).toStdString());
        // Emptied so that the count of one below refers to this case's preview alone.
        pages.shown.clear();
        TF_IMP_ART2 form;
        showActive(form);
        item(form, c.item);
        typeIn(form, form.EDIT1, c.desde);
        typeIn(form, form.EDIT2, c.hasta);
        if (c.caja) typeIn(form, form.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(c.caja)), c.valor);
        // The supplier box is read-only until its tick is set, so the click has to come before the
        // typing.
        if (!c.proveedor.isEmpty()) {
            clic(form.fProveedor);
            typeIn(form, form.Edit3, c.proveedor);
        }
        imprimir(form);
        ASSERT_EQ(pages.shown.size(), 1u);
        EXPECT_EQ(descripciones(), c.listados);
        // The preview's title has two spellings, one for the two family items and another for the
        // rest, while the heading printed on the page is the same for all. The comparisons are
        // exact, accents and capitals included.
        EXPECT_EQ(pages.shown[0].title,
                  c.item == 2 || c.item == 3 ? "Relación de Artículos bajo Mínimo" : "Relación de Articulos bajo mínimos");
        EXPECT_TRUE(ultimo().contains("Relación de Artículos bajo Mínimos"));
        // A successful print closes the form and leaves the tables closed, which is why each case
        // builds a new form.
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(dm->TB_ARTICULOS.Active());
        EXPECT_FALSE(dm->TB_FAMILIAS.Active());
    }
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(stock, quantitiesPrintWithDecimalsOnlyWhenTheShopCountsThem)
{
    struct Caso {
        char opcion;
        QString existencia, minimo;
    };
    // O'REILLY has 0.5 in stock and a minimum of 1. With decimals they print as 0,50 and 1,00;
    // without them the half is rounded up to 1. The option changes only the printing: the article
    // is listed either way.
    for (const Caso& c : {Caso{'S', "0,50", "1,00"}, Caso{'N', "1", "1"}}) {
        SCOPED_TRACE(c.opcion);
        menu->OpcionesGenerales.Poner(datamodel::Opcion::DecimalesCantidad, c.opcion);
        pages.shown.clear();
        TF_IMP_ART2 form;
        showActive(form);
        typeIn(form, form.EDIT1, "4");
        typeIn(form, form.EDIT2, "4");
        imprimir(form);
        ASSERT_EQ(pages.shown.size(), 1u);
        EXPECT_EQ(descripciones(), QStringList({"O'REILLY"}));
        const QStringList l = linea("O'REILLY");
        // Stops here when the line is missing or short, before its first four texts (reference,
        // code, stock and minimum) are compared.
        ASSERT_GE(l.size(), 4);
        EXPECT_EQ(l.mid(0, 4), QStringList({"D400", "4", c.existencia, c.minimo})) << l.join('|').toStdString();
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(stock, theFamilyLayoutHeadsEachFamilyOnceWithSinDefinirForAFamilyWithoutRecord)
{
    // Both family items share the layout but order the articles within a family differently: SILLA
    // comes before O'REILLY in item 2 and after it in item 3. The position checks below hold for
    // both orders.
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        pages.shown.clear();
        TF_IMP_ART2 form;
        showActive(form);
        item(form, n);
        imprimir(form);
        ASSERT_EQ(pages.shown.size(), 1u);
        const QStringList t = ultimo();
        // One occurrence of each heading also makes the indexOf comparisons below meaningful: a
        // missing text would give -1 and pass as the earlier one.
        for (const char* familia : {"MUEBLES", "ASIENTOS", "SIN DEFINIR"}) EXPECT_EQ(t.count(familia), 1) << familia;
        EXPECT_LT(t.indexOf("MUEBLES"), t.indexOf("MESA"));
        EXPECT_LT(t.indexOf("MESA"), t.indexOf("ASIENTOS"));
        EXPECT_LT(t.indexOf("ASIENTOS"), t.indexOf("SILLA"));
        EXPECT_LT(t.indexOf("O'REILLY"), t.indexOf("SIN DEFINIR"));
        EXPECT_LT(t.indexOf("SIN DEFINIR"), t.indexOf("BANCO"));
        EXPECT_FALSE(t.contains("LAMPARA"));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(stock, theSupplierBoxFollowsItsTickAndIsSearchedWithF10)
{
    TF_IMP_ART2 form;
    showActive(form);
    // Silver marks the box as closed for typing; colour, read-only state and focus policy are
    // checked together because they must change together with the tick.
    const QColor plata(0xC0, 0xC0, 0xC0);
    EXPECT_TRUE(form.Edit3->isReadOnly());
    EXPECT_EQ(form.Edit3->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form.Edit3->palette().color(QPalette::Base), plata);
    // The search waits for the tick.
    {
        // The handler is set before the click, since it has to be waiting when the search opens;
        // visto tells whether it was reached. Here it would only close the window.
        EnLaBusqueda nada([](datamodel::forms::TfrmVisor1& v) { v.close(); });
        clic(form.btn_buscar_proveedor);
        EXPECT_FALSE(nada.visto);
    }
    clic(form.fProveedor);
    EXPECT_FALSE(form.Edit3->isReadOnly());
    EXPECT_NE(form.Edit3->palette().color(QPalette::Base), plata);
    captura(form, QStringLiteral("tf_imp_art2"));
    QString titulo;
    {
        EnLaBusqueda elegir([&titulo](datamodel::forms::TfrmVisor1& v) {
            // The title is copied while the search window is open, to be compared once it has
            // gone.
            titulo = v.windowTitle();
            QTest::keyClicks(v.ed_buscar, QStringLiteral("OCHO"));
            QTest::keyClick(v.ed_buscar, Qt::Key_Return);
        });
        // F10 acts on the box that has the focus: from here it searches suppliers, while from the
        // other filter boxes it searches articles.
        form.Edit3->setFocus();
        key(form, Qt::Key_F10);
        EXPECT_TRUE(elegir.visto);
    }
    EXPECT_EQ(titulo, "Busqueda en el Fichero de Proveedores");
    EXPECT_EQ(form.Edit3->text(), "8");
    // Untick: emptied, read-only and silver again.
    clic(form.fProveedor);
    EXPECT_EQ(form.Edit3->text(), "");
    EXPECT_TRUE(form.Edit3->isReadOnly());
    EXPECT_EQ(form.Edit3->palette().color(QPalette::Base), plata);
    // Ticked and left empty: cleared at the print, every supplier listed.
    clic(form.fProveedor);
    imprimir(form);
    // The print itself removed the tick. The form object outlives its window, so its boxes can
    // still be read.
    EXPECT_FALSE(form.fProveedor->isChecked());
    ASSERT_EQ(pages.shown.size(), 1u);
    EXPECT_EQ(descripciones(), kBajoMinimos);
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(stock, badBoundsAndASupplierWithLettersAreToldAndPrintNothing)
{
    struct Caso {
        int item;
        QString desde, hasta, proveedor, mensaje;
    };
    // The pair 20 and 3 proves that codes are compared as numbers: as texts, "20" would come
    // before "3" and the bounds would be accepted. The number errors cover the lower bound, the
    // upper bound and the supplier in turn.
    const std::vector<Caso> casos = {
        {0, "20", "3", "", "El Codigo Inicial no puede ser mayor que el final"},
        {1, "S", "B", "", "El Articulo Inicial no puede ser mayor que el Final"},
        {3, "3", "1", "", "La Familia Inicial no puede ser mayor que la final"},
        {4, "D", "A", "", "La Referencia Inicial no puede ser mayor que la Final"},
        {0, "1X", "", "", "'1X' no es un número entero válido"},
        {2, "", "FAM", "", "'FAM' no es un número entero válido"},
        {0, "", "", "7X", "'7X' no es un número entero válido"},
    };
    // One form serves every case because a refused print leaves it open.
    TF_IMP_ART2 form;
    showActive(form);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        boxes.seen.clear();
        item(form, c.item);
        typeIn(form, form.EDIT1, c.desde);
        typeIn(form, form.EDIT2, c.hasta);
        // A click toggles the tick, so it is given only when the present state differs from the
        // one the case needs.
        if (form.fProveedor->isChecked() != !c.proveedor.isEmpty()) clic(form.fProveedor);
        if (!c.proveedor.isEmpty()) typeIn(form, form.Edit3, c.proveedor);
        imprimir(form);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, c.mensaje);
        EXPECT_TRUE(pages.shown.empty());
        EXPECT_TRUE(form.isVisible());
        // The focus goes back to the lower bound even when the wrong value is in the upper bound
        // or the supplier box.
        EXPECT_EQ(focusName(form), "EDIT1");
    }
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
}

TEST_F(stock, f10InAFilterBoxSearchesForTheUpperBound)
{
    // Both listings are handled through their common base ConsultaImpresa, so the same steps check
    // the same behaviour in each.
    for (int forma : {2, 3}) {
        SCOPED_TRACE(forma);
        std::unique_ptr<reports::forms::ConsultaImpresa> form;
        if (forma == 2) form = std::make_unique<TF_IMP_ART2>();
        else form = std::make_unique<TF_IMP_ART3>();
        showActive(*form);
        item(*form, 4);
        for (int caja : {4, 7}) {
            form->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(caja))->setFocus();
            EnLaBusqueda elegir([](datamodel::forms::TfrmVisor1& v) {
                // Typing "C3" leads to LAMPARA's reference C300, and Return takes it. The value
                // goes to the upper bound, not to the filter box where F10 was pressed, and the
                // lower bound stays empty.
                QTest::keyClicks(v.ed_buscar, QStringLiteral("C3"));
                QTest::keyClick(v.ed_buscar, Qt::Key_Return);
            });
            key(*form, Qt::Key_F10);
            EXPECT_TRUE(elegir.visto);
            EXPECT_EQ(form->EDIT2->text(), "C300");
            EXPECT_EQ(form->EDIT1->text(), "");
            // Emptied so that the second box has to fill it by itself.
            form->EDIT2->clear();
        }
        // The search works on the field of the chosen item, here item 4, the reference.
        EXPECT_EQ(form->FBusca1->Campos.first(), "Referencia");
    }
    EXPECT_TRUE(errors.empty());
}

// The valued inventory. By hand, with stock above 0 (MESA 2, SILLA 5, LAMPARA 9, O'REILLY 0.5):
// at cost 20 + 17.50 + 108 + 1 = 146.50, at sale price 40 + 31.25 + 179.91 + 1.50 = 252.66,
// stock 16.5.
TEST_F(stock, eachValuationPrintsItsColumnsAndSums)
{
    struct Caso {
        int valoracion;
        QString titulo1, titulo2;
        QStringList mesa;  // MESA's two value columns
        QStringList sumas, ausentes;
    };
    // The first valuation prints two totals per article; the other two print the unit price and
    // its total. MESA, with 2 in stock, cost 10 and price 20, shows 20,00 for three different
    // reasons: total cost, total cost again and unit price. The headings and the absent sum tell
    // those cases apart.
    const std::vector<Caso> casos = {
        {0, "Costo TT.", "Venta TT.", {"20,00", "40,00"}, {"146,50", "252,66"}, {}},
        {1, "Costo", "Costo TT.", {"10,00", "20,00"}, {"146,50"}, {"252,66"}},
        {2, "Venta", "Venta TT.", {"20,00", "40,00"}, {"252,66"}, {"146,50"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valoracion);
        pages.shown.clear();
        TF_IMP_ART3 form;
        showActive(form);
        elegir(form, "Seleccion1", c.valoracion);
        imprimir(form);
        ASSERT_EQ(pages.shown.size(), 1u);
        EXPECT_EQ(pages.shown[0].title, "Relación de Artículos : Inventario Valorado");
        // The stock condition is left as the form opens with it, which lists only stock above 0:
        // BANCO (-2) and ESTANTE (0) are out.
        EXPECT_EQ(descripciones(), QStringList({"MESA", "SILLA", "LAMPARA", "O'REILLY"}));
        const QStringList t = ultimo();
        EXPECT_TRUE(t.contains(c.titulo1));
        EXPECT_TRUE(t.contains(c.titulo2));
        // Description, design, reference, secondary reference, code, the two values, stock.
        EXPECT_EQ(linea("MESA"), QStringList({"D1", "A100", "S9", "1", c.mesa[0], c.mesa[1], "2"}));
        // Found exactly once, so the sum is neither repeated nor equal to another figure on the
        // page.
        for (const QString& s : c.sumas) EXPECT_EQ(t.count(s), 1) << s.toStdString();
        for (const QString& s : c.ausentes) EXPECT_FALSE(t.contains(s)) << s.toStdString();
        // Quantities print without a trailing zero, 16,5 and not 16,50, unlike the money values.
        EXPECT_TRUE(t.contains("16,5")) << t.join('|').toStdString();
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(stock, theStockConditionChoosesTheArticlesAndTheirSums)
{
    struct Caso {
        int condicion, valor;
        QStringList listados;
        QString costo, venta;
    };
    // Both thresholds are strict: above 0 leaves out ESTANTE with 0, and below 5 leaves out SILLA
    // with 5. Above 4, the cost is 17.50 + 108 = 125.50 and the sale 31.25 + 179.91 = 211.16.
    // Below 5, the cost is 20 + 1 - 8 + 0 = 13 and the sale 40 + 1.50 - 16 + 0 = 25.50.
    const std::vector<Caso> casos = {
        {0, 0, {"MESA", "SILLA", "LAMPARA", "O'REILLY"}, "146,50", "252,66"},
        {0, 4, {"SILLA", "LAMPARA"}, "125,50", "211,16"},
        // Every article, negative stock included: BANCO -2 enters the sums as -8 and -16.
        {1, 0, {"MESA", "SILLA", "LAMPARA", "O'REILLY", "BANCO", "ESTANTE"}, "138,50", "236,66"},
        {2, 5, {"MESA", "O'REILLY", "BANCO", "ESTANTE"}, "13,00", "25,50"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.condicion);
        pages.shown.clear();
        TF_IMP_ART3 form;
        showActive(form);
        elegir(form, "seleccion2", c.condicion);
        // Each condition has its own threshold box, valor_e for "above" and valor_e1 for "below";
        // condition 1 needs none.
        if (c.condicion == 0) umbral(form.valor_e, c.valor);
        if (c.condicion == 2) umbral(form.valor_e1, c.valor);
        imprimir(form);
        ASSERT_EQ(pages.shown.size(), 1u);
        EXPECT_EQ(descripciones(), c.listados);
        const QStringList t = ultimo();
        EXPECT_TRUE(t.contains(c.costo)) << t.join('|').toStdString();
        EXPECT_TRUE(t.contains(c.venta));
        if (c.condicion == 1) {
            // BANCO has no design and no secondary reference, so its line starts at the reference
            // and takes five texts instead of seven.
            EXPECT_EQ(linea("BANCO").mid(0, 5), QStringList({"0050", "5", "-8,00", "-16,00", "-2"}));
        }
    }
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(stock, theGroupedInventorySumsEachFamilyOrTaxTypeAndTheWhole)
{
    // Each group: its head, its articles (in any order) and its cost, sale and stock sums.
    struct Grupo {
        QString cabeza;
        QStringList articulos, sumas;
    };
    struct Caso {
        int item, condicion;
        QString desde, hasta;
        std::vector<Grupo> grupos;
        QString costo, venta;
    };
    const QString impuesto = "- TIPO DE IMPUESTO";
    // Family 3 has no group in the first case because its articles have stock -2 and 0 and the
    // condition asks for more than 0. In the second, tax type 2 joins SILLA and BANCO: cost 17.50
    // - 8 = 9.50, sale 31.25 - 16 = 15.25, stock 5 - 2 = 3. In the third, codes 1 to 4 drop BANCO
    // and ESTANTE; read as tax types, the same bounds would have kept them.
    const std::vector<Caso> casos = {
        {2,
         0,
         "",
         "",
         {{"MUEBLES", {"MESA", "LAMPARA"}, {"128,00", "219,91", "11"}},
          {"ASIENTOS", {"SILLA", "O'REILLY"}, {"18,50", "32,75", "5,5"}}},
         "146,50",
         "252,66"},
        {6,
         1,
         "",
         "",
         {{impuesto, {"MESA", "LAMPARA", "ESTANTE"}, {"128,00", "219,91", "11"}},
          {impuesto, {"SILLA", "BANCO"}, {"9,50", "15,25", "3"}},
          {impuesto, {"O'REILLY"}, {"1,00", "1,50", "0,5"}}},
         "138,50",
         "236,66"},
        // The bounds of the tax-type item are article codes, not tax types.
        {6,
         1,
         "1",
         "4",
         {{impuesto, {"MESA", "LAMPARA"}, {"128,00", "219,91", "11"}},
          {impuesto, {"SILLA"}, {"17,50", "31,25", "5"}},
          {impuesto, {"O'REILLY"}, {"1,00", "1,50", "0,5"}}},
         "146,50",
         "252,66"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        SCOPED_TRACE(c.desde.toStdString());
        pages.shown.clear();
        TF_IMP_ART3 form;
        showActive(form);
        item(form, c.item);
        elegir(form, "seleccion2", c.condicion);
        typeIn(form, form.EDIT1, c.desde);
        typeIn(form, form.EDIT2, c.hasta);
        imprimir(form);
        ASSERT_EQ(pages.shown.size(), 1u);
        const QStringList t = ultimo();
        // Where the search for the next group starts. The tax-type groups share one heading text,
        // so without it each search would find the first group again.
        int desde = 0;
        for (const Grupo& g : c.grupos) {
            SCOPED_TRACE(g.articulos.join(',').toStdString());
            const int en = t.indexOf(g.cabeza, desde);
            ASSERT_GE(en, 0) << t.join('|').toStdString();
            // Walks from the heading through the occurrences of the first sum until the three sums
            // stand one after another, since one figure alone could belong to an article's line.
            // When none is left indexOf gives -1, which ends the loop and fails the assertion
            // below.
            int suma = en;
            while (suma >= 0 && t.mid(suma, 3) != g.sumas) suma = t.indexOf(g.sumas[0], suma + 1);
            ASSERT_GT(suma, en) << t.join('|').toStdString();
            QStringList dentro;
            // The articles are looked for only between the heading and the sums. They are gathered
            // in the order of kArticulos, not of the page, hence the comparison as sets.
            for (const Articulo& a : kArticulos)
                if (t.mid(en, suma - en).contains(QString::fromStdString(a.descripcion)))
                    dentro << QString::fromStdString(a.descripcion);
            EXPECT_EQ(QSet<QString>(dentro.begin(), dentro.end()), QSet<QString>(g.articulos.begin(), g.articulos.end()));
            // Continues after this group's heading, so that an identical heading found next
            // belongs to a later group.
            desde = suma;
        }
        // The whole listing's value sums at the end.
        EXPECT_EQ(t.mid(t.size() - 2), QStringList({c.costo, c.venta})) << t.join('|').toStdString();
        EXPECT_EQ(t.contains("MUEBLES"), c.item == 2);
    }
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(stock, aReferenceUpperBoundIsPaddedAndAValuationChangeEmptiesTheBounds)
{
    TF_IMP_ART3 form;
    showActive(form);
    item(form, 4);
    typeIn(form, form.EDIT1, "A");
    typeIn(form, form.EDIT2, "C9");
    // Changing the valuation empties both bounds but keeps the chosen item, so they have to be
    // typed again before printing.
    elegir(form, "Seleccion1", 1);
    EXPECT_EQ(form.EDIT1->text(), "");
    EXPECT_EQ(form.EDIT2->text(), "");
    EXPECT_EQ(form.Item(), 4);
    typeIn(form, form.EDIT1, "A");
    typeIn(form, form.EDIT2, "C9");
    captura(form, QStringLiteral("tf_imp_art3"));
    imprimir(form);
    // The print fills the bound with blanks on the right, and the box shows it. C300 still falls
    // under it because "3" sorts before "9", so LAMPARA is listed; D400 stays out.
    EXPECT_EQ(form.EDIT2->text(), "C9           ");
    ASSERT_EQ(pages.shown.size(), 1u);
    EXPECT_EQ(descripciones(), QStringList({"MESA", "SILLA", "LAMPARA"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(stock, aTaxTypeBoundWithLettersIsToldAndPrintsNothing)
{
    TF_IMP_ART3 form;
    showActive(form);
    // The bounds of this item are article codes, so the errors are those of whole numbers and of
    // the code range.
    item(form, TF_IMP_ART3::kItemImpuestos);
    typeIn(form, form.EDIT1, "IVA");
    imprimir(form);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "'IVA' no es un número entero válido");
    typeIn(form, form.EDIT1, "9");
    typeIn(form, form.EDIT2, "1");
    imprimir(form);
    // The boxes are not cleared between the two prints, so the second message is added after the
    // first.
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1].text, "El Codigo Inicial no puede ser mayor que el final");
    EXPECT_TRUE(pages.shown.empty());
    EXPECT_TRUE(form.isVisible());
}

TEST_F(stock, theMainWindowOpensBothListingsFromTheArticlesSection)
{
    // The helper's answer is compared in the order of the pairs, so each menu position must open
    // its own form.
    EXPECT_EQ(abiertasDesdeElMenu(1, {{5, "TF_IMP_ART2"}, {7, "TF_IMP_ART3"}}), QStringList({"TF_IMP_ART2", "TF_IMP_ART3"}));
    // Opening the listings from the menu must not leave their tables open afterwards.
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
    EXPECT_FALSE(dm->TB_FAMILIAS.Active());
}

}  // namespace
