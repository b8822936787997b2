// The article import from a spreadsheet driven by clicks on its form: .xls and .xlsx
// workbooks written by the shop's spreadsheet writers, both operations over new and known
// references, the bytes of the article, reference and control files afterwards, the
// refusals of damaged workbooks (nothing changed), a post refused by another desktop's
// lock, another desktop adding articles during the import, the grid's column letters and
// the one window Ctrl+Alt+I gives.
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <fstream>
#include <set>
#include <sstream>

#include "masters/fxls.h"
#include "masters/importacionxls.h"
#include "masters/modelohojaxls.h"
#include "masters/registro.h"
#include "platform/qt/hojacalculo.h"
#include "shell/formregistry.h"
#include "tests/masters/articulosfixture.h"
#include "tests/masters/barridomuertes.h"
#include "tests/masters/filasnuevas.h"
#include "tests/support/hojaxls.h"

using masters::forms::Tfxls;

namespace masterstest {
// Fixture of the form tests. A test fills the shop with tienda(), writes a workbook, clicks it
// through the form with importar() and reads the tables back from disk. tienda() must come before
// the import, because a row counts as new or known by the references already stored.
class xlsimport : public articles {
protected:
    std::string hacer(const std::vector<std::string>& orden, const std::string& nombre)
    {
        return testsupport::HacerLibro(dir, orden, nombre);
    }
    // filas is a JSON array of rows, the first of them the title row, so the first article is row
    // 2 in the messages. The book lands under nombre in the test's folder and its path is
    // returned.
    std::string libro(const std::string& nombre, const std::string& filas)
    {
        return testsupport::LibroDeFilas(dir, nombre, filas);
    }
    // The shop: two known articles (101 and 102) with stock 3 and their references.
    void tienda()
    {
        // Net and taxed prices agree at 21 % (1.00 x 1.21 = 1.21, 2.00 x 1.21 = 2.42), so a price
        // replaced by mistake shows in either field. IVA holds the number of the tax type, not the
        // rate: a sheet's 21 is stored as 1.
        articulos({{{"REFERENCIA", std::string("KNOWN1")},
                    {"DESCRIPCIO", std::string("CONOCIDO UNO")},
                    {"IVA", 1},
                    {"COSTO_EU", 1.0},
                    {"COSTOI_EU", 1.21},
                    {"PVP_EU", 2.0},
                    {"PVP0_EU", 2.42},
                    {"EXISTENCIA", 3.0}},
                   {{"REFERENCIA", std::string("KNOWN2")},
                    {"DESCRIPCIO", std::string("CONOCIDO DOS")},
                    {"IVA", 1},
                    {"COSTO_EU", 1.0},
                    {"COSTOI_EU", 1.21},
                    {"PVP_EU", 2.0},
                    {"PVP0_EU", 2.42},
                    {"EXISTENCIA", 3.0}}});
    }
    // The form shown, the file chosen through its button, the operation clicked (-1 none)
    // and "Comenzar Importación" clicked; the texts of the boxes shown meanwhile.
    QStringList importar(Tfxls& form, const std::string& ruta, int operacion)
    {
        showActive(form);
        // Replaces the file dialog, which would otherwise wait for a user. ruta is captured by
        // value because the form keeps this function after importar() has returned.
        form.elegirFichero = [ruta](QWidget*, const QString&) { return QString::fromStdString(ruta); };
        // Taken before the file button is clicked, since choosing a damaged workbook already shows
        // a box. Boxes of earlier calls in the same test are left out.
        const std::size_t antes = boxes.seen.size();
        QTest::mouseClick(form.btn_fichero, Qt::LeftButton);
        // The click goes near the left edge, on the indicator: a radio button ignores clicks
        // outside its indicator and text, so the centre of a wide one could miss.
        if (operacion >= 0)
            QTest::mouseClick(form.opcion[static_cast<std::size_t>(operacion)], Qt::LeftButton, {},
                              QPoint(6, form.opcion[0]->height() / 2));
        QTest::mouseClick(form.btn_importar, Qt::LeftButton);
        QStringList vistos;
        for (std::size_t i = antes; i < boxes.seen.size(); ++i) {
            EXPECT_EQ(boxes.seen[i].title, QStringLiteral("VENDARO_LOCAL"));
            vistos << boxes.seen[i].text;
        }
        return vistos;
    }
    std::map<std::string, std::string> articulo(const std::string& referencia) const
    {
        // Reads the table again on each call, so it sees what the import left on disk. An absent
        // reference gives an empty map: tests check empty() for a row not imported, and at()
        // throws where the article was expected.
        for (const auto& r : articles_())
            if (r.at("REFERENCIA") == referencia) return r;
        return {};
    }
    // The work year's article counter set as another run would leave it.
    void contador(int valor)
    {
        engine::TDvDbf& c = dm->TB_CONTROL;
        // The field can be set only between Edit and Post, on the record First() lands on. The
        // table is closed again so that the import does not start with it open.
        c.Open();
        c.First();
        c.Edit();
        c.FieldByName("N_ARTICULO").SetAsInteger(valor);
        c.Post();
        c.Close();
    }
    std::vector<std::map<std::string, std::string>> referencias() const { return table("datos_r.dbf"); }
    // Raw file contents, for the tests that expect no change at all: a rewritten header or an
    // added and deleted record would show here and not in a comparison of fields.
    std::string bytes(const char* nombre) const { return dir.read("Datos/" + std::string(nombre)); }
};
}  // namespace masterstest

