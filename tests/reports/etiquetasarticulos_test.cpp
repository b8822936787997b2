// The article labels as a person at the counter prints them: a range of the article table,
// articles picked one by one into "datos_tmp.dbf", and the import lines whose sale price
// changed; each of the three layouts placed on Letter sheets two labels across.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "engine/udvfds.h"
#include "platform/qt/dbgrid.h"
#include "reports/datostmp.h"
#include "reports/fimp_art.h"
#include "reports/fimp_art4.h"
#include "reports/fimp_art5.h"
#include "reports/registro.h"
#include "shell/formregistry.h"
#include "tests/reports/reportsfixture.h"

namespace {

using reports::forms::kItemEtiquetasSeleccion;
using reports::forms::TF_IMP_ART4;
using reports::forms::TF_IMP_ART5;

// Drives the label forms with keys and clicks and compares the captured preview with fixed
// expectations. kArticulos feeds both sides: articulos() writes its rows to the article table, and
// the tests look for the same descriptions, codes and prices among the printed texts. kModelos
// holds the measurements of the three layouts, which columna and itemOf turn into checks on place.
// TF_IMP_ART4 prints from the article table or, for picked articles, by way of the work table,
// while TF_IMP_ART5 prints from ayala, which lineas() must fill and open first. Loops that expect
// a single preview per form clear pages.shown before printing.
struct Articulo {
    int codigo;
    std::string descripcion, referencia;
    int familia;
    double precio;
    // The price as expected from the article table with three decimals, and as expected after the
    // picked-article work table has rounded it: 12.346 is "12,346" in the first and "12,35" in the
    // second.
    std::string precioTabla, precioDosDecimales;
};

// Prices away from the half cent, so both roundings are plain.
const std::vector<Articulo> kArticulos = {
    {2, "SILLA", "B200", 2, 12.346, "12,346", "12,35"},
    {10, "LAMPARA", "C300", 1, 1234.567, "1.234,567", "1.234,57"},
    {100, "O'REILLY", "D400", 4, 0.5, "0,500", "0,50"},
    {5, "BANCO", "0050", 3, 7, "7,000", "7,00"},
};

// Finds the expected data by code. The reference points into kArticulos, which lives as long as
// the program, so a caller may keep it.
const Articulo& articulo(int codigo)
{
    // The loop variable has to stay a reference: with a copy, the function would return a
    // reference to a local that is gone.
    for (const Articulo& a : kArticulos)
        if (a.codigo == codigo) return a;
    // An unknown code is a mistake in the test itself, so it throws instead of handing back some
    // other article.
    throw std::logic_error("no such article");
}

// One layout as the page model places it: label height, the sheet's left margin, labels a
// page, and the texts of a label with their place on it (left, top; the price by its right
// edge).
struct Modelo {
    // Position in the drop-down, which modelo() reaches by that many presses of Down; it also
    // numbers the saved image.
    int indice;
    QString nombre;
    // In millimetres. The height decides how many labels fit: 259.4 usable divided by 33.6 gives 7
    // a column, and by 37.6 gives 6, hence 14 and 12 a page.
    double alto, margen;
    int porPagina;
    // Whether the layout prints the code and the reference. Where one is false its positions below
    // are 0 and the tests don't read them.
    bool codigo, referencia;
    // Offsets in millimetres from the label's own top left corner, so the same numbers serve both
    // columns once the label's origin is added. The description's top and the reference's left are
    // not here, being written as 2.4 and 31.8 in the checks.
    double descripcionLeft, codigoLeft, codigoTop, referenciaTop, precioRight, precioTop, euroLeft, euroTop;
    // Font size shared by the price and the euro sign.
    double precioPuntos;
};

// Letter: 215.9 x 279.4 mm; top and bottom margins 10, right 0.16.
const std::vector<Modelo> kModelos = {
    {0, "Articulos", 33.6, 24.0, 14, true, true, 2.1, 31.8, 8.5, 13.8, 84.9, 20.6, 86.5, 20.6, 20},
    {1, "Cod. Barras", 33.6, 24.0, 14, false, false, 5.0, 0, 0, 0, 76.7, 16.9, 78.8, 17.2, 26},
    {2, "Etiquetas Super", 37.6, 4.0, 12, true, false, 4.2, 19.3, 7.9, 0, 76.5, 14.0, 81.0, 14.3, 48},
};

double columna(const Modelo& m) { return (215.9 - m.margen - 0.16) / 2; }

// Finds the n-th item, counted from 0, whose whole text equals `text`, or null when there are not
// that many. The pointer goes into the page's own items, so it must not outlive the preview;
// callers assert it is not null before using it.
const report::PageItem* itemOf(const report::Page& page, const QString& text, int n = 0)
{
    // The order of the two conditions matters: n goes down only on a matching text, so other items
    // don't use up the count.
    for (const auto& i : page.items)
        if (i.text == text && n-- == 0) return &i;
    return nullptr;
}

// Adds to the common reports fixture the article rows, the import table and the helpers that cut a
// flat list of printed texts back into labels.
class labels : public reportstest::ReportsTest {
protected:
    // Fills families and articles. The extra rows take codes from 1000 up, so in code order they
    // follow the four known articles, and they have neither reference nor family.
    void articulos(int extra = 0)
    {
        // Families 3 and 4, used by BANCO and O'REILLY, get no record here, so the family cases
        // also cover articles whose family is not in the table.
        add(dm->TB_FAMILIAS, {{{"CODIGO_F", 1}, {"FAMILIA", "MUEBLES"}}, {{"CODIGO_F", 2}, {"FAMILIA", "ASIENTOS"}}});
        std::vector<Values> filas;
        for (const Articulo& a : kArticulos)
            filas.push_back({{"CODIGO", a.codigo},
                             {"DESCRIPCIO", a.descripcion},
                             {"REFERENCIA", a.referencia},
                             {"FAMILIA", a.familia},
                             {"PVP0_EU", a.precio}});
        for (int n = 0; n < extra; ++n)
            filas.push_back({{"CODIGO", 1000 + n}, {"DESCRIPCIO", "EXTRA " + std::to_string(n)}, {"PVP0_EU", 1.0}});
        add(dm->TB_ARTICULOS, filas);
    }
    // The layout chosen in the drop-down by keys, as a cashier does.
    static void modelo(QWidget& form, QComboBox* caja, int indice)
    {
        reactivate(form);
        caja->setFocus();
        // Home first makes the count of Down presses start from the top, whatever was selected
        // before.
        QTest::keyClick(caja, Qt::Key_Home);
        for (int i = 0; i < indice; ++i) QTest::keyClick(caja, Qt::Key_Down);
        // A failed ASSERT leaves just this helper and the test goes on, so later failures about
        // positions may come from a layout that was not chosen.
        ASSERT_EQ(caja->currentIndex(), indice);
    }
    static void clicEnLista(TF_IMP_ART4& form, const QString& codigo)
    {
        QListWidget* lista = form.pn_selec->pn_seleccionados;
        // An exact match is needed because codes contain one another: "10" must not also find
        // "100".
        const auto encontrados = lista->findItems(codigo, Qt::MatchExactly);
        // Also guards the [0] below when the code is not in the list.
        ASSERT_EQ(encontrados.size(), 1);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(encontrados[0]).center());
    }
    // The descriptions of the last preview, in printing order.
    QStringList descripciones() const
    {
        QStringList todas;
        if (pages.shown.empty()) return todas;
        // Walks the printed texts on the outside and the known articles on the inside, so the
        // result keeps printing order and repeats an article printed twice. The "EXTRA" rows are
        // left out.
        for (const QString& t : pages.texts(pages.shown.size() - 1))
            for (const Articulo& a : kArticulos)
                if (t == QString::fromStdString(a.descripcion)) todas << t;
        return todas;
    }
    // The texts of label `n` of the last preview (from its description to the next one).
    QStringList etiqueta(const QString& descripcion, int n = 0) const
    {
        const QStringList t = ultimo();
        int en = -1;
        // As in itemOf, n counts matching descriptions alone, so n = 1 is the second label of the
        // same article.
        for (int i = 0; i < t.size(); ++i)
            if (t[i] == descripcion && n-- == 0) {
                en = i;
                break;
            }
        if (en < 0) return {};
        QStringList l{t[en]};
        for (int i = en + 1; i < t.size(); ++i) {
            bool otra = false;
            for (const Articulo& a : kArticulos) otra = otra || t[i] == QString::fromStdString(a.descripcion);
            if (otra || t[i].startsWith(QLatin1String("EXTRA "))) break;
            l << t[i];
        }
        return l;
    }
    // The import's work table "ayala.dbf" as the wholesaler import leaves it: open, with the
    // fields the labels read.
    struct Linea {
        // One import line. In these tests a valor4 of "X" marks a changed price and gets a label;
        // an empty one or a blank does not.
        int codigo;
        std::string referencia, descripcion;
        double pvp;
        std::string valor4;
    };
    // Closes the import table before the base fixture is taken down, and only if a test opened it,
    // since most tests here don't call lineas().
    void TearDown() override
    {
        if (ayala.Active()) ayala.Close();
        ReportsTest::TearDown();
    }
    // Creates and opens the table, then appends the lines in the order given, which is the order
    // the labels are expected in. It stays open on return because TF_IMP_ART5 is given an open
    // table.
    void lineas(const std::vector<Linea>& ls)
    {
        // Name, type, width and decimals of the fields. The price keeps three decimals, so 15.256
        // is stored whole and the rounding to 15,26 seen in the tests happens after this point.
        ayala.DbfFields = {"CODIGO,N,6,0", "REFERENCIA,C,15,0", "DESCRIPCIO,C,50,0", "PVP_N_EU,N,9,3", "VALOR4,C,1,0"};
        ayala.TableLanguage = engine::TDvTableLanguage::tlOem;
        ayala.CreateIfNotFound = true;
        ayala.SetDbfFileName(file("ayala.dbf"));
        ayala.Open();
        ASSERT_TRUE(ayala.Active());
        for (const Linea& l : ls) {
            ayala.Append();
            ayala.FieldByName("CODIGO").SetAsInteger(l.codigo);
            ayala.FieldByName("REFERENCIA").SetAsString(l.referencia);
            ayala.FieldByName("DESCRIPCIO").SetAsString(l.descripcion);
            ayala.FieldByName("PVP_N_EU").SetAsFloat(l.pvp);
            ayala.FieldByName("VALOR4").SetAsString(l.valor4);
            ayala.Post();
        }
    }
    // The lines the table shows when walked.
    int visibles()
    {
        // Counts by walking, so a filter left on the table shows up as a smaller number. The walk
        // leaves the table at its end.
        int n = 0;
        for (ayala.First(); !ayala.Eof(); ayala.Next()) ++n;
        return n;
    }
    // Handed by reference to the forms under test. Those are locals of the test bodies, so they
    // are gone before this member is.
    engine::TDvDbf ayala;
};

