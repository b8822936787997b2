// The article and tariff listings driven as a person at the counter would: ranges, filter
// boxes, picking by keys and clicks into "datos_tmp.dbf", the family and photograph
// layouts, and the price column of each tariff.
#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "datamodel/fbusca1.h"
#include "datamodel/frmview1.h"
#include "engine/filtertext.h"
#include "engine/udvfds.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/reportformat.h"
#include "reports/datostmp.h"
#include "reports/fimp_art.h"
#include "reports/fimp_art1.h"
#include "reports/registro.h"
#include "shell/formregistry.h"
#include "tests/reports/reportsfixture.h"

namespace {

using reports::forms::TF_IMP_ART;
using reports::forms::TF_IMP_ART1;

// One row of the articles table. The description doubles as the key by which descripciones()
// recognises a printed row, so two articles must not share one, and none may equal a heading or
// another text the listing prints.
struct Articulo {
    int codigo;
    std::string descripcion, referencia, secundaria;
    int familia;
    std::string tipo, diseno, talla, color;
};

// Five articles: families 1 and 2 named, family 3 not in the families table.
const std::vector<Articulo> kArticulos = {
    {1, "MESA", "A100", "S9", 1, "AB", "D1", "40", "ROJO"},
    {2, "SILLA", "B200", "S8", 2, "", "", "", ""},
    {10, "LAMPARA", "C300", "S7", 1, "A", "D1", "", "AZUL"},
    {100, "O'REILLY", "D400", "S6", 2, "A'B", "", "", "ROJO"},
    {5, "BANCO", "0050", "", 3, "", "", "", ""},
};

// Prices that tell every field apart: tariff n with tax code + n/10 + 0.05, without code + n/10.
double conIva(int codigo, int tarifa) { return codigo + tarifa / 10.0 + 0.05; }
double sinIva(int codigo, int tarifa) { return codigo + tarifa / 10.0; }

// Fixture that fills the shop's families and articles before a test and reads the outcome back
// from the captured preview. The helpers look at the last preview, so tests that print several
// times clear pages.shown between prints.
class articles : public reportstest::ReportsTest {
protected:
    // Runs before each test. The costs are the same for the five articles, so a margin depends on
    // the price alone and tells which article it belongs to.
    void SetUp() override
    {
        // The base fixture goes first: the tables reached through dm are used straight after it.
        ReportsTest::SetUp();
        // Family 3 is left out on purpose: BANCO belongs to it, and the grouped layouts must head
        // it "SIN DEFINIR".
        add(dm->TB_FAMILIAS, {{{"CODIGO_F", 1}, {"FAMILIA", "MUEBLES"}}, {{"CODIGO_F", 2}, {"FAMILIA", "ASIENTOS"}}});
        std::vector<Values> filas;
        for (const Articulo& a : kArticulos) {
            // A cost with tax of 1.0 makes the margin easy to trace: article 2 sells at 2.05, so
            // (2.05 - 1.0) / 1.0 gives 105 %. The cost without tax is 0.8, so the two cost columns
            // cannot be mistaken for each other.
            Values v{{"CODIGO", a.codigo},
                     {"DESCRIPCIO", a.descripcion},
                     {"REFERENCIA", a.referencia},
                     {"REF_SECUN", a.secundaria},
                     {"FAMILIA", a.familia},
                     {"TIPO", a.tipo},
                     {"DISENO", a.diseno},
                     {"TALLA", a.talla},
                     {"COLOR", a.color},
                     {"COSTOI_EU", 1.0},
                     {"COSTO_EU", 0.8},
                     {"PVP0_EU", conIva(a.codigo, 0)},
                     {"PVP_EU", sinIva(a.codigo, 0)}};
            // Tariff 0 has field names of its own, PVP0_EU with tax and PVP_EU without; from 1 to
            // 5 the names follow the number, PVPn_EU and PVPNn_EU, and can be built in a loop.
            for (int t = 1; t <= 5; ++t) {
                v.emplace_back("PVP" + std::to_string(t) + "_EU", conIva(a.codigo, t));
                v.emplace_back("PVPN" + std::to_string(t) + "_EU", sinIva(a.codigo, t));
            }
            filas.push_back(v);
        }
        add(dm->TB_ARTICULOS, filas);
    }
    // The descriptions listed by the last preview, in order.
    QStringList descripciones() const
    {
        // Keeps the texts that equal a description exactly, in the order the preview holds them. A
        // row printed twice appears twice, so comparing with the expected list also catches
        // duplicates. Without a preview the list is empty.
        QStringList todas;
        if (pages.shown.empty()) return todas;
        for (const QString& t : pages.texts(pages.shown.size() - 1))
            for (const Articulo& a : kArticulos)
                if (t == QString::fromStdString(a.descripcion)) todas << t;
        return todas;
    }
    // An article's FOTO as stored.
    void foto(int codigo, const std::string& ruta)
    {
        // Stores the path as given, with no change of separator or case, so that a test can leave
        // what another program would have written. The table is closed again before a form is
        // opened.
        engine::TDvDbf& a = dm->TB_ARTICULOS;
        a.Open();
        // FindExact searches by the active order, so the order by code has to be set before
        // looking for a code.
        a.SetOrderToTag("Datos_A1");
        ASSERT_TRUE(a.FindExact(std::to_string(codigo)));
        a.Edit();
        a.FieldByName("FOTO").SetAsString(ruta);
        a.Post();
        a.Close();
    }
    // A picture file under the program's folder.
    std::string jpeg(const std::string& nombre)
    {
        // The name may carry a subfolder, as in "Fotos/Silla.JPG"; it is joined to the program's
        // folder without adding a separator.
        const std::string ruta = menu->DirAplicacion + nombre;
        // QImage::save does not create folders, so the subfolder has to exist first.
        std::filesystem::create_directories(std::filesystem::path(ruta).parent_path());
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::blue);
        // The format is given explicitly, so the content is a real JPEG whatever the case of the
        // extension. EXPECT is used because ASSERT cannot return from a function that gives back a
        // value.
        EXPECT_TRUE(img.save(QString::fromStdString(ruta), "JPG"));
        return ruta;
    }
    // Pictures printed by the last preview (the logo is not beside the program).
    int fotos() const
    {
        // An image item whose picture is null is not counted: a photograph that could not be
        // loaded counts the same as one that was not placed.
        int n = 0;
        if (pages.shown.empty()) return n;
        for (const auto& page : pages.shown.back().pages)
            for (const auto& i : page.items)
                if (i.kind == report::PageItem::Image && !i.image.isNull()) ++n;
        return n;
    }
};

