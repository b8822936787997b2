// The listing of the article statistics file driven as a person would from the statistics
// form: each item, full and short, with its sums; the type box (a quote, a trailing blank);
// the units by the option of quantities with decimals; the reference items' empty "Hasta";
// the search after articles were added and packed; and the table as the form leaves it.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "datamodel/frmview1.h"
#include "engine/udvfds.h"
#include "platform/core/values.h"
#include "reports/estadisticaarticulos.h"
#include "reports/fimp_eart.h"
#include "tests/reports/reportsfixture.h"

namespace {

using reports::forms::TF_IMP_EART;

struct Articulo {
    int codigo;
    const char *descripcion, *referencia;
    int familia;
    const char* tipo;
    double udsCp, impCp, cpMed, udsVt, impVt, vtMed, existencia;
};

// In the order of the articles file. Profits (units sold x (sale average - cost average)):
// MESA 2.5 x 6.5 = 16.25, SILLA 4 x 2 = 8, LAMPARA 0, BANCO 1 x 1 = 1.
const std::vector<Articulo> kArticulos = {
    {1, "MESA", "A100", 1, "A", 3, 33.00, 11.00, 2.5, 43.75, 17.50, 1234.5},
    {2, "SILLA", "0050", 2, "AB", 10, 50.00, 5.00, 4, 28.00, 7.00, 6},
    {10, "LAMPARA", "", 1, "A'B", 1, 20.00, 20.00, 0, 0.00, 0.00, 1},
    {100, "BANCO", "9000", 3, "", 5, 1000.00, 200.00, 1, 201.00, 201.00, 4},
};

class artstats : public reportstest::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        opcion('N');
        std::vector<Values> articulos, filas;
        for (const Articulo& a : kArticulos) {
            articulos.push_back({{"CODIGO", a.codigo},
                                 {"DESCRIPCIO", std::string(a.descripcion)},
                                 {"REFERENCIA", std::string(a.referencia)},
                                 {"FAMILIA", a.familia},
                                 {"TIPO", std::string(a.tipo)}});
            filas.push_back({{"CODIGO", a.codigo},
                             {"DESCRIPCIO", std::string(a.descripcion)},
                             {"REFERENCIA", std::string(a.referencia)},
                             {"FAMILIA", a.familia},
                             {"TIPO", std::string(a.tipo)},
                             {"CP_MI", a.cpMed - 1},
                             {"FECHACP_MI", platform::encodeDate(2026, 2, 3)},
                             {"CP_MA", a.cpMed + 1},
                             {"FECHACP_MA", platform::encodeDate(2026, 3, 4)},
                             {"UDS_CP", a.udsCp},
                             {"IMP_CP", a.impCp},
                             {"CP_MED", a.cpMed},
                             {"VT_MI", a.vtMed - 1},
                             {"FECHAVT_MI", platform::encodeDate(2026, 5, 6)},
                             {"VT_MA", a.vtMed + 1},
                             {"FECHAVT_MA", platform::encodeDate(2026, 7, 8)},
                             {"UDS_VT", a.udsVt},
                             {"IMP_VT", a.impVt},
                             {"VT_MED", a.vtMed},
                             {"EXISTENCIA", a.existencia},
                             {"ULT_CP", platform::encodeDate(2026, 9, 10)},
                             {"ULT_VT", platform::encodeDate(2026, 11, 12)}});
        }
        add(dm->TB_ARTICULOS, articulos);
        reports::ConfigurarEstadistica(estadistica, menu->DirDatos);
        estadistica.Open();
        add(estadistica, filas);
        estadistica.SetOrderToTag("DATOS_1");
        estadistica.First();
    }
    void TearDown() override
    {
        if (estadistica.Active()) estadistica.Close();
        ReportsTest::TearDown();
    }

    // Position 7 of the options: quantities with decimals.
    void opcion(char decimales)
    {
        std::string opciones = menu->OpcionesGenerales.Texto();
        opciones[6] = decimales;
        menu->OpcionesGenerales.Asignar(opciones);
    }
    // The form shown on the statistics table, item `n` chosen.
    std::unique_ptr<TF_IMP_EART> abrir(int n = 0)
    {
        auto f = std::make_unique<TF_IMP_EART>(estadistica);
        showActive(*f);
        if (n != 0) item(*f, n);
        return f;
    }
    // "Resumen Corto (Compras / Ventas)" ticked with a click on its box.
    static void corto(TF_IMP_EART& f)
    {
        QCheckBox* c = f.chk_resumen_corto;
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
        ASSERT_TRUE(c->isChecked());
    }
    // The descriptions the last preview listed, in order.
    QStringList descripciones() const
    {
        QStringList todas;
        for (const QString& t : ultimo())
            for (const Articulo& a : kArticulos)
                if (t == QString::fromLatin1(a.descripcion)) todas << t;
        return todas;
    }
    // With VENDARO_CAPTURAS=<folder>, the first page of the last preview as a picture.
    void capturaPagina(const QString& nombre) const
    {
        const QString carpeta = qEnvironmentVariable("VENDARO_CAPTURAS");
        if (!carpeta.isEmpty() && !pages.shown.empty())
            pages.shown.back().image(0, 110).save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    }
    // The text printed right after `antes` in the last preview.
    QString tras(const QString& antes) const
    {
        const QStringList t = ultimo();
        const qsizetype i = t.indexOf(antes);
        return i >= 0 && i + 1 < t.size() ? t.at(i + 1) : QStringLiteral("<none>");
    }

    engine::TDvDbf estadistica;
};