using masterstest::shown;
using masterstest::xlsimport;

namespace {
// The cases a sheet imports in one: new references with G "S" and "n"; known references
// with empty price cells and with an empty G (the stock alone); a row left wholly empty.
const char* kHoja = R"([["Referencia", "Descripcion", "IVA", "Costo", "PVP", "Stock", "Inc.Impuestos"],
  ["NEW-S", "ARTICULO S", 21, 12.1, 24.2, 4, "S"],
  ["NEW-N", "ARTICULO N", 21, 12.1, 24.2, 2, "n"],
  ["KNOWN1", "NO CAMBIA", 21, null, null, 5, "S"],
  [null, null, null, null, null, null, null],
  ["KNOWN2", "", 21, 9, 9, 5, ""]])";
}  // namespace

// Four rounds, each format with each operation: 0 adds the sheet's stock to the article's, 1 puts
// it in its place. Everything else expected is the same in the four.
TEST_F(xlsimport, partCasesForBothOperationsInXlsAndXlsx)
{
    for (const char* nombre : {"hoja.xls", "hoja.xlsx"})
        for (int operacion : {0, 1}) {
            SCOPED_TRACE(std::string(nombre) + " operation " + std::to_string(operacion));
            // Each round starts without articles. Otherwise NEW-S and NEW-N of the round before
            // would be known references, counted as updated and given no new code. Removing a file
            // that does not exist is no error here.
            for (const char* f : {"datos_a.dbf", "datos_a.mdx", "datos_a.dbt", "datos_r.dbf", "datos_r.mdx"})
                std::filesystem::remove(file(f));
            // Goes before tienda(), whose two articles take 101 and 102 from the counter. The
            // sheet's new ones then get 103 and 104 in each round, whatever the last one left.
            contador(100);
            tienda();
            const std::string ruta = libro(nombre, kHoja);
            auto* form = new Tfxls;
            QPointer<Tfxls> vivo(form);
            const QStringList vistos = importar(*form, ruta, operacion);
            ASSERT_EQ(vistos.size(), 1) << vistos.join("|").toStdString();
            EXPECT_EQ(vistos[0], shown("Hemos Finalizado el Proceso :\r\r Se han añadido 2 Artículos nuevos \r"
                                       " Se han actualzado 2 Artículos existentes "));
            // The title is row 1 and the last article row 6. The empty row 5 in between counts as
            // a row of the sheet but imports nothing and does not end the reading.
            EXPECT_EQ(form->UltimaFilaHoja(), 6);
            form->close();
            // No event loop runs in the test, so the deletion that close() leaves pending is
            // carried out here. The QPointer turning null proves that the form frees itself.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(vivo.isNull());

            using Campos = std::map<std::string, std::string>;
            // NEW-S says its prices include tax: 12.1 / 1.21 = 10.000 and 24.2 / 1.21 = 20.000 are
            // the net ones. NEW-N says they are net, with a small "n" that counts like "N": 12.1 x
            // 1.21 = 14.641 and 24.2 x 1.21 = 29.282.
            const std::pair<const char*, Campos> nuevos[] = {
                {"NEW-S",
                 {{"CODIGO", "103"},
                  {"R_CODIGO", "103"},
                  {"DESCRIPCIO", "ARTICULO S"},
                  {"IVA", "1"},
                  {"COSTOI_EU", "12.100"},
                  {"COSTO_EU", "10.000"},
                  {"PVP0_EU", "24.200"},
                  {"PVP_EU", "20.000"},
                  {"EXISTENCIA", "4.00"}}},
                {"NEW-N",
                 {{"CODIGO", "104"},
                  {"IVA", "1"},
                  {"COSTO_EU", "12.100"},
                  {"COSTOI_EU", "14.641"},
                  {"PVP_EU", "24.200"},
                  {"PVP0_EU", "29.282"},
                  {"EXISTENCIA", "2.00"}}},
            };
            for (const auto& [ref, campos] : nuevos) {
                const auto a = articulo(ref);
                for (const auto& [campo, valor] : campos)
                    EXPECT_EQ(a.count(campo) ? a.at(campo) : "<none>", valor) << ref << " " << campo;
            }
            // Known references: only the stock moves (3 + 5 or := 5); their prices stay.
            for (const char* ref : {"KNOWN1", "KNOWN2"}) {
                const auto k = articulo(ref);
                EXPECT_EQ(k.at("EXISTENCIA"), operacion == 0 ? "8.00" : "5.00") << ref;
                EXPECT_EQ(k.at("COSTOI_EU"), "1.210") << ref;
                EXPECT_EQ(k.at("PVP0_EU"), "2.420") << ref;
                EXPECT_EQ(k.at("PVP_EU"), "2.000") << ref;
            }
            // The sheet gives this reference the text "NO CAMBIA", which must not replace the
            // description of an article already known.
            EXPECT_EQ(articulo("KNOWN1").at("DESCRIPCIO"), "CONOCIDO UNO");
            EXPECT_EQ(articles_().size(), 4u);
            // One reference row per new article, with its code and description.
            std::map<std::string, std::pair<std::string, std::string>> filas;
            for (const auto& r : referencias()) filas[r.at("REFERENCIA")] = {r.at("CODIGO"), r.at("DESCRIPCIO")};
            EXPECT_EQ(filas.size(), 4u);
            EXPECT_EQ(filas["NEW-S"], std::make_pair(std::string("103"), std::string("ARTICULO S")));
            EXPECT_EQ(filas["NEW-N"], std::make_pair(std::string("104"), std::string("ARTICULO N")));
            // The counter holds the last code given, not the next one free.
            EXPECT_EQ(counter("N_ARTICULO"), "104");
        }
}