// The layout of each range: texts and places per label, the sheet's two columns filled down
// then across, and as many labels a page as the sizes allow.
TEST_F(labels, eachLayoutPlacesItsTextsAndFillsTheSheetDownThenAcross)
{
    articulos(20);  // 24 articles: two sheets
    for (const Modelo& m : kModelos) {
        SCOPED_TRACE(m.nombre.toStdString());
        // The fixture gathers previews across the loop; without this the count of 1 below would
        // fail from the second layout on.
        pages.shown.clear();
        TF_IMP_ART4 form;
        showActive(form);
        EXPECT_EQ(form.windowTitle(), "Consultas Impresas  \"Etiquetas de Articulos\"");
        EXPECT_EQ(form.Seleccion1->currentText(), "Articulos");
        modelo(form, form.Seleccion1, m.indice);
        EXPECT_EQ(form.Seleccion1->currentText(), m.nombre);
        imprimir(form);  // code kind, both bounds empty: every article in code order
        // Empty bounds are replaced on the form by the widest code range, and the boxes show it
        // after printing.
        EXPECT_EQ(form.EDIT1->text(), "0");
        EXPECT_EQ(form.EDIT2->text(), "9999999");
        ASSERT_EQ(pages.shown.size(), 1u);
        const report::PreparedReport& hoja = pages.shown[0];
        EXPECT_EQ(hoja.title, "Relación de Artículos : Inventario Valorado");
        EXPECT_EQ(hoja.setup.paper, report::Paper::Letter);
        EXPECT_FALSE(hoja.setup.landscape);
        ASSERT_EQ(hoja.pageCount(), 2);
        // Code order is numeric: 2, 5, 10, 100. Text order would put 10 and 100 ahead of 2.
        EXPECT_EQ(descripciones(), QStringList({"SILLA", "BANCO", "LAMPARA", "O'REILLY"}));
        const report::Page& p = hoja.pages[0];
        // With VENDARO_CAPTURAS=<folder>, the sheet for a person to look at.
        const QString carpeta = qEnvironmentVariable("VENDARO_CAPTURAS");
        if (!carpeta.isEmpty()) hoja.image(0, 50).save(carpeta + QStringLiteral("/etiquetas_%1.png").arg(m.indice));

        // The first label (SILLA, code 2) at the sheet's top left corner.
        const double x = m.margen, y = 10;
        const report::PageItem* d = itemOf(p, QStringLiteral("SILLA"));
        ASSERT_NE(d, nullptr);
        EXPECT_NEAR(d->rect.left(), x + m.descripcionLeft, 0.01);
        EXPECT_NEAR(d->rect.top(), y + 2.4, 0.01);
        EXPECT_TRUE(d->font.bold);
        EXPECT_EQ(d->font.size, 10);
        const report::PageItem* precio = itemOf(p, QStringLiteral("12,346"));
        ASSERT_NE(precio, nullptr);
        // The price is aligned right, so its right edge is what stays put when the number of
        // digits changes.
        EXPECT_NEAR(precio->rect.right(), x + m.precioRight, 0.01);
        EXPECT_NEAR(precio->rect.top(), y + m.precioTop, 0.01);
        EXPECT_EQ(precio->font.size, m.precioPuntos);
        EXPECT_TRUE(precio->flags & Qt::AlignRight);
        const report::PageItem* euro = itemOf(p, QStringLiteral("€"));
        ASSERT_NE(euro, nullptr);
        EXPECT_NEAR(euro->rect.left(), x + m.euroLeft, 0.01);
        EXPECT_NEAR(euro->rect.top(), y + m.euroTop, 0.01);
        EXPECT_EQ(euro->font.size, m.precioPuntos);

        const QStringList silla = etiqueta(QStringLiteral("SILLA"));
        EXPECT_EQ(silla.contains(QStringLiteral("Código :")), m.codigo) << silla.join('|').toStdString();
        // Compares whole texts, so the 2 inside the price "12,346" doesn't count as the code.
        EXPECT_EQ(silla.contains(QStringLiteral("2")), m.codigo);
        EXPECT_EQ(silla.contains(QStringLiteral("Referencia :")), m.referencia);
        EXPECT_EQ(silla.contains(QStringLiteral("B200")), m.referencia);
        if (m.codigo) {
            const report::PageItem* c = itemOf(p, QStringLiteral("2"));
            ASSERT_NE(c, nullptr);
            EXPECT_NEAR(c->rect.left(), x + m.codigoLeft, 0.01);
            EXPECT_NEAR(c->rect.top(), y + m.codigoTop, 0.01);
        }
        if (m.referencia) {
            const report::PageItem* r = itemOf(p, QStringLiteral("B200"));
            ASSERT_NE(r, nullptr);
            // The left edge is a plain number because just one layout prints the reference.
            EXPECT_NEAR(r->rect.left(), x + 31.8, 0.01);
            EXPECT_NEAR(r->rect.top(), y + m.referenciaTop, 0.01);
        }
        // Every price from the article table with its three decimals.
        for (const Articulo& a : kArticulos) EXPECT_TRUE(ultimo().contains(QString::fromStdString(a.precioTabla)));

        // Down the left column one label under the other, then the right column from the top.
        const report::PageItem* banco = itemOf(p, QStringLiteral("BANCO"));
        ASSERT_NE(banco, nullptr);
        EXPECT_NEAR(banco->rect.left(), x + m.descripcionLeft, 0.01);
        // BANCO, code 5, is the second label, one label height lower: 10 + 33.6 + 2.4 = 46 in the
        // first layout.
        EXPECT_NEAR(banco->rect.top(), y + m.alto + 2.4, 0.01);
        // Labels in one column. With 7, the eighth label opens the right column; four known
        // articles come before the extras, so it is EXTRA 3 (7 - 4) and the left column ends with
        // EXTRA 2 (7 - 5).
        const int porColumna = m.porPagina / 2;
        // The articles in code order: 2, 5, 10, 100, then 1000.. as EXTRA 0..
        const QString primeraDerecha = QStringLiteral("EXTRA %1").arg(porColumna - 4);
        const report::PageItem* derecha = itemOf(p, primeraDerecha);
        ASSERT_NE(derecha, nullptr);
        // In the first layout this is 24 + 95.87 + 2.1 = 121.97.
        EXPECT_NEAR(derecha->rect.left(), x + columna(m) + m.descripcionLeft, 0.01);
        EXPECT_NEAR(derecha->rect.top(), y + 2.4, 0.01);
        const QString ultimaIzquierda = QStringLiteral("EXTRA %1").arg(porColumna - 5);
        const report::PageItem* abajo = itemOf(p, ultimaIzquierda);
        ASSERT_NE(abajo, nullptr);
        EXPECT_NEAR(abajo->rect.top(), y + (porColumna - 1) * m.alto + 2.4, 0.01);
        // Takes the 2.4 offset off to get the label's top, then adds its height: seven labels of
        // 33.6 end at 245.2, within 269.4, while an eighth would end at 278.8.
        EXPECT_LE(abajo->rect.top() - 2.4 + m.alto, 279.4 - 10 + 0.01);
        // A sheet holds what the sizes allow, the rest goes on the next.
        int enPrimera = 0;
        // Counts descriptions, one to a label, on the first sheet alone: 14 of the 24 articles, or
        // 12 with the tall layout.
        for (const QString& t : p.texts())
            if (t.startsWith(QLatin1String("EXTRA ")) || descripciones().contains(t)) ++enPrimera;
        EXPECT_EQ(enPrimera, m.porPagina);
        // After a print this form closes by itself and closes the article table, which is why the
        // loop makes a new one for each layout.
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(dm->TB_ARTICULOS.Active());
    }
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(labels, eachItemPrintsItsRangeInItsOrder)
{
    articulos();
    struct Caso {
        // Kind of range: 0 code, 1 description, 2 family, 3 reference. It decides both how the
        // bounds are compared and the printing order.
        int item;
        QString desde, hasta;
        QStringList impresas;
    };
    const QString zetas(50, 'Z');
    // Both bounds are included: 5 to 10 prints BANCO and LAMPARA, whose codes are exactly those.
    // Text bounds need not exist as values: "L" to "P" takes in LAMPARA and O'REILLY.
    const std::vector<Caso> casos = {
        {0, "", "", {"SILLA", "BANCO", "LAMPARA", "O'REILLY"}}, {0, "5", "10", {"BANCO", "LAMPARA"}},
        {1, "", "", {"BANCO", "LAMPARA", "O'REILLY", "SILLA"}}, {1, "L", "P", {"LAMPARA", "O'REILLY"}},
        {2, "", "", {"LAMPARA", "SILLA", "BANCO", "O'REILLY"}}, {2, "2", "3", {"SILLA", "BANCO"}},
        {3, "", "", {"0050", "B200", "C300", "D400"}},          {3, "B", "C9", {"B200", "C300"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        SCOPED_TRACE(c.desde.toStdString());
        pages.shown.clear();
        TF_IMP_ART4 form;
        showActive(form);
        item(form, c.item);
        typeIn(form, form.EDIT1, c.desde);
        typeIn(form, form.EDIT2, c.hasta);
        imprimir(form);
        ASSERT_EQ(pages.shown.size(), 1u);
        // Picks the references out by shape: four characters with a digit in the first or second
        // place. Prices can't slip in, as with three decimals the shortest has five characters,
        // like "7,000".
        if (c.item == 3) {
            QStringList refs;
            for (const QString& t : ultimo())
                if (t.size() == 4 && (t[0].isDigit() || t[1].isDigit())) refs << t;
            EXPECT_EQ(refs, c.impresas);
        } else EXPECT_EQ(descripciones(), c.impresas);
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(labels, badBoundsAreToldAndPrintNothing)
{
    articulos();
    struct Caso {
        int item;
        QString desde, hasta, mensaje;
    };
    const std::vector<Caso> casos = {
        {0, "1X", "", "'1X' no es un número entero válido"},
        {2, "", "FAM", "'FAM' no es un número entero válido"},
        {0, "20", "3", "El Codigo Inicial no puede ser mayor que el final"},
        {1, "S", "B", "El Articulo Inicial no puede ser mayor que el Final"},
        {2, "3", "1", "La Familia Inicial no puede ser mayor que la final"},
        {3, "D", "A", "La Referencia Inicial no puede ser mayor que la Final"},
    };
    // One form serves the whole loop, since a refused range leaves it open; the message list is
    // what must be cleared between cases.
    TF_IMP_ART4 form;
    showActive(form);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        boxes.seen.clear();
        item(form, c.item);
        typeIn(form, form.EDIT1, c.desde);
        typeIn(form, form.EDIT2, c.hasta);
        imprimir(form);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, c.mensaje);
        EXPECT_TRUE(pages.shown.empty());
        EXPECT_TRUE(form.isVisible());
        // The focus goes back to the first box even when the second one holds the bad value, as
        // with "FAM".
        EXPECT_EQ(focusName(form), "EDIT1");
    }
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
}

TEST_F(labels, aSearchOnAnEmptyArticleTableIsToldSo)
{
    // The article table is left without rows here, so the search key on the first bound has
    // nothing to look for and gives the message instead.
    TF_IMP_ART4 form;
    showActive(form);
    form.EDIT1->setFocus();
    key(form, Qt::Key_F10);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "Tabla de Articulos Vacia :\nNo hay registros que buscar.");
    EXPECT_TRUE(form.isVisible());
}

// The layout box offers the three layouts and takes no typed text.
TEST_F(labels, theLayoutBoxIsAFixedListOfTheThreeLayouts)
{
    articulos();
    TF_IMP_ART4 form;
    showActive(form);
    QComboBox* caja = form.Seleccion1;
    EXPECT_FALSE(caja->isEditable());
    ASSERT_EQ(caja->count(), 3);
    EXPECT_EQ(caja->itemText(0), "Articulos");
    EXPECT_EQ(caja->itemText(1), "Cod. Barras");
    EXPECT_EQ(caja->itemText(2), "Etiquetas Super");
    caja->setFocus();
    // No layout name begins with X, Y or Z, so the keys have nothing to select; the box must still
    // hold one of its three entries afterwards.
    QTest::keyClicks(caja, QStringLiteral("XYZ"));
    EXPECT_GE(caja->currentIndex(), 0);
    EXPECT_TRUE(caja->currentText() == "Articulos" || caja->currentText() == "Cod. Barras" ||
                caja->currentText() == "Etiquetas Super");
    // Whatever was typed, the print has a layout: the labels come out.
    imprimir(form);
    ASSERT_EQ(pages.shown.size(), 1u);
    EXPECT_EQ(descripciones().size(), 4);
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(labels, theWindowsCannotBeMoved)
{
    articulos();
    TF_IMP_ART4 form;
    showActive(form);
    const QPoint donde = form.pos();
    form.move(donde + QPoint(40, 30));
    // Lets the form handle pending events before its position is compared.
    QApplication::processEvents();
    EXPECT_EQ(form.pos(), donde);
}

// Picking: the list in text order, a click on an entry takes it out, a row picked twice is
// there once; the labels come out in list order with the work table's two decimals.
TEST_F(labels, pickedArticlesPrintInTextOrderWithTwoDecimals)
{
    articulos();
    for (const Modelo& m : kModelos) {
        SCOPED_TRACE(m.nombre.toStdString());
        pages.shown.clear();
        TF_IMP_ART4 form;
        showActive(form);
        EXPECT_FALSE(form.pn_selec->isVisible());
        // F2 and F3 reach the picking boxes only with the picked item.
        form.EDIT1->setFocus();
        // Pressed while a range kind is selected, F2 must leave the focus where it was.
        key(form, Qt::Key_F2);
        EXPECT_EQ(focusName(form), "EDIT1");
        item(form, kItemEtiquetasSeleccion);
        EXPECT_TRUE(form.pn_selec->isVisible());
        EXPECT_FALSE(form.EDIT1->isVisible());
        key(form, Qt::Key_F3);
        EXPECT_EQ(focusName(form), "b_referencia");
        key(form, Qt::Key_F2);
        EXPECT_EQ(focusName(form), "b_codigo");
        // The second 10 must add nothing. The list sorts codes as text, giving "10", "100", "2"
        // whatever the order of the clicks.
        for (int codigo : {2, 10, 100, 10}) clicEnRejilla(form, codigo);
        EXPECT_EQ(form.Seleccionados(), QStringList({"10", "100", "2"}));
        clicEnLista(form, QStringLiteral("100"));
        EXPECT_EQ(form.Seleccionados(), QStringList({"10", "2"}));
        // Picked again, 100 returns to its sorted place between the others and not to the end.
        clicEnRejilla(form, 100);
        EXPECT_EQ(form.Seleccionados(), QStringList({"10", "100", "2"}));
        if (m.indice == 0) captura(form, QStringLiteral("tf_imp_art4_seleccion"));
        modelo(form, form.Seleccion1, m.indice);
        imprimir(form);
        ASSERT_EQ(pages.shown.size(), 1u);
        EXPECT_EQ(descripciones(), QStringList({"LAMPARA", "O'REILLY", "SILLA"}));
        for (int codigo : {10, 100, 2}) {
            const Articulo& a = articulo(codigo);
            const QStringList l = etiqueta(QString::fromStdString(a.descripcion));
            SCOPED_TRACE(l.join('|').toStdString());
            // The rounded price must be there and the three-decimal one must not: 1234.567 prints
            // as "1.234,57" and not as "1.234,567".
            EXPECT_TRUE(l.contains(QString::fromStdString(a.precioDosDecimales)));
            EXPECT_FALSE(l.contains(QString::fromStdString(a.precioTabla)));
            EXPECT_EQ(l.contains(QString::number(codigo)), m.codigo);
            EXPECT_EQ(l.contains(QString::fromStdString(a.referencia)), m.referencia);
            // Description and price, and "€"; the code and reference where the layout has them.
            EXPECT_EQ(l.size(), 3 + (m.codigo ? 2 : 0) + (m.referencia ? 2 : 0));
        }
        const auto filas = table("datos_tmp.dbf");
        // Still three rows on the second and third pass, so a print replaces the rows of the one
        // before instead of adding to them.
        ASSERT_EQ(filas.size(), 3u);
        EXPECT_EQ(filas[0].at("CODIGO"), "10");
        EXPECT_EQ(filas[1].at("CODIGO"), "100");
        EXPECT_EQ(filas[2].at("CODIGO"), "2");
        // The price is already rounded in the stored row, so the two decimals come from the work
        // table and not from the label's format.
        EXPECT_EQ(filas[0].at("PVP0_EU"), "1234.57");
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

// "datos_tmp.dbf" made by the article listing serves the labels unchanged, and the other way
// round: one field list, FOTO included.
TEST_F(labels, theWorkTableIsSharedWithTheArticleListingUnchanged)
{
    articulos();
    const std::string ruta = file("datos_tmp.dbf");
    // Reads the field descriptions of the DBF header: a 32-byte block, 22 descriptors of 32 bytes
    // and the end mark. The first 32 bytes are dropped because they hold the update date and the
    // record count, which may change between prints. A shorter file leaves zeros at the end.
    auto cabecera = [&ruta] {
        std::ifstream in(ruta, std::ios::binary);
        std::string b(32 + 22 * 32 + 1, '\0');
        in.read(b.data(), static_cast<std::streamsize>(b.size()));
        return b.substr(32);
    };
    for (bool etiquetasPrimero : {false, true}) {
        SCOPED_TRACE(etiquetasPrimero);
        // Removed so that the form that goes first has to create the table, and its field list is
        // the one the other must keep.
        std::filesystem::remove(ruta);
        pages.shown.clear();
        auto listado = [] {
            reports::forms::TF_IMP_ART form;
            showActive(form);
            item(form, reports::forms::kItemSeleccion);
            clicEnRejilla(form, 5);
            // Inside a lambda this ends the lambda alone; the test notices through the missing
            // file or the preview count.
            ASSERT_EQ(form.Seleccionados(), QStringList({"5"}));
            imprimir(form);
        };
        auto etiquetas = [] {
            TF_IMP_ART4 form;
            showActive(form);
            item(form, kItemEtiquetasSeleccion);
            clicEnRejilla(form, 5);
            imprimir(form);
        };
        if (etiquetasPrimero) etiquetas();
        else listado();
        ASSERT_TRUE(std::filesystem::exists(ruta));
        const std::string antes = cabecera();
        EXPECT_NE(antes.find("FOTO"), std::string::npos);
        if (etiquetasPrimero) listado();
        else etiquetas();
        ASSERT_EQ(pages.shown.size(), 2u);
        // The second form must have reused the same field list, neither adding, dropping nor
        // reordering fields.
        EXPECT_EQ(cabecera(), antes);
        const auto filas = table("datos_tmp.dbf");
        // One row after two prints: the second form replaced the first one's row.
        ASSERT_EQ(filas.size(), 1u);
        EXPECT_EQ(filas[0].at("DESCRIPCIO"), "BANCO");
        EXPECT_TRUE(pages.texts(1).contains(QStringLiteral("BANCO")));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(labels, onlyTheChangedLinesPrintOneLabelEachWithTwoDecimals)
{
    // Article 10 has two changed lines at different prices and SILLA has none. The article table
    // is not filled in this test, so the texts can only come from these lines.
    lineas({{10, "C300", "LAMPARA", 15.256, "X"},
            {2, "B200", "SILLA", 3.5, ""},
            {10, "C300", "LAMPARA", 16.1, "X"},
            {100, "D400", "O'REILLY", 2, "X"}});
    for (const Modelo& m : kModelos) {
        SCOPED_TRACE(m.nombre.toStdString());
        pages.shown.clear();
        TF_IMP_ART5 form(ayala);
        showActive(form);
        EXPECT_EQ(form.windowTitle(), "Importación  \"Etiquetas de Articulos\"");
        EXPECT_EQ(form.Seleccion1->currentText(), "Articulos");
        EXPECT_FALSE(form.Seleccion1->isEditable());
        if (m.indice == 0) captura(form, QStringLiteral("tf_imp_art5"));
        modelo(form, form.Seleccion1, m.indice);
        // Return alone is enough to print, with no range to fill in.
        key(form, Qt::Key_Return);
        ASSERT_EQ(pages.shown.size(), 1u);
        EXPECT_EQ(pages.shown[0].title, "Relación de Artículos : Inventario Valorado");
        // Table order, one label per changed line: the article of two changed lines twice.
        EXPECT_EQ(descripciones(), QStringList({"LAMPARA", "LAMPARA", "O'REILLY"}));
        const QStringList primera = etiqueta(QStringLiteral("LAMPARA")), segunda = etiqueta(QStringLiteral("LAMPARA"), 1),
                          tercera = etiqueta(QStringLiteral("O'REILLY"));
        // 15.256 is rounded to two decimals, and 16.1 and 2 are filled out to "16,10" and "2,00".
        EXPECT_TRUE(primera.contains(QStringLiteral("15,26"))) << primera.join('|').toStdString();
        EXPECT_TRUE(segunda.contains(QStringLiteral("16,10")));
        EXPECT_TRUE(tercera.contains(QStringLiteral("2,00")));
        EXPECT_EQ(primera.contains(QStringLiteral("10")), m.codigo);
        EXPECT_EQ(tercera.contains(QStringLiteral("100")), m.codigo);
        EXPECT_EQ(tercera.contains(QStringLiteral("D400")), m.referencia);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // The import's table is left open and unfiltered.
        ASSERT_TRUE(ayala.Active());
        // A filter on changed lines left in place would show 3 here. The next pass uses the same
        // table again.
        EXPECT_EQ(visibles(), 4);
    }
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(labels, anImportWithNoChangedPricePrintsNothingAndLeavesTheTableUnfiltered)
{
    // A blank in VALOR4 counts as unchanged, just like an empty value.
    lineas({{2, "B200", "SILLA", 3.5, ""}, {10, "C300", "LAMPARA", 16.1, " "}});
    {
        TF_IMP_ART5 form(ayala);
        showActive(form);
        QTest::mouseClick(form.Btn_Imprimir, Qt::LeftButton);
        // With nothing to print the form still closes, and without a message, as the check on the
        // boxes at the end confirms.
        EXPECT_TRUE(pages.shown.empty());
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(visibles(), 2);
    }
    // Leaving without printing: Esc, and "&Salir".
    for (bool esc : {true, false}) {
        TF_IMP_ART5 form(ayala);
        showActive(form);
        if (esc) key(form, Qt::Key_Escape);
        else QTest::mouseClick(form.btn_salir, Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
        // Both ways out must leave the two lines visible, neither of which is marked as changed.
        EXPECT_EQ(visibles(), 2);
    }
    EXPECT_TRUE(pages.shown.empty());
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(labels, theImportAsksForTheLabelsThroughTheShellService)
{
    lineas({{2, "B200", "SILLA", 3.5, "X"}});
    // The form registry is shared by the tests, so it is emptied before registering and again at
    // the end, to keep one test's forms from reaching the next.
    shell::ClearForms();
    reports::RegisterForms();
    // Return is the key for the form that shows, so it prints and closes; the name that comes back
    // tells which form the service opened.
    const QString visto = alMostrarse(Qt::Key_Return, [this] { EXPECT_TRUE(shell::RunEtiquetasImportacion(ayala)); });
    EXPECT_EQ(visto, "TF_IMP_ART5");
    ASSERT_EQ(pages.shown.size(), 1u);
    EXPECT_TRUE(pages.texts(0).contains(QStringLiteral("3,50")));
    EXPECT_EQ(visibles(), 1);
    shell::ClearForms();
}

TEST_F(labels, theMainWindowOpensTheLabelsFromTheArticlesSection)
{
    articulos();
    shell::ClearForms();
    reports::RegisterForms();
    // Esc leaves the form without printing. Section 1, button 6 must lead to this form, and both
    // tables must be closed afterwards.
    const QString visto = alMostrarse(Qt::Key_Escape, [] { EXPECT_TRUE(shell::OpenForm(1, 6, "TF_IMP_ART4")); });
    EXPECT_EQ(visto, "TF_IMP_ART4");
    shell::ClearForms();
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
    EXPECT_FALSE(dm->TB_FAMILIAS.Active());
}

}  // namespace