TEST_F(artstats, full_listing_by_code_with_its_sums)
{
    auto f = abrir();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Consultas Impresas \"Fichero de Estádisticas"));
    EXPECT_EQ(focusName(*f), QStringLiteral("EDIT1"));
    captura(*f, "eart_seleccion");
    imprimir(*f);
    ASSERT_EQ(pages.shown.size(), 1u);
    capturaPagina(QStringLiteral("eart_completo"));
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->EDIT1->text(), QStringLiteral("0"));
    EXPECT_EQ(f->EDIT2->text(), QStringLiteral("9999999"));
    EXPECT_EQ(descripciones(), (QStringList{"MESA", "SILLA", "LAMPARA", "BANCO"}));
    const QStringList t = ultimo();
    for (const char* texto :
         {"Estadística de Artículos", "Artículo", "[Cód : 1]", "[Fam : 1]", "[Cód : 100]", "[Fam : 3]",
          "Referencia    Exist.     Ult. Compra   Ult. Venta", "A100", "10/09/2026", "12/11/2026", "03/02/2026",
          "04/03/2026", "06/05/2026", "08/07/2026", "TT.Compras :", "TT.Ventas :", "Beneficios :", "Página 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(texto))) << texto;
    EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const QString& s) { return s.startsWith("Fecha Emisióon :"); }));
    // The amounts through "#,###,##0.00": BANCO's lowest and highest cost, its amounts.
    for (const char* texto : {"199,00", "201,00", "1.000,00", "200,00", "202,00"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(texto))) << texto;
    // The sums of the amounts bought and sold and of the profits.
    EXPECT_EQ(tras(QStringLiteral("TT.Compras :")), QStringLiteral("1.103,00"));
    EXPECT_TRUE(t.contains(QStringLiteral("272,75")));
    EXPECT_EQ(tras(QStringLiteral("Beneficios :")), QStringLiteral("25,25"));
}

TEST_F(artstats, short_listing_from_Enter_and_from_the_button)
{
    for (bool boton : {false, true}) {
        SCOPED_TRACE(boton ? "button" : "Enter");
        pages.shown.clear();
        auto f = abrir();
        corto(*f);
        if (boton) QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
        else key(*f, Qt::Key_Return);  // from the box
        ASSERT_EQ(pages.shown.size(), 1u);
        capturaPagina(QStringLiteral("eart_corto"));
        const QStringList t = ultimo();
        EXPECT_EQ(descripciones(), (QStringList{"MESA", "SILLA", "LAMPARA", "BANCO"}));
        for (const char* texto : {"Código", "Artículo", "Fam.", "Compras", "Ventas", "Stock"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(texto))) << texto;
        // One line per article: code, description, family, units bought and sold, stock.
        const qsizetype i = t.indexOf(QStringLiteral("BANCO"));
        ASSERT_GE(i, 1);
        EXPECT_EQ(t.mid(i - 1, 6), (QStringList{"100", "BANCO", "3", "5", "1", "4"}));
        EXPECT_FALSE(t.contains(QStringLiteral("[Cód : 100]")));
        // Units bought 19, sold 7.5 summed through "###,###,##0".
        EXPECT_EQ(t.mid(t.size() - 2), (QStringList{"19", "8"}));
    }
}