TEST_F(xlsimport, knownReferenceWithPricesReplacesThemAndARowWithoutGBringsNone)
{
    tienda();
    const std::string ruta = libro("p.xlsx", R"([["t"],
      ["KNOWN1", "", 10, 5, 11, 1, "S"],
      ["KNOWN2", "", 21, 5, 11, 1, " "]])");
    // Operation 1 with both known references: one row says its prices include tax, the other
    // leaves that cell blank.
    auto* form = new Tfxls;
    importar(*form, ruta, 1);
    const auto k = articulo("KNOWN1");
    EXPECT_EQ(k.at("COSTOI_EU"), "5.000");
    EXPECT_EQ(k.at("COSTO_EU"), "4.546");  // 5 / 1.10 = 4.5455 in four decimals, stored in three
    EXPECT_EQ(k.at("PVP0_EU"), "11.000");
    // 11 / 1.10 = 10: the net price is worked out with the 10 % of the sheet's row, although the
    // article stays on type 1, whose rate is 21 %.
    EXPECT_EQ(k.at("PVP_EU"), "10.000");
    EXPECT_EQ(k.at("IVA"), "1");  // a known article keeps its tax type
    // Its column G holds one space, which counts as empty: the 5 and 11 of the row are ignored and
    // the old price stays.
    EXPECT_EQ(articulo("KNOWN2").at("PVP0_EU"), "2.420");
    form->close();
}