TEST_F(articles, eachItemListsItsRangeInItsOrderNarrowedByTheFilterBoxes)
{
    // The "Visto" fields are what the two bound boxes show after the print: the typed text, or the
    // default that replaces an empty box.
    struct Caso {
        int item;
        QString desde, hasta, tipo, color;
        QString desdeVisto, hastaVisto;
        QStringList listados;
    };
    // The default upper bounds of the text ranges: fifty "Z" for descriptions and thirteen lower
    // case "z" for the two references.
    const QString zetas(50, 'Z'), z13(13, 'z');
    // Items 0 and 1 go by code and description, 2 by family and then code, 3 by family and then
    // description, 4 and 6 by the main and the secondary reference. BANCO has no secondary
    // reference, so it comes first in item 6; with "B" to "C9" item 4 takes B200 and C300.
    const std::vector<Caso> casos = {
        {0, "", "", "", "", "0", "9999999", {"MESA", "SILLA", "BANCO", "LAMPARA", "O'REILLY"}},
        {0, "2", "10", "", "", "2", "10", {"SILLA", "BANCO", "LAMPARA"}},
        {1, "", "", "", "", "A", zetas, {"BANCO", "LAMPARA", "MESA", "O'REILLY", "SILLA"}},
        {1, "M", "P", "", "", "M", "P", {"MESA", "O'REILLY"}},
        {2, "", "", "", "", "0", "9999999", {"MESA", "LAMPARA", "SILLA", "O'REILLY", "BANCO"}},
        {3, "1", "2", "", "", "1", "2", {"LAMPARA", "MESA", "O'REILLY", "SILLA"}},
        {4, "", "", "", "", "", z13, {"BANCO", "MESA", "SILLA", "LAMPARA", "O'REILLY"}},
        {4, "B", "C9", "", "", "B", "C9", {"SILLA", "LAMPARA"}},
        {6, "", "", "", "", "", z13, {"BANCO", "O'REILLY", "LAMPARA", "SILLA", "MESA"}},
        // The filter boxes: the engine's "=" takes a field that starts with the text.
        {0, "", "", "AB", "", "0", "9999999", {"MESA"}},
        {0, "", "", "A", "ROJO", "0", "9999999", {"MESA", "O'REILLY"}},
        {1, "", "", "A'B", "", "A", zetas, {"O'REILLY"}},
    };
    // A new form for each case, since a print that succeeds closes it.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        SCOPED_TRACE(c.tipo.toStdString());
        // Emptied so that the count of one below refers to this case, and descripciones() reads
        // its pages.
        pages.shown.clear();
        TF_IMP_ART form;
        showActive(form);
        item(form, c.item);
        typeIn(form, form.EDIT1, c.desde);
        typeIn(form, form.EDIT2, c.hasta);
        // Edit3 filters by TIPO and Edit6 by COLOR. With "A" and "ROJO", LAMPARA has a matching
        // type but is AZUL, so MESA and O'REILLY remain.
        typeIn(form, form.pn_datos->Edit3, c.tipo);
        typeIn(form, form.pn_datos->Edit6, c.color);
        imprimir(form);
        EXPECT_EQ(form.EDIT1->text(), c.desdeVisto);
        EXPECT_EQ(form.EDIT2->text(), c.hastaVisto);
        ASSERT_EQ(pages.shown.size(), 1u);
        EXPECT_EQ(descripciones(), c.listados);
        EXPECT_EQ(pages.shown[0].title, "Relación de Artículos");
        // Closing hides the form but it lives until the end of the loop's body, which is why its
        // boxes can still be read after the print.
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(dm->TB_ARTICULOS.Active());
    }
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(articles, badBoundsAreToldAndPrintNothing)
{
    struct Caso {
        int item;
        QString desde, hasta, tipo, mensaje;
    };
    // "20" to "3" is refused because codes are compared as numbers; as text "20" would come before
    // "3" and pass. The two cases with letters put the bad text once in the lower bound and once
    // in the upper. The last one has valid bounds and a filter text holding both kinds of quote.
    const std::vector<Caso> casos = {
        {0, "20", "3", "", "El Código Inicial no puede ser mayor que el final"},
        {1, "S", "B", "", "El Artículo Inicial no puede ser mayor que el Final"},
        {2, "3", "1", "", "La Familia Inicial no puede ser mayor que la final"},
        {4, "D", "A", "", "La Referencia Inicial no puede ser mayor que la Final"},
        {6, "S9", "S1", "", "La Referencia Inicial no puede ser mayor que la Final"},
        {0, "1X", "", "", "'1X' no es un número entero válido"},
        {3, "", "FAM", "", "'FAM' no es un número entero válido"},
        {0, "", "", "'\"", QString::fromLatin1(engine::FilterTextRefusedMessage())},
    };
    // One form serves all the cases, because a refused print leaves it open. Each case types the
    // three boxes again, so nothing from the case before remains.
    TF_IMP_ART form;
    showActive(form);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        boxes.seen.clear();
        item(form, c.item);
        typeIn(form, form.EDIT1, c.desde);
        typeIn(form, form.EDIT2, c.hasta);
        typeIn(form, form.pn_datos->Edit3, c.tipo);
        imprimir(form);
        ASSERT_EQ(boxes.seen.size(), 1u);
        // The message box shows a line break where the message has a carriage return, so the
        // expected text is converted before comparing.
        EXPECT_EQ(boxes.seen[0].text, QString(c.mensaje).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        EXPECT_TRUE(pages.shown.empty());
        EXPECT_TRUE(form.isVisible());
    }
    // The form is still open after the last refusal; leaving it with Esc must close the articles
    // table as a finished print does.
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
}