TEST_F(artstats, units_with_and_without_decimals_by_the_option)
{
    struct Caso {
        char opcion;
        const char *vendidas, *existencia;
    };
    // MESA: 2.5 units sold, 1234.5 in stock.
    for (const Caso& c : {Caso{'S', "2,50", "1.234,50"}, Caso{'N', "3", "1.235"}})
        for (bool resumen : {false, true}) {
            SCOPED_TRACE(std::string(1, c.opcion) + (resumen ? " short" : " full"));
            opcion(c.opcion);
            auto f = abrir();
            typeIn(*f, f->EDIT1, QStringLiteral("1"));
            typeIn(*f, f->EDIT2, QStringLiteral("1"));
            if (resumen) corto(*f);
            QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
            const QStringList t = ultimo();
            EXPECT_EQ(descripciones(), QStringList{"MESA"});
            EXPECT_TRUE(t.contains(QString::fromLatin1(c.vendidas)));
            EXPECT_TRUE(t.contains(QString::fromLatin1(c.existencia)));
        }
}

TEST_F(artstats, each_item_its_order_and_range)
{
    struct Caso {
        int item;
        const char *desde, *hasta;
        QStringList lista;
        const char* tag;  // left on the table after the close
    };
    const Caso casos[] = {
        {0, "2", "10", {"SILLA", "LAMPARA"}, "DATOS_1"},
        {1, "", "", {"BANCO", "LAMPARA", "MESA", "SILLA"}, "DATOS_2"},
        {1, "L", "MESA", {"LAMPARA", "MESA"}, "DATOS_2"},
        {2, "", "", {"LAMPARA", "MESA", "SILLA", "BANCO"}, "DATOS_3"},
        {2, "2", "3", {"SILLA", "BANCO"}, "DATOS_3"},
        // References: "Hasta" empty is fifteen nines, so "A100" is left out and the empty one
        // listed; the units items list from the fewest up.
        {3, "", "", {"SILLA", "LAMPARA", "BANCO"}, "DATOS_1"},
        {4, "", "", {"LAMPARA", "BANCO", "SILLA"}, "DATOS_6"},
        {5, "", "", {"LAMPARA", "BANCO", "SILLA"}, "DATOS_5"},
        {5, "0", "", {"BANCO", "SILLA"}, "DATOS_5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " " << c.desde << ".." << c.hasta);
        pages.shown.clear();
        auto f = abrir(c.item);
        typeIn(*f, f->EDIT1, QString::fromLatin1(c.desde));
        typeIn(*f, f->EDIT2, QString::fromLatin1(c.hasta));
        imprimir(*f);
        ASSERT_EQ(pages.shown.size(), 1u);
        EXPECT_EQ(descripciones(), c.lista);
        if (c.item >= 3 && QByteArray(c.hasta).isEmpty()) {
            EXPECT_EQ(f->EDIT2->text(), QStringLiteral("999999999999999"));
        }
        // Closed: every record passes again, the table is open and keeps the order.
        f.reset();
        EXPECT_TRUE(estadistica.Active());
        EXPECT_EQ(estadistica.GetFilteredCount(), 4);
        EXPECT_EQ(estadistica.CurrentTag(), c.tag);
    }
}

TEST_F(artstats, the_type_as_typed)
{
    struct Caso {
        const char* tipo;
        QStringList lista;
    };
    const Caso casos[] = {
        {"A", {"MESA", "SILLA", "LAMPARA"}},  // every type that begins with "A"
        {"A ", {"MESA"}},                     // the trailing blank kept: "AB" and "A'B" left out
        {"A'B", {"LAMPARA"}},                 // a quote is a character of the type
        {"   ", {"MESA", "SILLA", "LAMPARA", "BANCO"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        pages.shown.clear();
        auto f = abrir();
        typeIn(*f, f->EDIT3, QString::fromLatin1(c.tipo));
        EXPECT_EQ(f->EDIT3->text(), QString::fromLatin1(c.tipo));
        QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
        ASSERT_EQ(pages.shown.size(), 1u);
        EXPECT_EQ(descripciones(), c.lista);
    }
    // Lower case becomes capitals as typed, at most three characters.
    auto f = abrir();
    typeIn(*f, f->EDIT3, QStringLiteral("abcd"));
    EXPECT_EQ(f->EDIT3->text(), QStringLiteral("ABC"));
}

TEST_F(artstats, Enter_walks_down_and_the_refusals)
{
    auto f = abrir();
    key(*f, Qt::Key_Return);
    EXPECT_EQ(focusName(*f), QStringLiteral("EDIT2"));
    key(*f, Qt::Key_Return);
    EXPECT_EQ(focusName(*f), QStringLiteral("EDIT3"));
    key(*f, Qt::Key_Return);
    EXPECT_EQ(focusName(*f), QStringLiteral("bsSkinCheckRadioBox1"));

    // A reversed range, a bound that is no number: a message, nothing printed, the form open.
    struct Caso {
        int item;
        const char *desde, *hasta, *mensaje;
    };
    const Caso casos[] = {
        {0, "20", "3", "El Código Inicial no puede ser mayor que el final"},
        {1, "B", "AZ", "El Artículo Inicial no puede ser mayor que el Final"},
        {2, "5", "4", "La Familia Inicial no puede ser mayor que la final"},
        {4, "9", "1", "La Referencia Inicial no puede ser mayor que la Final"},
        {0, "1-2", "", "'1-2' no es un número entero válido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        boxes.seen.clear();
        item(*f, c.item);
        typeIn(*f, f->EDIT1, QString::fromLatin1(c.desde));
        typeIn(*f, f->EDIT2, QString::fromLatin1(c.hasta));
        QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(focusName(*f), QStringLiteral("EDIT1"));
    }
    EXPECT_TRUE(pages.shown.empty());

    // A range that selects nothing: no article on the page; Esc leaves the filter cleared.
    auto g = abrir();
    typeIn(*g, g->EDIT1, QStringLiteral("500"));
    QTest::mouseClick(g->Btn_Imprimir, Qt::LeftButton);
    ASSERT_EQ(pages.shown.size(), 1u);
    EXPECT_TRUE(descripciones().isEmpty());
    EXPECT_EQ(estadistica.GetFilteredCount(), 4);
}

TEST_F(artstats, the_search_lands_on_the_chosen_code_after_a_pack)
{
    // SILLA leaves the articles file, which is packed, and a new article comes after the
    // others: LAMPARA is now the articles file's second record, SILLA the statistics'.
    engine::TDvDbf& art = dm->TB_ARTICULOS;
    art.SetExclusive(true);
    art.Open();
    art.SetOrderToTag("DATOS_A1");
    ASSERT_TRUE(art.FindExact("2"));
    art.Delete();
    ASSERT_TRUE(art.Pack());
    art.Close();
    art.SetExclusive(false);
    add(art, {{{"CODIGO", 500}, {"DESCRIPCIO", std::string("ZAPATO")}, {"FAMILIA", 1}}});

    struct Caso {
        int item;
        const char* busca;
        const char* cota;
    };
    const Caso casos[] = {{0, "10", "10"}, {1, "LAM", "LAMPARA"}, {2, "3", "3"}, {3, "9000", "9000"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.busca);
        auto f = abrir(c.item);
        EnLaBusqueda elegir([&c](datamodel::forms::TfrmVisor1& v) {
            QTest::keyClicks(v.ed_buscar, QString::fromLatin1(c.busca));
            QTest::keyClick(v.ed_buscar, Qt::Key_Return);
        });
        QTest::mouseClick(f->EDIT1, Qt::LeftButton);
        key(*f, Qt::Key_F10);
        EXPECT_TRUE(elegir.visto);
        EXPECT_EQ(f->EDIT1->text(), QString::fromLatin1(c.cota));
    }

    // F10 in the type searches for "Hasta"; an article the statistics do not hold is told
    // and leaves the bound as it was.
    auto f = abrir(1);
    f->EDIT2->setText(QStringLiteral("MESA"));
    QTest::mouseClick(f->EDIT3, Qt::LeftButton);
    EnLaBusqueda nuevo([](datamodel::forms::TfrmVisor1& v) {
        QTest::keyClicks(v.ed_buscar, QStringLiteral("ZAP"));
        QTest::keyClick(v.ed_buscar, Qt::Key_Return);
    });
    key(*f, Qt::Key_F10);
    EXPECT_TRUE(nuevo.visto);
    EXPECT_EQ(boxes.texts(), QStringList{TF_IMP_EART::TextoSinEstadistica().replace(QLatin1Char('\r'), QLatin1Char('\n'))});
    EXPECT_EQ(f->EDIT2->text(), QStringLiteral("MESA"));
    EXPECT_EQ(estadistica.CurrentTag(), "DATOS_2");
}

TEST_F(artstats, a_search_on_an_empty_file)
{
    estadistica.Close();
    ASSERT_TRUE(reports::BorrarEstadistica(menu->DirDatos));
    estadistica.Open();
    auto f = abrir();
    key(*f, Qt::Key_F10);
    EXPECT_EQ(boxes.texts(), QStringList{masterstest::shown("Tabla de Estadisticas Vacia :\rNo hay registros que buscar")});
}

}  // namespace