TEST_F(xlsimport, titleRowOnlyImportsNothingAndSaysSo)
{
    tienda();
    // The control file is included because an article counter moved for nothing would leave the
    // other two files unchanged.
    const std::string antes = bytes("datos_a.dbf") + bytes("datos_r.dbf") + bytes("control.dbf");
    for (const char* nombre : {"t.xls", "t.xlsx"}) {
        auto* form = new Tfxls;
        const QStringList vistos = importar(*form, libro(nombre, R"([["Referencia", "Descripcion"]])"), 0);
        EXPECT_EQ(vistos, QStringList{shown("Hemos Finalizado el Proceso :\r\r Se han añadido 0 Artículos nuevos \r"
                                            " Se han actualzado 0 Artículos existentes ")});
        form->close();
    }
    // Compared once, after both formats, so a change made by either import shows here.
    EXPECT_EQ(bytes("datos_a.dbf") + bytes("datos_r.dbf") + bytes("control.dbf"), antes);
}

TEST_F(xlsimport, missingChoicesAreRefusedBeforeAnyTableOpens)
{
    tienda();
    auto* form = new Tfxls;
    showActive(*form);
    // With neither file nor operation chosen, the message is the one about the file: that check
    // comes first.
    QTest::mouseClick(form->btn_importar, Qt::LeftButton);
    EXPECT_EQ(boxes.texts().back(), QStringLiteral("No ha seleccionado el fichero XLS a importar"));
    // A good workbook chosen but no operation clicked. The list has one box, so choosing the file
    // showed none.
    const QStringList vistos = importar(*form, libro("h.xlsx", kHoja), -1);
    EXPECT_EQ(vistos, QStringList{QStringLiteral("No ha seleccionado la Operación a Realizar: Añadir o Actualizar")});
    // The table still closed shows that the form refused before it began any work on the data.
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
    EXPECT_EQ(articles_().size(), 2u);
    form->close();
}

TEST_F(xlsimport, damagedWorkbooksAreRefusedAndNoFileChanges)
{
    tienda();
    const std::string bueno = libro("bueno.xlsx", kHoja);
    const std::string truncado = dir.path() + "/truncado.xlsx";
    {
        // A zip keeps its directory of entries at the end, so half of the file has lost it and
        // cannot be opened as a workbook.
        const std::string b = dir.read("bueno.xlsx");
        // The unnamed stream is closed at the end of this statement, so the whole half is on disk
        // before the form reads it.
        std::ofstream(truncado, std::ios::binary) << b.substr(0, b.size() / 2);
    }
    // Row 3's cost is a text: rows 2 (valid) and after it must not be imported either.
    const char* conTexto = R"([["t"], ["NEW-1", "A", 21, 1, 2, 1, "S"], ["NEW-2", "B", 21, "doce", 2, 1, "S"],
                              ["NEW-3", "C", 21, 1, 2, 1, "S"]])";
    struct Caso {
        const char* que;
        std::string ruta;
        QString mensaje;
    };
    // The books are written while this array is built, before the first import. Two of them sit
    // just over their limit: a reference of 14 characters where 13 fit, and a part one byte larger
    // than kMaxBytesParteLibro.
    const Caso casos[] = {
        {"truncated zip", truncado, QStringLiteral("El libro de Excel está dañado y no se puede leer.")},
        {"broken XML", hacer({"xmlroto"}, "roto.xlsx"), QStringLiteral("El libro de Excel está dañado y no se puede leer.")},
        {"text in the cost column (.xlsx)", libro("texto.xlsx", conTexto),
         shown("Fila 3, columna D: \"doce\" no es un número válido.\rCorrija la hoja; no se ha importado nada.")},
        {"text in the cost column (.xls)", libro("texto.xls", conTexto),
         shown("Fila 3, columna D: \"doce\" no es un número válido.\rCorrija la hoja; no se ha importado nada.")},
        {"a reference too long for its field", libro("larga.xlsx", R"([["t"], ["12345678901234", "A", 21, 1, 2, 1, "S"]])"),
         shown("Fila 2, columna A: la referencia \"12345678901234\" tiene más de 13 caracteres.\r"
               "Corrija la hoja; no se ha importado nada.")},
        {"not a workbook", hacer({"nolibro"}, "nolibro.xlsx"),
         QStringLiteral("El fichero seleccionado no es un libro de Excel (.xls o .xlsx).")},
        {"oversized entry", hacer({"grande", std::to_string(platform::qt::kMaxBytesParteLibro + 1)}, "grande.xlsx"),
         QStringLiteral("El libro de Excel es demasiado grande para importarlo.")},
        {"password-protected .xls", hacer({"clave"}, "clave.xls"),
         shown("El libro de Excel está protegido con contraseña.\rGuárdelo sin contraseña y vuelva a seleccionarlo.")},
    };
    const std::string antes = bytes("datos_a.dbf") + "|" + bytes("datos_r.dbf") + "|" + bytes("control.dbf");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        auto* form = new Tfxls;
        const QStringList vistos = importar(*form, c.ruta, 0);
        // The file chosen shows its message once; the import, tried all the same, again.
        ASSERT_FALSE(vistos.isEmpty());
        EXPECT_EQ(vistos.back(), c.mensaje);
        form->close();
        EXPECT_EQ(bytes("datos_a.dbf") + "|" + bytes("datos_r.dbf") + "|" + bytes("control.dbf"), antes);
    }
}

