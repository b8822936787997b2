// The quick inventory count driven by keys: counted stock replaces the articles' stock, a
// count left unfinished is resumed, F6 throws it away, a row that cannot be applied is
// named and F5 finishes it later, and a second desktop cannot open the count.
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <cstdio>
#include <set>

#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "masters/ffarticulos.h"
#include "platform/core/diskfull.h"
#include "platform/core/events.h"
#include "platform/core/faults.h"
#include "platform/qt/appstyle.h"
#include "platform/qt/dbgrid.h"
#include "purchasing/f_invent.h"
#include "purchasing/inventario.h"
#include "purchasing/registro.h"
#include "shell/formregistry.h"
#include "shell/opciones.h"
#include "tests/datamodel/shopfiles.h"
#include "tests/purchasing/purchasingfixture.h"

using purchasing::forms::Tf_inventario;
using purchasingtest::hijo;
using purchasingtest::shown;

// The count form's widgets a test drives, found by their names.
struct PiezasInventario {
    explicit PiezasInventario(const QWidget& f)
        : REFERENCIA(hijo<datamodel::forms::TCDBEdit>(f, "REFERENCIA")),
          DESCRIPCIO(hijo<datamodel::forms::TCDBEdit>(f, "DESCRIPCIO")),
          INICIAL(hijo<datamodel::forms::TCDBEdit>(f, "INICIAL")),
          EXISTENCIA(hijo<datamodel::forms::TCDBEdit>(f, "EXISTENCIA")),
          PN_LINEA(hijo<QWidget>(f, "PN_LINEA")),
          PN_AVISO(hijo<QWidget>(f, "PN_AVISO")),
          StatusIzquierda(hijo<QLabel>(f, "StatusIzquierda")),
          StatusDerecha(hijo<QLabel>(f, "StatusDerecha")),
          DBGrid1(hijo<platform::qt::TDBGrid>(f, "DBGrid1"))
    {
    }
    datamodel::forms::TCDBEdit *REFERENCIA, *DESCRIPCIO, *INICIAL, *EXISTENCIA;
    QWidget *PN_LINEA, *PN_AVISO;
    QLabel *StatusIzquierda, *StatusDerecha;
    platform::qt::TDBGrid* DBGrid1;
};
static PiezasInventario piezasInventario(const QWidget& f) { return PiezasInventario(f); }

class inventory : public purchasingtest::PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        platform::setBeepHook([this](unsigned frequency, int ms) { tonos.emplace_back(frequency, ms); });
        // Articles 1-4 with their stock, each with its reference "R<code>".
        engine::TDvDbf& a = dm->TB_ARTICULOS;
        engine::TDvDbf& r = dm->TB_REFERENCIA;
        a.Open();
        r.Open();
        const double stock[] = {7, 3, 10, 2};
        for (int i = 0; i < 4; ++i) {
            a.Append();
            a.FieldByName("DESCRIPCIO").SetAsString("ARTICULO " + std::to_string(i + 1));
            a.FieldByName("EXISTENCIA").SetAsFloat(stock[i]);
            a.Post();
            r.Append();
            r.FieldByName("REFERENCIA").SetAsString("R" + std::to_string(a.FieldByName("CODIGO").AsInteger()));
            r.Post();
        }
        r.Close();
        a.Close();
    }
    void TearDown() override
    {
        platform::setBeepHook(nullptr);
        PurchasingTest::TearDown();
    }

    // The stock of each article by its code, as the file holds it.
    std::map<std::string, std::string> existencias() const
    {
        std::map<std::string, std::string> e;
        for (const auto& row : table("datos_a.dbf")) e[row.at("CODIGO")] = row.at("EXISTENCIA");
        return e;
    }
    std::size_t filas() const { return table("inventario.dbf").size(); }

    // A row of the count written straight into its table: the article's code and its count.
    static void anotar(engine::TDvDbf& temp, int codigo, double cantidad)
    {
        temp.Append();
        temp.FieldByName("CODIGO").SetAsInteger(codigo);
        temp.FieldByName("EXISTENCIA").SetAsFloat(cantidad);
        temp.Post();
    }

    // A row counted by keys: the reference typed, then the quantity; clicking back into the
    // reference box starts the next row.
    static void contar(Tf_inventario& f, const QString& referencia, const QString& cantidad)
    {
        typeIn(f, piezasInventario(f).REFERENCIA, referencia);
        typeIn(f, piezasInventario(f).EXISTENCIA, cantidad);
        QTest::mouseClick(piezasInventario(f).REFERENCIA, Qt::LeftButton);
        QApplication::processEvents();
    }

    std::vector<std::pair<unsigned, int>> tonos;
};