TEST_F(articles, theFamilyLayoutsHeadEachFamilyOnce)
{
    // Items 2 and 3 order the articles differently inside a family, so the comparisons below are
    // chosen to hold for both.
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        pages.shown.clear();
        TF_IMP_ART form;
        showActive(form);
        item(form, n);
        imprimir(form);
        const QStringList t = ultimo();
        // A count of one shows that the heading is printed when the family changes and not again
        // for its second article.
        for (const char* familia : {"MUEBLES", "ASIENTOS", "SIN DEFINIR"}) EXPECT_EQ(t.count(familia), 1) << familia;
        EXPECT_LT(t.indexOf("MUEBLES"), t.indexOf("MESA"));
        EXPECT_LT(t.indexOf("LAMPARA"), t.indexOf("ASIENTOS"));
        EXPECT_LT(t.indexOf("ASIENTOS"), t.indexOf("SILLA"));
        EXPECT_LT(t.indexOf("O'REILLY"), t.indexOf("SIN DEFINIR"));
        EXPECT_LT(t.indexOf("SIN DEFINIR"), t.indexOf("BANCO"));
    }
}

TEST_F(articles, pickedArticlesPrintInTheListsOrderWithTheirOwnValues)
{
    // The lists run in parallel: position i of the margins, secondary references and codes belongs
    // to the article at position i of the printed descriptions.
    struct Caso {
        bool ordenados;
        QStringList lista, listados, margenes, secundarias, codigosTmp;
    };
    // Margins come from a cost of 1.0: 10.05 gives 905, 100.05 gives 9.905 with its thousands
    // point, and 2.05 gives 105.
    const std::vector<Caso> casos = {
        // Text order: "100" before "2".
        {true,
         {"10", "100", "2"},
         {"LAMPARA", "O'REILLY", "SILLA"},
         {"905", "9.905", "105"},
         {"S7", "S6", "S8"},
         {"10", "100", "2"}},
        {false,
         {"2", "10", "100"},
         {"SILLA", "LAMPARA", "O'REILLY"},
         {"105", "905", "9.905"},
         {"S8", "S7", "S6"},
         {"2", "10", "100"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ordenados);
        pages.shown.clear();
        TF_IMP_ART form;
        showActive(form);
        // F2 and F3 reach the picking boxes only with the picked item.
        form.EDIT1->setFocus();
        key(form, Qt::Key_F2);
        EXPECT_EQ(focusName(form), "EDIT1");
        item(form, reports::forms::kItemSeleccion);
        EXPECT_TRUE(form.pn_selec->isVisible());
        EXPECT_FALSE(form.EDIT1->isVisible());
        EXPECT_FALSE(form.pn_datos->isVisible());
        key(form, Qt::Key_F3);
        EXPECT_EQ(focusName(form), "b_referencia");
        key(form, Qt::Key_F2);
        EXPECT_EQ(focusName(form), "b_codigo");
        // The box starts ticked, so it is clicked only in the unsorted case. The click goes six
        // pixels from the left edge, on the tick mark and not on the caption.
        if (!c.ordenados)
            QTest::mouseClick(form.pn_selec->Ordenado, Qt::LeftButton, {}, QPoint(6, form.pn_selec->Ordenado->height() / 2));
        EXPECT_EQ(form.pn_selec->Ordenado->isChecked(), c.ordenados);
        // Articles 10 and 2 are clicked twice: the second click neither adds them again nor takes
        // them out, and the unsorted list keeps the order of the first clicks.
        for (int codigo : {2, 10, 100, 10, 2}) clicEnRejilla(form, codigo);
        EXPECT_EQ(form.Seleccionados(), c.lista);
        captura(form, QStringLiteral("tf_imp_art_seleccion"));
        imprimir(form);
        ASSERT_EQ(pages.shown.size(), 1u);
        EXPECT_EQ(descripciones(), c.listados);
        // Margin, secondary reference and code of each picked row are its own.
        const QStringList t = ultimo();
        for (int i = 0; i < 3; ++i) {
            const int en = t.indexOf(c.listados[i]);
            ASSERT_GE(en, 0);
            // The description and the four texts after it make up the row. Searching in this
            // slice, and not in the whole page, is what catches a value printed beside the wrong
            // article.
            const QStringList fila = t.mid(en, 5);
            EXPECT_TRUE(fila.contains(c.margenes[i])) << fila.join('|').toStdString();
            EXPECT_TRUE(fila.contains(c.secundarias[i])) << fila.join('|').toStdString();
            EXPECT_TRUE(fila.contains(c.codigosTmp[i]));
        }
        // The work table holds the picked articles, prices with two decimals.
        const auto filas = table("datos_tmp.dbf");
        ASSERT_EQ(filas.size(), 3u);
        // The rows are compared by position, so the work table must follow the order of the list
        // as well as hold the same articles.
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(filas[i].at("CODIGO"), c.codigosTmp[static_cast<int>(i)].toStdString());
            const int codigo = c.codigosTmp[static_cast<int>(i)].toInt();
            char precio[32];
            std::snprintf(precio, sizeof precio, "%.2f", conIva(codigo, 0));
            EXPECT_EQ(filas[i].at("PVP0_EU"), precio);
        }
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(articles, aPickedArticleGoneBeforeThePrintIsLeftOut)
{
    TF_IMP_ART form;
    showActive(form);
    item(form, reports::forms::kItemSeleccion);
    for (int codigo : {2, 10, 100}) clicEnRejilla(form, codigo);
    // Deleted (as from another desktop) while the list is made.
    engine::TDvDbf& a = dm->TB_ARTICULOS;
    // The form already has the table open, so the test moves in it without opening it. The order
    // by code is set for the search that follows.
    a.SetOrderToTag("Datos_A1");
    ASSERT_TRUE(a.FindExact("10"));
    a.Delete();
    imprimir(form);
    ASSERT_EQ(pages.shown.size(), 1u);
    // The picking box is still ticked, so the list was "10", "100", "2"; without 10, article 100
    // prints before 2.
    EXPECT_EQ(descripciones(), QStringList({"O'REILLY", "SILLA"}));
    // The missing article leaves no blank row in the work table either, and the user gets no
    // message.
    EXPECT_EQ(table("datos_tmp.dbf").size(), 2u);
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(articles, photographsPrintWhenTheirFileIsThere)
{
    // The folder and the file differ in case from the stored path, and the separator differs too,
    // so the print has to resolve both to find the picture.
    jpeg("Fotos/Silla.JPG");
    // Stored as the shop's Windows program wrote it: "\" and another case.
    foto(2, "fotos\\SILLA.jpg");
    // Two ways of having no picture: article 100 names a file that does not exist, and article 1
    // names one that exists but cannot be decoded. Both must print their row without a photograph
    // and without a message.
    foto(100, "fotos\\NO_ESTA.jpg");
    foto(1, "roto.jpg");
    std::ofstream(menu->DirAplicacion + "roto.jpg", std::ios::trunc) << "no es una imagen";
    struct Caso {
        int item;
        QString desde, hasta;
        bool seleccion;
        int fotos;
    };
    // Only article 2 has a usable picture, so the full range and the picked pair 100 and 2 give
    // one photograph, the same as article 2 alone.
    const std::vector<Caso> casos = {
        {0, "2", "2", false, 1}, {0, "100", "100", false, 0}, {0, "1", "1", false, 0},
        {2, "2", "2", false, 1}, {0, "", "", false, 1},       {reports::forms::kItemSeleccion, "", "", true, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        SCOPED_TRACE(c.desde.toStdString());
        pages.shown.clear();
        TF_IMP_ART form;
        showActive(form);
        item(form, c.item);
        // The picked item hides the bound boxes, so its articles are clicked in the grid instead
        // of typed as a range.
        if (c.seleccion)
            for (int codigo : {100, 2}) clicEnRejilla(form, codigo);
        else {
            typeIn(form, form.EDIT1, c.desde);
            typeIn(form, form.EDIT2, c.hasta);
        }
        QTest::mouseClick(form.fotos, Qt::LeftButton, {}, QPoint(6, form.fotos->height() / 2));
        ASSERT_TRUE(form.fotos->isChecked());
        imprimir(form);
        ASSERT_EQ(pages.shown.size(), 1u);
        EXPECT_EQ(fotos(), c.fotos);
        const QStringList t = ultimo();
        EXPECT_TRUE(t.contains("Relación de Artículos - [Fotografias]"));
        // The grouped photograph layout prints the picture's path; the other does not.
        EXPECT_EQ(t.contains("fotos\\SILLA.jpg"), c.item == 2);
    }
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(articles, theWorkTableOfTheLabelsIsUsedUnchangedAndEmptied)
{
    // A file left by the labels: the same fields, two rows of an earlier print.
    const std::string ruta = file("DATOS_TMP.DBF");
    {
        // The inner block ends the life of this table before the file is renamed, so nothing holds
        // it under its old name.
        engine::TDvDbf otra;
        reports::AbrirDatosTmp(otra, menu->DirDatos);
        for (int i = 0; i < 2; ++i) {
            otra.Append();
            // Codes 700 and 701 belong to no article, so a row that survived the next print would
            // be noticed.
            otra.FieldByName("codigo").SetAsInteger(700 + i);
            otra.Post();
        }
        otra.Close();
    }
    // Written upper case by another machine: found whatever the case.
    std::filesystem::rename(file("datos_tmp.dbf"), ruta);
    auto cabecera = [&ruta] {
        std::ifstream in(ruta, std::ios::binary);
        // A dBASE header has 32 bytes of general data, 32 for each field and one terminator: with
        // 22 fields, 32 + 704 + 1 = 737 bytes.
        std::string b(32 + 22 * 32 + 1, '\0');
        in.read(b.data(), static_cast<std::streamsize>(b.size()));
        // The first 32 bytes are dropped because they hold the date of the last update and the
        // record count, which change with a print even if the structure does not.
        return b.substr(32);  // the field descriptors
    };
    const std::string antes = cabecera();
    ASSERT_EQ(masterstest::records(ruta).size(), 2u);
    TF_IMP_ART form;
    showActive(form);
    item(form, reports::forms::kItemSeleccion);
    clicEnRejilla(form, 5);
    imprimir(form);
    ASSERT_EQ(pages.shown.size(), 1u);
    // No second file under the lower case name: the print wrote into the one that was there.
    EXPECT_FALSE(std::filesystem::exists(file("datos_tmp.dbf")));
    const auto filas = masterstest::records(ruta);
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].at("CODIGO"), "5");
    EXPECT_EQ(filas[0].at("DESCRIPCIO"), "BANCO");
    EXPECT_EQ(cabecera(), antes);
    // The field list: the listing's, FOTO last.
    const auto& campos = reports::CamposDatosTmp();
    // The same 22 is used in the header size above; a field added to the list means changing both.
    ASSERT_EQ(campos.size(), 22u);
    EXPECT_EQ(campos.back(), "foto,C,50,0");
    EXPECT_TRUE(errors.empty());
}

TEST_F(articles, theTariffListingPrintsTheTariffsPriceAndTheCostsAsTicked)
{
    struct Caso {
        QString tarifa;
        bool netos, costos;
        double precio;
        QString costo;
    };
    // The tick for net prices also chooses the cost: 1,000 with tax, 0,800 without. An empty cost
    // marks the cases where no cost column is expected.
    const std::vector<Caso> casos = {
        {"0", false, false, conIva(2, 0), {}},     {"0", true, false, sinIva(2, 0), {}},
        {"1", false, true, conIva(2, 1), "1,000"}, {"2", true, true, sinIva(2, 2), "0,800"},
        {"3", true, false, sinIva(2, 3), {}},      {"3", false, false, conIva(2, 3), {}},
        {"4", false, false, conIva(2, 4), {}},     {"5", true, true, sinIva(2, 5), "0,800"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tarifa.toStdString() + (c.netos ? " net" : " gross") + (c.costos ? " costs" : ""));
        pages.shown.clear();
        TF_IMP_ART1 form;
        showActive(form);
        item(form, 0);
        typeIn(form, form.EDIT1, "2");
        typeIn(form, form.EDIT2, "2");
        typeIn(form, form.tarifa, c.tarifa);
        for (auto [caja, marcar] : {std::pair{form.d_netos, c.netos}, std::pair{form.d_costo, c.costos}})
            if (marcar) QTest::mouseClick(caja, Qt::LeftButton, {}, QPoint(6, caja->height() / 2));
        imprimir(form);
        ASSERT_EQ(pages.shown.size(), 1u);
        const QStringList t = ultimo();
        EXPECT_EQ(descripciones(), QStringList({"SILLA"}));
        // Article 2's prices lie between 2.00 and 2.55 and differ in each combination, so finding
        // this text shows that the right tariff and the right tax column were read.
        EXPECT_TRUE(t.contains(report::formatMask(c.precio, "###,###,##0.000"))) << t.join('|').toStdString();
        // The margin of tariff 0 over the cost, whatever the tariff.
        EXPECT_TRUE(t.contains("105,00"));
        EXPECT_EQ(t.contains("P. Costo"), c.costos);
        // None of the article's prices can read as 1,000 or 0,800, so these texts can come only
        // from the cost column.
        EXPECT_EQ(c.costos, t.contains("1,000") || t.contains("0,800"));
        if (c.costos) {
            EXPECT_TRUE(t.contains(c.costo));
        }
        EXPECT_EQ(pages.shown[0].title, "Fichero de Articulos : Tarifas PVP");
    }
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(articles, theTariffBoxTakesZeroToFiveAndAnEmptyOneListsTariffZero)
{
    TF_IMP_ART1 form;
    showActive(form);
    EXPECT_EQ(form.tarifa->text(), "0");
    // A digit above 5 is rejected and leaves the box empty, not with its former value.
    typeIn(form, form.tarifa, "7");
    EXPECT_EQ(form.tarifa->text(), "");
    // Left empty: "0" again.
    form.EDIT1->setFocus();
    EXPECT_EQ(form.tarifa->text(), "0");
    typeIn(form, form.tarifa, "4");
    EXPECT_EQ(form.tarifa->text(), "4");
    // The code bounds take digits only on the tariff listing.
    item(form, 0);
    // The letter is dropped as it is typed and the digits around it stay, unlike the article
    // listing, which accepts "1X" and refuses it at the print.
    typeIn(form, form.EDIT1, "1X0");
    EXPECT_EQ(form.EDIT1->text(), "10");
    // Emptied without leaving the box (the print button takes no focus): tariff 0.
    typeIn(form, form.EDIT2, "10");
    form.tarifa->setFocus();
    form.tarifa->clear();
    // Called directly so that the focus stays in the emptied box and the rule that restores "0" on
    // leaving it does not run. The tariff was 4 before, so a stale value would print 10.45 instead
    // of 10.05.
    ASSERT_TRUE(form.Imprimir());
    ASSERT_EQ(pages.shown.size(), 1u);
    EXPECT_TRUE(ultimo().contains(report::formatMask(conIva(10, 0), "###,###,##0.000")));
    EXPECT_TRUE(errors.empty());
}

TEST_F(articles, theTariffFamilyLayoutsGroupAndLettersInAFamilyBoundAreRefused)
{
    TF_IMP_ART1 form;
    showActive(form);
    item(form, 3);
    typeIn(form, form.EDIT1, "1");
    typeIn(form, form.EDIT2, "X");
    imprimir(form);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "'X' no es un número entero válido");
    EXPECT_TRUE(pages.shown.empty());
    // The refusal left the form open, so the bound is corrected in place. Empty, it takes in
    // families up to the last, including the unnamed 3.
    typeIn(form, form.EDIT2, "");
    QTest::mouseClick(form.fotos, Qt::LeftButton, {}, QPoint(6, form.fotos->height() / 2));
    captura(form, QStringLiteral("tf_imp_art1"));
    imprimir(form);
    ASSERT_EQ(pages.shown.size(), 1u);
    const QStringList t = ultimo();
    EXPECT_EQ(pages.shown[0].title, "Tarifas de Artículos");
    for (const char* familia : {"MUEBLES", "ASIENTOS", "SIN DEFINIR"}) EXPECT_EQ(t.count(familia), 1) << familia;
    // Families in order and descriptions inside each one, as in item 3 of the article listing.
    EXPECT_EQ(descripciones(), QStringList({"LAMPARA", "MESA", "O'REILLY", "SILLA", "BANCO"}));
    // The photograph layouts have no margin.
    EXPECT_FALSE(t.contains("105,00"));
}

TEST_F(articles, f10InAFilterBoxSearchesForTheUpperBound)
{
    for (int n : {0, 4}) {
        SCOPED_TRACE(n);
        TF_IMP_ART form;
        showActive(form);
        item(form, n);
        // The focus is in a filter box, not in a bound, yet the article found must go to the upper
        // bound and leave the lower one empty.
        form.pn_datos->Edit5->setFocus();
        QString titulo;
        {
            // Set up before F10 is pressed, because the search window has to be answered while the
            // key is still being handled. The flag checked afterwards shows that the window did
            // appear.
            EnLaBusqueda elegir([&titulo, n](datamodel::forms::TfrmVisor1& v) {
                titulo = v.windowTitle();
                // For the reference only its beginning is typed: "C3" finds "C300", and the box
                // receives the whole reference of the article found.
                QTest::keyClicks(v.ed_buscar, n == 0 ? QStringLiteral("10") : QStringLiteral("C3"));
                QTest::keyClick(v.ed_buscar, Qt::Key_Return);
            });
            key(form, Qt::Key_F10);
            EXPECT_TRUE(elegir.visto);
        }
        EXPECT_EQ(titulo, "Busqueda en el Fichero de Articulos");
        EXPECT_EQ(form.EDIT2->text(), n == 0 ? "10" : "C300");
        EXPECT_EQ(form.EDIT1->text(), "");
        // The first search column follows the item chosen, so the typed text is looked for in the
        // same field that the bound limits.
        EXPECT_EQ(form.FBusca1->Campos.first(), n == 0 ? "Codigo" : "Referencia");
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(articles, theMainWindowOpensBothListingsFromTheArticlesSection)
{
    // Pairs of button number and expected form name in section 1; the names that come back are
    // those of the windows that opened.
    EXPECT_EQ(abiertasDesdeElMenu(1, {{3, "TF_IMP_ART"}, {4, "TF_IMP_ART1"}}), QStringList({"TF_IMP_ART", "TF_IMP_ART1"}));
    // Opening and leaving the listings without printing must not leave their tables open.
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
    EXPECT_FALSE(dm->TB_FAMILIAS.Active());
}

}  // namespace