TEST_F(xlsimport, rowsThatWouldImportWrongAreRefusedNamingTheRowAndNothingIsWritten)
{
    tienda();
    // Each sheet starts with a good row: a sheet refused imports none of its rows.
    const std::string bueno = R"([["t"], ["NEW-1", "BUENO", 21, 1, 2, 1, "S"], )";
    struct Caso {
        const char* que;
        std::string filas;
        const char* mensaje;
    };
    // bueno gives the title as row 1 and NEW-1 as row 2, so the rows of a case start at 3. In the
    // first case NEW-2 is row 3 and the repeated NEW-1 row 4, and the message points back to row
    // 2.
    const Caso casos[] = {
        {"a new reference twice", R"(["NEW-2", "B", 21, 1, 2, 1, "S"], ["NEW-1", "OTRA VEZ", 21, 1, 2, 1, "S"])",
         "Fila 4, columna A: la referencia \"NEW-1\" está repetida: ya está en la fila 2."},
        {"a known reference twice", R"(["KNOWN1", "", 21, 1, 2, 1, "S"], ["KNOWN1", "", 21, 1, 2, 5, "S"])",
         "Fila 4, columna A: la referencia \"KNOWN1\" está repetida: ya está en la fila 3."},
        {"a row with data and no reference", R"([null, "SIN REFERENCIA", 21, 1, 2, 1, "S"])",
         "Fila 3, columna A: la fila tiene datos pero no tiene referencia."},
        {"a rate no tax type has, new article", R"(["NEW-X", "TIPO", 7, 10, 20, 1, "N"])",
         "Fila 3, columna C: ningún tipo de impuesto es del 7 % (los tipos son 21, 10, 4 y 0)."},
        {"a rate no tax type has, known article", R"(["KNOWN1", "", 7.5, 10, 20, 1, "S"])",
         "Fila 3, columna C: ningún tipo de impuesto es del 7,5 % (los tipos son 21, 10, 4 y 0)."},
        {"a new article without Inc.Impuestos", R"(["NEW-E", "SIN PRECIOS", 21, 12.1, 24.2, 1, null])",
         "Fila 3, columna G: el artículo nuevo \"NEW-E\" no indica si sus precios llevan impuestos (\"S\") o son "
         "netos (\"N\"): se daría de alta sin precios, a la venta a 0,00."},
        {"a new article without a sale price", R"(["NEW-P", "SIN PVP", 21, 5, null, 1, "S"])",
         "Fila 3, columna E: el artículo nuevo \"NEW-P\" no tiene precio de venta: se daría de alta a la venta a 0,00."},
        {"an Inc.Impuestos other than S or N", R"(["KNOWN2", "", 21, 1, 2, 1, "Si"])",
         "Fila 3, columna G: \"Si\" no es \"S\" (precios con impuestos) ni \"N\" (precios netos)."},
    };
    // Taken once, before the loop: each refused sheet is compared with the same starting state, so
    // a change made by an early case would also fail the later ones.
    const masterstest::FicherosTienda antes = masterstest::TomarTienda(menu->DirDatos);
    for (const Caso& c : casos)
        for (const char* libroDe : {"mal.xlsx", "mal.xls"}) {
            SCOPED_TRACE(std::string(c.que) + " in " + libroDe);
            auto* form = new Tfxls;
            // bueno leaves the outer JSON array open after its comma. The case adds its rows and
            // the "]" here closes it.
            const QStringList vistos = importar(*form, libro(libroDe, bueno + c.filas + "]"), 0);
            form->close();
            EXPECT_EQ(vistos,
                      QStringList{shown((std::string(c.mensaje) + "\rCorrija la hoja; no se ha importado nada.").c_str())});
            // The two states are compared inside EXPECT_TRUE, so a failure prints the message and
            // not the contents of the files.
            EXPECT_TRUE(masterstest::TomarTienda(menu->DirDatos) == antes) << "every file of the data folder as it was";
        }
    // The same rows corrected import, every article with its tax type and a sale price.
    auto* form = new Tfxls;
    // The rate of 7.5 % that was refused above passes here for KNOWN1, because its column G is
    // empty: the row brings no prices, so no tax type is needed for them.
    const QStringList vistos = importar(*form, libro("bien.xlsx", bueno + R"(["NEW-E", "CORREGIDO", 21, 12.1, 24.2, 1, "S"],
        ["KNOWN1", "", 7.5, 10, 20, 1, ""], ["KNOWN2", "", 21, 1, 2, 1, "N"]])"),
                                        0);
    form->close();
    EXPECT_EQ(vistos, QStringList{shown("Hemos Finalizado el Proceso :\r\r Se han añadido 2 Artículos nuevos \r"
                                        " Se han actualzado 2 Artículos existentes ")});
    for (const char* ref : {"NEW-1", "NEW-E"}) {
        EXPECT_EQ(articulo(ref).at("IVA"), "1") << ref;
        EXPECT_NE(articulo(ref).at("PVP0_EU"), "0.000") << ref;
    }
    EXPECT_EQ(articulo("KNOWN1").at("PVP0_EU"), "2.420") << "no prices without Inc.Impuestos";
    // The stock of 3 plus the row's 1: a row without prices still adds its stock.
    EXPECT_EQ(articulo("KNOWN1").at("EXISTENCIA"), "4.00");
    // This row gives net prices, so the taxed one is 2 x 1.21 = 2.42.
    EXPECT_EQ(articulo("KNOWN2").at("PVP0_EU"), "2.420");
    EXPECT_EQ(articulo("KNOWN2").at("PVP_EU"), "2.000");
}