TEST_F(inventory, countedStockReplacesTheArticlesStock)
{
    Tf_inventario form;
    showActive(form);
    EXPECT_EQ(form.windowTitle(), "Inventario - Actualización Rapida");
    EXPECT_TRUE(form.TablasAbiertas());
    EXPECT_FALSE(piezasInventario(form).PN_LINEA->isVisible());
    key(form, Qt::Key_F2);
    EXPECT_EQ(form.AccionInventario, "A");
    EXPECT_EQ(piezasInventario(form).StatusDerecha->text(), " Actualizando Inventario.");
    EXPECT_TRUE(piezasInventario(form).PN_LINEA->isVisible());
    EXPECT_EQ(focusName(form), "REFERENCIA");

    contar(form, "R1", "5");  // 7 counted as 5
    EXPECT_EQ(piezasInventario(form).DBGrid1->model()->index(0, 2).data().toString().trimmed(), "7");
    contar(form, "R2", "0");  // 3 counted as none
    contar(form, "R3", "3");  // counted twice: the first row's count holds
    contar(form, "R3", "4");
    purchasingtest::Captura(form, QStringLiteral("tf_inventario_recuento"));
    // An unknown reference: the notice, ten tones, and the row keeps no reference.
    typeIn(form, piezasInventario(form).REFERENCIA, "wZZZ");
    EXPECT_EQ(piezasInventario(form).REFERENCIA->text(), "ZZZ");  // the reader's prefix is dropped
    QTest::mouseClick(piezasInventario(form).EXISTENCIA, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(piezasInventario(form).PN_AVISO->isVisible());
    purchasingtest::Captura(form, QStringLiteral("tf_inventario_aviso"));
    const std::vector<std::pair<unsigned, int>> diezTonos(10, {900, 100});
    EXPECT_EQ(tonos, diezTonos);
    EXPECT_EQ(piezasInventario(form).REFERENCIA->text(), "");
    key(form, Qt::Key_Escape);  // hides the notice; the form stays
    EXPECT_FALSE(piezasInventario(form).PN_AVISO->isVisible());
    EXPECT_TRUE(form.isVisible());
    // Whole quantities: no comma reaches the count box.
    typeIn(form, piezasInventario(form).EXISTENCIA, "1,5");
    EXPECT_EQ(piezasInventario(form).EXISTENCIA->text(), "15");
    QTest::mouseClick(piezasInventario(form).REFERENCIA, Qt::LeftButton);  // the row without reference is kept
    QApplication::processEvents();
    // Closing mid-count is refused.
    key(form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(boxes.texts(), QStringList{shown("No se puede cerrar la ventana : \rSe esta actualizando el inventario."
                                               "\rDebe aceptar o cancelar la operación actual.")});
    boxes.seen.clear();

    key(form, Qt::Key_F5);  // Yes; a trailing empty row is posted and skipped
    EXPECT_EQ(boxes.texts(), QStringList{shown("Finalizamos el proceso de Actualización de Inventario? \rActualización")});
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(errors.empty()) << errors.front();
    const std::map<std::string, std::string> expected = {{"1", "5.00"}, {"2", "0.00"}, {"3", "3.00"}, {"4", "2.00"}};
    EXPECT_EQ(existencias(), expected);
    EXPECT_EQ(filas(), 0u);
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
    EXPECT_FALSE(dm->TB_REFERENCIA.Active());
}

TEST_F(inventory, aCountLeftUnfinishedIsResumedAndF6ThrowsItAway)
{
    {
        Tf_inventario form;
        showActive(form);
        key(form, Qt::Key_F2);
        contar(form, "R1", "5");
        contar(form, "R2", "1");
        // The program stops here: the rows typed so far are in the file.
    }
    EXPECT_EQ(filas(), 2u);
    EXPECT_EQ(existencias().at("1"), "7.00");
    {
        Tf_inventario form;
        showActive(form);
        key(form, Qt::Key_F2);
        EXPECT_TRUE(piezasInventario(form).StatusIzquierda->text().endsWith(" : 2 "))
            << piezasInventario(form).StatusIzquierda->text().toStdString();
        EXPECT_TRUE(form.Editando());
        QTest::mouseClick(piezasInventario(form).EXISTENCIA, Qt::LeftButton);
        QTest::mouseClick(piezasInventario(form).REFERENCIA, Qt::LeftButton);  // a new row after the resumed ones
        QApplication::processEvents();
        contar(form, "R4", "9");
        boxes.answers = {Qt::Key_Escape};  // No: the count goes on
        key(form, Qt::Key_F6);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.AccionInventario, "A");
        key(form, Qt::Key_F6);  // Yes
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(boxes.texts().last(), shown("Cancelamos el proceso de actualización de Inventario? \rCancelación"));
    }
    EXPECT_EQ(filas(), 0u);
    const std::map<std::string, std::string> expected = {{"1", "7.00"}, {"2", "3.00"}, {"3", "10.00"}, {"4", "2.00"}};
    EXPECT_EQ(existencias(), expected);
}

TEST_F(inventory, aRowThatCannotBeAppliedIsNamedAndF5FinishesLater)
{
    Tf_inventario form;
    showActive(form);
    key(form, Qt::Key_F2);
    for (const char* ref : {"R1", "R2", "R3", "R4"}) contar(form, ref, "1");
    // Another desktop holds the article of the third row.
    testsupport::ProgramSession other({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    ASSERT_EQ(other.ask("lock TB_ARTICULOS 3"), "locked");
    key(form, Qt::Key_F5);
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_TRUE(boxes.seen[1].text.startsWith("No se ha podido actualizar el Artículo de la línea 3 (Referencia R3) :"))
        << boxes.seen[1].text.toStdString();
    EXPECT_TRUE(boxes.seen[1].text.endsWith("pulse F5 para terminarlo."));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.AccionInventario, "A");
    EXPECT_TRUE(piezasInventario(form).PN_LINEA->isVisible());
    EXPECT_EQ(filas(), 4u);  // the empty row after them was not kept
    // Applied from the last row back: the fourth is set, the third and those before not yet.
    std::map<std::string, std::string> expected = {{"1", "7.00"}, {"2", "3.00"}, {"3", "10.00"}, {"4", "1.00"}};
    EXPECT_EQ(existencias(), expected);

    ASSERT_EQ(other.ask("unlock"), "unlocked");
    boxes.seen.clear();
    key(form, Qt::Key_F5);
    EXPECT_FALSE(form.isVisible());
    expected = {{"1", "1.00"}, {"2", "1.00"}, {"3", "1.00"}, {"4", "1.00"}};
    EXPECT_EQ(existencias(), expected);
    EXPECT_EQ(filas(), 0u);
}

TEST_F(inventory, aSecondDesktopCannotOpenTheCountAndChangesNothing)
{
    {
        Tf_inventario form;  // creates the work table
        showActive(form);
        key(form, Qt::Key_F2);
        contar(form, "R1", "5");
    }
    const std::string before = dir.read("Datos/inventario.dbf");
    const std::string articles = dir.read("Datos/datos_a.dbf");
    testsupport::ProbeHolder other({menu->DirDatos + "/inventario.dbf", "18"});
    ASSERT_EQ(other.greeting().rfind("ready 0", 0), 0u) << other.greeting();
    Tf_inventario form;
    EXPECT_EQ(boxes.texts(), QStringList{shown("Se ha producido un Error :\rNo se puede abrir el Fichero Temporal."
                                               "\rOtro puesto está haciendo el inventario.")});
    EXPECT_FALSE(form.TablasAbiertas());
    EXPECT_EQ(piezasInventario(form).StatusDerecha->text(), " Error: Tabla cerrada");
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
    key(form, Qt::Key_F2);
    EXPECT_EQ(form.AccionInventario, "");
    EXPECT_EQ(dir.read("Datos/inventario.dbf"), before);
    EXPECT_EQ(dir.read("Datos/datos_a.dbf"), articles);
}

TEST_F(inventory, applyingTheSameCountAgainGivesTheSameStock)
{
    engine::TDvDbf temp;
    purchasing::PrepararTablaInventario(temp, menu->DirDatos);
    temp.Open();
    for (auto [codigo, cantidad] : {std::pair{1, 4.0}, std::pair{2, 6.5}, std::pair{1, 9.0}, std::pair{99, 1.0}})
        anotar(temp, codigo, cantidad);
    engine::TDvDbf& a = dm->TB_ARTICULOS;
    a.Open();
    for (int vez = 0; vez < 2; ++vez) {
        const purchasing::ResultadoRecuento r = purchasing::AplicarRecuento(temp, a);
        EXPECT_TRUE(r.hecho) << r.error;
        const std::map<std::string, std::string> expected = {{"1", "4.00"}, {"2", "6.50"}, {"3", "10.00"}, {"4", "2.00"}};
        EXPECT_EQ(existencias(), expected);
    }
    EXPECT_TRUE(engine::FlushOnWrite());  // the bulk command put the commits back
    EXPECT_TRUE(purchasing::VaciarRecuento(temp));
    EXPECT_EQ(temp.RecCount(), 0);
    a.Close();
    temp.Close();
}

// The two ends of a count as rules: F5's sets the counted stock and empties the rows, F6's
// empties them and sets nothing; an emptying refused by a full disk answers what to tell and
// leaves the rows for a later end, which then finishes it.
TEST_F(inventory, theEndsOfACountSayWhatStoppedThem)
{
    namespace pf = platform::faults;
    engine::TDvDbf temp;
    purchasing::PrepararTablaInventario(temp, menu->DirDatos);
    temp.Open();
    engine::TDvDbf& a = dm->TB_ARTICULOS;
    a.Open();
    const std::string lleno = platform::kDiskFullText;

    anotar(temp, 1, 4);
    anotar(temp, 2, 6.5);
    pf::armFull(1);
    const std::string aplicado = purchasing::TerminarRecuento(temp, a);
    EXPECT_GT(pf::failed(), 0);
    pf::disarm();
    // The articles are set and committed before the rows are removed: the emptying is refused.
    EXPECT_EQ(aplicado, "No se ha podido vaciar el inventario :\r" + lleno + "\rPulse F5 para terminarlo.");
    EXPECT_EQ(filas(), 2u);
    const std::map<std::string, std::string> expected = {{"1", "4.00"}, {"2", "6.50"}, {"3", "10.00"}, {"4", "2.00"}};
    EXPECT_EQ(existencias(), expected);
    EXPECT_EQ(purchasing::TerminarRecuento(temp, a), "");
    EXPECT_EQ(filas(), 0u);
    EXPECT_EQ(existencias(), expected);

    anotar(temp, 3, 1);
    pf::armFull(1);
    const std::string cancelado = purchasing::CancelarRecuento(temp);
    EXPECT_GT(pf::failed(), 0);
    pf::disarm();
    EXPECT_EQ(cancelado, "No se ha podido cancelar el inventario :\r" + lleno + "\rEl inventario sigue en curso.");
    EXPECT_EQ(filas(), 1u);
    EXPECT_EQ(purchasing::CancelarRecuento(temp), "");
    EXPECT_EQ(filas(), 0u);
    EXPECT_EQ(existencias(), expected);
    a.Close();
    temp.Close();
}

TEST_F(inventory, aRowTakesTheArticlesDataAndItsStockAsTheStart)
{
    engine::TDvDbf temp;
    purchasing::PrepararTablaInventario(temp, menu->DirDatos);
    temp.Open();
    engine::TDvDbf& a = dm->TB_ARTICULOS;
    a.Open();
    a.Last();
    a.Edit();
    a.FieldByName("TALLA").SetAsString("XL");
    a.FieldByName("COLOR").SetAsString("ROJO");
    a.FieldByName("EXISTENCIA").SetAsFloat(12.5);
    a.Post();
    temp.Append();
    purchasing::LlenarFilaInventario(temp, a, "LEIDA");
    EXPECT_EQ(temp.FieldByName("CODIGO").AsInteger(), a.FieldByName("CODIGO").AsInteger());
    EXPECT_EQ(temp.FieldByName("REFERENCIA").AsString(), "LEIDA");
    EXPECT_EQ(temp.FieldByName("DESCRIPCIO").AsString(), a.FieldByName("DESCRIPCIO").AsString());
    EXPECT_EQ(temp.FieldByName("INICIAL").AsFloat(), 12.5);
    EXPECT_EQ(temp.FieldByName("TALLA").AsString(), a.FieldByName("TALLA").AsString());
    EXPECT_EQ(temp.FieldByName("COLOR").AsString(), a.FieldByName("COLOR").AsString());
    EXPECT_NE(temp.FieldByName("TALLA").AsString().find("XL"), std::string::npos);
    temp.Cancel();
    a.Close();
    temp.Close();
}

TEST_F(inventory, theCountIsOpenedFromArticulosEight)
{
    shell::ClearForms();
    purchasing::RegisterForms();
    ASSERT_NE(shell::FormFor(1, 8), nullptr);
    purchasingtest::whenShown<Tf_inventario>([](Tf_inventario& f) {
        EXPECT_TRUE(f.TablasAbiertas());
        f.close();
    });
    (*shell::FormFor(1, 8))();
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
    shell::ClearForms();
}

// Ins in the reference box: the article form nested; the row takes the article it was left
// on, and the articles are found on their code tag again. A restricted login gets nothing.
// Enter in the grid moves to the next column.
TEST_F(inventory, insAddsTheArticleTheNestedFormWasLeftOnAndEnterWalksTheGrid)
{
    Tf_inventario form;
    showActive(form);
    key(form, Qt::Key_F2);
    contar(form, "R1", "5");
    int contexto = 0;
    purchasingtest::whenShown<masters::forms::TF_Articulos>([&](masters::forms::TF_Articulos& nested) {
        contexto = menu->ContextoLlamada;
        showActive(nested);
        key(nested, Qt::Key_End);  // the last article
        key(nested, Qt::Key_Escape);
    });
    QTest::keyClick(piezasInventario(form).REFERENCIA, Qt::Key_Insert);
    QApplication::processEvents();
    EXPECT_EQ(contexto, 999);
    EXPECT_EQ(menu->ContextoLlamada, 0);
    EXPECT_EQ(piezasInventario(form).DESCRIPCIO->text().trimmed(), "ARTICULO 4");
    EXPECT_EQ(piezasInventario(form).INICIAL->text().trimmed(), "2");
    ASSERT_TRUE(dm->TB_ARTICULOS.Active());
    EXPECT_EQ(QString::fromStdString(dm->TB_ARTICULOS.CurrentTag()).toUpper(), "DATOS_A1");
    typeIn(form, piezasInventario(form).EXISTENCIA, "9");
    QTest::mouseClick(piezasInventario(form).REFERENCIA, Qt::LeftButton);
    QApplication::processEvents();

    menu->Restringido = true;
    bool abierto = false;
    QTimer::singleShot(0, [&] {
        auto* nested = qobject_cast<masters::forms::TF_Articulos*>(QApplication::activeModalWidget());
        abierto = nested != nullptr;
        if (nested) nested->close();
    });
    QTest::keyClick(piezasInventario(form).REFERENCIA, Qt::Key_Insert);
    QApplication::processEvents();
    EXPECT_FALSE(abierto);
    menu->Restringido = false;

    QTest::mouseClick(piezasInventario(form).DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(QApplication::focusWidget(), piezasInventario(form).DBGrid1);
    const int antes = piezasInventario(form).DBGrid1->SelectedColumn();
    QTest::keyClick(piezasInventario(form).DBGrid1, Qt::Key_Return);
    EXPECT_EQ(piezasInventario(form).DBGrid1->SelectedColumn(), antes + 1);

    QTest::mouseClick(piezasInventario(form).REFERENCIA, Qt::LeftButton);
    key(form, Qt::Key_F5);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(existencias().at("1"), "5.00");
    EXPECT_EQ(existencias().at("4"), "9.00");
}

// Up moves to the row before, giving up the empty row being typed; Ctrl+Del, answered Yes,
// deletes the row shown from the file, and the count goes on.
TEST_F(inventory, upAndCtrlDelDeleteTheRowShown)
{
    Tf_inventario form;
    showActive(form);
    key(form, Qt::Key_F2);
    for (const char* ref : {"R1", "R2", "R3"}) contar(form, ref, "1");
    QTest::keyClick(piezasInventario(form).REFERENCIA, Qt::Key_Up);
    EXPECT_FALSE(form.Editando());
    const QString borrada = piezasInventario(form).REFERENCIA->text().trimmed();
    ASSERT_FALSE(borrada.isEmpty());
    QTest::keyClick(piezasInventario(form).REFERENCIA, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().front().startsWith(shown("Esta seguro de Borrar las modificaciones el Articulo : \r")));
    std::set<std::string> quedan;
    for (const auto& row : table("inventario.dbf")) quedan.insert(row.at("REFERENCIA"));
    std::set<std::string> esperadas{"R1", "R2", "R3"};
    esperadas.erase(borrada.toStdString());
    EXPECT_EQ(quedan, esperadas);
    EXPECT_EQ(focusName(form), "REFERENCIA");
    EXPECT_TRUE(errors.empty()) << errors.front();
    key(form, Qt::Key_F6);
}

// At 800x600 every caption of the count's screen is whole: the grid's headings, drawn bold
// over the current row, with and without sizes and colours, and, in the program's style, the
// search button's "...".
TEST_F(inventory, theGridsHeadingsAndTheSearchButtonShowTheirWholeCaptions)
{
    for (const char tallas : {'N', 'S'}) {
        SCOPED_TRACE(tallas);
        menu->OpcionesGenerales.Poner(shell::Opcion::TallasColores, tallas);
        Tf_inventario form;
        showActive(form);
        form.resize(800, 600);
        key(form, Qt::Key_F2);
        contar(form, "R1", "5");
        platform::qt::TDBGrid* grid = piezasInventario(form).DBGrid1;
        QHeaderView* cabecera = grid->horizontalHeader();
        QFont negrita = cabecera->font();
        negrita.setBold(true);
        const int margen = cabecera->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera);
        for (int i = 0; i < grid->model()->columnCount(); ++i) {
            const QString titulo = grid->model()->headerData(i, Qt::Horizontal).toString();
            EXPECT_GE(grid->columnWidth(i), QFontMetrics(negrita).horizontalAdvance(titulo) + 2 * margen)
                << titulo.toStdString();
        }
        EXPECT_LE(cabecera->length(), grid->viewport()->width());
        key(form, Qt::Key_F6);
    }
    // The program's style pads its buttons; the test's own is put back after.
    const QString hoja = qApp->styleSheet();
    const QFont letra = QApplication::font();
    const QString estilo = QApplication::style()->name();
    platform::qt::applyApplicationStyle(*qApp);
    {
        Tf_inventario form;
        showActive(form);
        key(form, Qt::Key_F2);
        auto* busca = hijo<QPushButton>(form, "btn_busca");
        EXPECT_EQ(busca->text(), "...");
        QStyleOptionButton opcion;
        opcion.initFrom(busca);
        opcion.text = busca->text();
        const QRect texto = busca->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, busca);
        EXPECT_GE(texto.width(), busca->fontMetrics().horizontalAdvance(busca->text()));
        key(form, Qt::Key_F6);
    }
    qApp->setStyleSheet(hoja);
    QApplication::setFont(letra);
    QApplication::setStyle(QStyleFactory::create(estilo));
}

// F10 in the reference: the article search lists the reference first under option 3 "R",
// sizes and colours under option 14 "S".
TEST_F(inventory, theArticleSearchListsItsColumnsAsTheOptionsAsk)
{
    struct Caso {
        char tallas, busqueda;
        QString columnas;  // field:width:tag of each column, left to right
    };
    const Caso casos[] = {
        {'N', 'R', "REFERENCIA:100:Datos_2 DESCRIPCIO:592:Datos_3"},
        {'N', 'A', "DESCRIPCIO:592:Datos_3 REFERENCIA:100:Datos_2"},
        {'S', 'R', "REFERENCIA:100:Datos_2 DESCRIPCIO:452:Datos_3 TALLA:70: COLOR:70:"},
    };
    for (const Caso& c : casos) {
        menu->OpcionesGenerales.Poner(shell::Opcion::TallasColores, c.tallas);
        menu->OpcionesGenerales.Poner(shell::Opcion::Busqueda, c.busqueda);
        Tf_inventario form;
        showActive(form);
        key(form, Qt::Key_F2);
        ASSERT_EQ(focusName(form), "REFERENCIA");
        QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
        QTest::keyClick(piezasInventario(form).REFERENCIA, Qt::Key_F10);
        const auto* busca = hijo<datamodel::forms::TFBusca1>(form, "FBusca1");
        EXPECT_EQ(busca->Titulo, "Busqueda en el Fichero de Articulos");
        EXPECT_EQ(busca->Path.toStdString(), menu->DirDatos);
        EXPECT_EQ(busca->Tabla, "DATOS_R.DBF");
        EXPECT_EQ(busca->Indice, "DATOS_R.MDX");
        EXPECT_EQ(busca->Retorno, "REFERENCIA");
        QStringList columnas;
        for (qsizetype i = 0; i < busca->Campos.size(); ++i)
            columnas << busca->Campos.value(i) + ':' + busca->LongCol.value(i) + ':' + busca->Indices.value(i);
        EXPECT_EQ(columnas.join(' '), c.columnas);
        key(form, Qt::Key_F6);
    }
}

// The disk fills at each write a counted row makes, full from that write on; with room
// again the count goes on and F5 applies it: each article's stock is the count of its
// first stored row (the rows as the file holds them just before F5), the others keep
// theirs, the count is emptied, the articles' tags equal a rebuild, and whatever failed
// was told in the one disk-full message.
TEST_F(inventory, theDiskFillsAtEachWriteOfACountedRow)
{
    namespace pf = platform::faults;
    auto recuento = [&](const std::function<void()>& antes, const std::function<void()>& despues, int n) {
        Tf_inventario form;
        showActive(form);
        key(form, Qt::Key_F2);
        antes();
        contar(form, "R1", QString::number(n));
        despues();
        contar(form, "R2", "1");
        // The rows F5 applies, as the file holds them: the first row of an article holds.
        std::map<std::string, std::string> esperadas = existencias();
        std::set<std::string> vistos;
        for (const auto& fila : table("inventario.dbf")) {
            const std::string codigo = fila.at("REFERENCIA").substr(1);
            if (fila.at("REFERENCIA").empty() || !vistos.insert(codigo).second) continue;
            char cantidad[32];
            std::snprintf(cantidad, sizeof cantidad, "%.2f", std::stod(fila.at("EXISTENCIA")));
            esperadas[codigo] = cantidad;
        }
        key(form, Qt::Key_F5);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(filas(), 0u);
        EXPECT_EQ(existencias(), esperadas);
        shopfiles::expectTagsEqualRebuild(*dm, dm->TB_ARTICULOS);
    };
    long escrituras = 0;
    recuento([] { pf::count(); }, [&] { escrituras = pf::calls(pf::Kind::Write); }, 5);
    pf::disarm();
    ASSERT_GT(escrituras, 0);
    EXPECT_EQ(existencias().at("1"), "5.00");
    for (long n = 1; n <= escrituras + 1; ++n) {
        SCOPED_TRACE("the disk full from write " + std::to_string(n) + " of " + std::to_string(escrituras));
        long refusadas = 0;
        recuento([&] { pf::armFull(n); },
                 [&] {
                     refusadas = pf::failed();
                     pf::disarm();
                 },
                 static_cast<int>(10 + n));
        if (refusadas > 0) EXPECT_FALSE(errors.empty()) << "a refused write nobody was told of";
        for (const std::string& e : errors) EXPECT_EQ(e, platform::kDiskFullText);
        errors.clear();
        boxes.seen.clear();
        if (HasFailure()) return;
    }
}

// The disk fills while F5 applies a count of two rows, from each write of the applying on.
// At every write: each article holds its stock before the count or its counted stock, and
// the articles not counted are untouched; a refused write is always said, in one box that
// names the row (or the emptying) and says why in the one message of a full disk, and in
// nothing else (no engine error from the form afterwards); the count stays in progress,
// and with room again F5 finishes it: every article holds its counted stock, the count's
// table is empty and every tag equals a rebuild.
TEST_F(inventory, theDiskFillsAtEachWriteOfAnAppliedCount)
{
    namespace pf = platform::faults;
    const QString lleno = shown(platform::kDiskFullText);
    // What a failed F5 may say, the disk's message in place of the reason.
    const QRegularExpression fallo(
        QStringLiteral("^(No se ha podido actualizar el Artículo de la línea \\d+( \\(Referencia R\\d\\))? :\n%1\n"
                       "El inventario sigue en curso: pulse F5 para terminarlo\\.|"
                       "No se ha podido vaciar el inventario :\n%1\nPulse F5 para terminarlo\\.)$")
            .arg(QRegularExpression::escape(lleno)));
    const QString pregunta = shown("Finalizamos el proceso de Actualización de Inventario? \rActualización");
    // The question, then at most the one box of what failed; nothing from the handler.
    auto dicho = [&](bool fallado) {
        const QStringList vistas = boxes.texts();
        ASSERT_FALSE(vistas.isEmpty());
        EXPECT_EQ(vistas.front(), pregunta);
        EXPECT_EQ(vistas.size(), fallado ? 2 : 1) << vistas.join(QStringLiteral(" | ")).toStdString();
        for (const QString& texto : vistas.mid(1)) EXPECT_TRUE(fallo.match(texto).hasMatch()) << texto.toStdString();
        for (const std::string& e : errors) ADD_FAILURE() << "a second error: " << e;
        errors.clear();
        boxes.seen.clear();
    };
    auto recuento = [&](const std::function<void()>& antes, const std::function<long()>& despues, int n) {
        Tf_inventario form;
        showActive(form);
        key(form, Qt::Key_F2);
        contar(form, "R1", QString::number(n));
        contar(form, "R2", "1");
        const std::map<std::string, std::string> previas = existencias();
        const std::map<std::string, std::string> contadas = {
            {"1", QString::number(n).toStdString() + ".00"}, {"2", "1.00"}, {"3", "10.00"}, {"4", "2.00"}};
        boxes.seen.clear();
        antes();
        key(form, Qt::Key_F5);
        const long refusadas = despues();
        dicho(refusadas > 0);
        for (const auto& [codigo, existencia] : existencias())
            EXPECT_TRUE(existencia == previas.at(codigo) || existencia == contadas.at(codigo))
                << "article " << codigo << ": " << existencia;
        if (form.isVisible()) {
            // The count is still there: room again, F5 finishes it.
            EXPECT_EQ(form.AccionInventario, "A");
            key(form, Qt::Key_F5);
            dicho(false);
        }
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(filas(), 0u);
        EXPECT_EQ(existencias(), contadas);
        shopfiles::expectTagsEqualRebuild(*dm, dm->TB_ARTICULOS);
    };
    long escrituras = 0;
    recuento([] { pf::count(); },
             [&] {
                 escrituras = pf::calls(pf::Kind::Write);
                 pf::disarm();
                 return 0L;
             },
             5);
    ASSERT_GT(escrituras, 0);
    for (long n = 1; n <= escrituras + 1; ++n) {
        SCOPED_TRACE("the disk full from write " + std::to_string(n) + " of " + std::to_string(escrituras));
        recuento([&] { pf::armFull(n); },
                 [&] {
                     const long refusadas = pf::failed();
                     pf::disarm();
                     return refusadas;
                 },
                 static_cast<int>(10 + n));
        if (HasFailure()) return;
    }
}