TEST_F(xlsimport, theFileButtonOpensADialogTitledInSpanish)
{
    auto* form = new Tfxls;
    showActive(*form);
    QString titulo;
    QStringList filtros;
    // Set before the click because it runs while the click is still being handled: the checks
    // below read titulo and filtros without waiting. reject() leaves the dialog with nothing
    // chosen.
    masterstest::whenShown<QFileDialog>([&](QFileDialog& d) {
        titulo = d.windowTitle();
        filtros = d.nameFilters();
        d.reject();
    });
    QTest::mouseClick(form->btn_fichero, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("Seleccione el Fichero XLS a Importar"));
    EXPECT_EQ(filtros, (QStringList{QStringLiteral("Libros de Excel (*.xls)"), QStringLiteral("Libros de Excel (*.xlsx)")}));
    EXPECT_TRUE(form->edFilename->text().isEmpty()) << "nothing chosen";
    form->close();
}

TEST_F(xlsimport, aPostRefusedByAnotherDesktopsLockStopsNamingTheRowAndCounts)
{
    tienda();
    // Row 2 is new, row 3 is the article that will be locked and row 4 is new again, so the test
    // sees what happens on both sides of the refused row.
    const std::string ruta = libro("l.xlsx", R"([["t"], ["NEW-1", "A", 21, 1, 2, 1, "S"], ["KNOWN1", "", 21, 0, 0, 4, "S"],
                                                ["NEW-2", "B", 21, 1, 2, 1, "S"]])");
    // A real second process, since the lock has to belong to another desktop. Its "ready" is
    // awaited before it is asked for anything.
    testsupport::ProgramSession otro({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(otro.next(), "ready");
    // 101 is the code of KNOWN1, on row 3 of the sheet. The lock is held until the message has
    // been checked.
    ASSERT_EQ(otro.ask("lock TB_ARTICULOS 101"), "locked");
    auto* form = new Tfxls;
    const QStringList vistos = importar(*form, ruta, 0);
    ASSERT_FALSE(vistos.isEmpty());
    EXPECT_EQ(vistos.back(),
              shown("Proceso interrumpido en la fila 3 :\rUn registro está siendo editado por otro usuario.\r"
                    "Se han añadido 1 Artículos nuevos y se han actualizado 0 Artículos existentes antes de esa fila."));
    EXPECT_EQ(otro.ask("unlock"), "unlocked");
    form->close();
    EXPECT_EQ(articulo("NEW-1").at("CODIGO"), "103");
    // The import ends at the refused row and does not skip it: row 4 was free to be added and was
    // not. NEW-1, posted before, stays.
    EXPECT_TRUE(articulo("NEW-2").empty());
    EXPECT_EQ(articulo("KNOWN1").at("EXISTENCIA"), "3.00");
    // One code used, by NEW-1: the rows not imported took none from the counter.
    EXPECT_EQ(counter("N_ARTICULO"), "103");
}

TEST_F(xlsimport, anotherDesktopAddingArticlesMeanwhileNeverSharesACode)
{
    tienda();
    const std::vector<masters::ArticuloXls> filas = masterstest::FilasNuevas(6, "IMP", "IMPORTADO", [](int) { return 1.0; });
    testsupport::ProgramSession otro({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(otro.next(), "ready");
    std::vector<std::string> suyos;
    // After each row the other desktop adds two articles of its own.
    const auto r = masters::ImportarArticulos(filas, masters::OperacionXls::Anadir, [&](int) {
        // ask() waits for the answer, so both articles are stored before the next row is imported.
        // The answer is the new codes separated by blanks.
        std::istringstream codigos(otro.ask("append TB_ARTICULOS 2"));
        for (std::string c; codigos >> c;) suyos.push_back(c);
    });
    EXPECT_FALSE(r.filaFallida);
    EXPECT_EQ(r.nuevos, 6);
    EXPECT_EQ(suyos.size(), 12u);
    std::set<std::string> codigos;
    long long mayor = 0;
    for (const auto& a : articles_()) {
        EXPECT_TRUE(codigos.insert(a.at("CODIGO")).second) << a.at("CODIGO");
        // Compared as numbers: as text "99" would be higher than "102".
        mayor = std::max(mayor, std::stoll(a.at("CODIGO")));
    }
    EXPECT_EQ(codigos.size(), 2u + 6u + 12u);
    EXPECT_EQ(counter("N_ARTICULO"), std::to_string(mayor));
    // The sheet's 6 articles and the other desktop's 12 follow 102 one by one, up to 120. With the
    // codes all different, no code was lost or given twice.
    EXPECT_EQ(mayor, 102 + 18);
}

TEST_F(xlsimport, columnLettersAndTheGridShowTheSheet)
{
    // The letters have no zero, so this is not plain base 26: after Z (25) comes AA (26), not BA.
    // Two letters end at 26 + 26 x 26 - 1 = 701, and 702 starts the third.
    const std::pair<int, const char*> letras[] = {{0, "A"},   {1, "B"},   {25, "Z"},   {26, "AA"},  {27, "AB"},
                                                  {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& [n, texto] : letras) EXPECT_EQ(Tfxls::LetraColumna(n), QString::fromLatin1(texto)) << n;
    tienda();
    auto* form = new Tfxls;
    showActive(*form);
    // The book is written when the button is clicked and its path handed to the form at once.
    form->elegirFichero = [this](QWidget*, const QString&) { return QString::fromStdString(libro("g.xls", kHoja)); };
    QTest::mouseClick(form->btn_fichero, Qt::LeftButton);
    QAbstractItemModel* m = form->Grid->model();
    // Column 0 of the grid shows the row number, so sheet column A is grid column 1 and AA is 27.
    // Rows have no such shift: index 0 is sheet row 1.
    EXPECT_EQ(m->columnCount(), 32);
    EXPECT_EQ(form->Grid->columnWidth(0), 30);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("A"));
    EXPECT_EQ(m->headerData(27, Qt::Horizontal).toString(), QStringLiteral("AA"));
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("1"));
    EXPECT_EQ(m->data(m->index(1, 1)).toString(), QStringLiteral("NEW-S"));
    // Grid column 4 is D, the cost. The sheet's 12.1 is shown with a decimal comma.
    EXPECT_EQ(m->data(m->index(1, 4)).toString(), QStringLiteral("12,1"));
    EXPECT_EQ(form->Pestanas->count(), 1);
    EXPECT_EQ(form->Pestanas->tabText(0), QStringLiteral("TPV"));
    EXPECT_EQ(form->UltimaFilaHoja(), 6);
    // Pictures are saved only when this variable names a folder. The grid and tab checks are done
    // by then, so the new size and the open help panel do not affect them.
    if (const char* carpeta = std::getenv("VENDARO_CAPTURAS")) {
        form->resize(800, 600);
        form->grab().save(QString::fromLocal8Bit(carpeta) + "/fxls.png");
        QTest::mouseClick(form->btn_ayuda, Qt::LeftButton);
        form->grab().save(QString::fromLocal8Bit(carpeta) + "/fxls_ayuda.png");
    }
    form->close();
}

TEST_F(xlsimport, helpPanelHoldsItsTwentyFourLinesAndHides)
{
    auto* form = new Tfxls;
    showActive(*form);
    // Splitting keeps the empty lines, so blank ones count among the 24 and hold their place in
    // the indexes below.
    const QStringList lineas = form->Ayuda->toPlainText().split('\n');
    ASSERT_EQ(lineas.size(), 24);
    EXPECT_EQ(lineas[0], QStringLiteral("Haga una copia de Seguridad antes de ejecutar el proceso."));
    EXPECT_EQ(lineas[1], QStringLiteral("        \"Mantenimiento->Seguridad->Comenzar Proceso\""));
    EXPECT_EQ(lineas[2], QString());
    EXPECT_EQ(lineas[4], QStringLiteral("        \"IMP_BRASTELO.xlsx\""));
    EXPECT_EQ(lineas[14], QStringLiteral("            Impuestos\"S\" o precios Netos \"N\"."));
    EXPECT_EQ(lineas[18], QStringLiteral("          precios y se incrementa el stock,  y si no existen se dan de altas."));
    EXPECT_EQ(lineas[23], QStringLiteral("        \"Mantenimiento->Restaurar ->Comenzar Proceso\""));
    EXPECT_FALSE(form->pn_ayuda->isVisible());
    QTest::mouseClick(form->btn_ayuda, Qt::LeftButton);
    EXPECT_TRUE(form->pn_ayuda->isVisible());
    QTest::mouseClick(form->btn_cerrar_ayuda, Qt::LeftButton);
    EXPECT_FALSE(form->pn_ayuda->isVisible());
    // The help button also hides the panel: a first click shows it and a second one takes it away,
    // without the panel's own close button.
    QTest::mouseClick(form->btn_ayuda, Qt::LeftButton);
    QTest::mouseClick(form->btn_ayuda, Qt::LeftButton);
    EXPECT_FALSE(form->pn_ayuda->isVisible());
    form->close();
}

TEST_F(xlsimport, ctrlAltITwiceGivesOneModelessWindowFreedOnClose)
{
    masters::RegisterForms();
    // Looks through all top-level widgets each time, hidden ones too, so a count of one means that
    // the second key press made no other window, not even one out of sight.
    auto ventanas = [] {
        QList<QWidget*> v;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("fxls")) v << w;
        return v;
    };
    menu->show();
    // The keys go to a button inside the menu, not to the menu itself: the shortcut must work
    // while a child has the keyboard.
    auto* boton = menu->findChild<QWidget*>(QStringLiteral("BTN_1"));
    ASSERT_NE(boton, nullptr);
    QTest::keyClick(boton, Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(ventanas().size(), 1);
    QTest::keyClick(boton, Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(ventanas().size(), 1);
    QPointer<QWidget> form(ventanas().front());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Importación Artículos desde Fichero XLS  [Hoja de Calculos]"));
    form->close();
    // close() leaves the deletion pending, and this carries it out. Both the pointer and the list
    // of windows must then be empty, so the form was freed and not just hidden.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(ventanas().isEmpty());
    shell::ClearForms();
}
