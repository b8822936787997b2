// The bar chart the summary forms fill: what its model holds, what Qt Charts is given
// (one coloured set per bar, the categories in order, title, marks), what a cashier sees
// on a grab of the widget (each bar in its colour, above or below the zero line), its texts
// whole and apart at small and large sizes with sums of nine digits, and a click on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QStackedBarSeries>
#include <QtTest>
#include <functional>

#include "platform/qt/graficobarras.h"
#include "tests/support/textosgrafico.h"

using platform::qt::BarraGrafico;
using platform::qt::TGraficoBarras;

namespace {

class charts : public ::testing::Test {
protected:
    QChart* chart(TGraficoBarras& g) { return g.findChild<QChartView*>()->chart(); }
    QAbstractBarSeries* serie(TGraficoBarras& g)
    {
        const auto s = chart(g)->series();
        return s.size() == 1 ? qobject_cast<QAbstractBarSeries*>(s.first()) : nullptr;
    }
    // The texts the chart shows.
    static QStringList textos(TGraficoBarras& g)
    {
        QStringList t;
        for (const auto& c : testsupport::TextosGrafico(g)) t << c.texto;
        return t;
    }
    QStringList categorias(TGraficoBarras& g)
    {
        const auto ejes = chart(g)->axes(Qt::Horizontal);
        auto* eje = ejes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(ejes.first());
        return eje ? eje->categories() : QStringList{};
    }
    // Pixels of exactly this colour in a grab of the widget, above and below a row.
    static std::pair<int, int> pixeles(const QImage& img, QColor color, int fila)
    {
        int arriba = 0, abajo = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == color) ++(y < fila ? arriba : abajo);
        return {arriba, abajo};
    }
};

TEST_F(charts, the_model_is_what_the_chart_draws)
{
    TGraficoBarras g;
    EXPECT_TRUE(g.Modelo().barras.empty());
    EXPECT_TRUE(g.Modelo().titulo.isEmpty());
    g.SetTitulo(QStringLiteral("Fact.Simp."));
    g.SetMarcas(true);
    const std::vector<BarraGrafico> barras = {{QStringLiteral("Fact.Simp."), 1234.5, QColor(0xFF0000)},
                                              {QStringLiteral("Albaranes"), 0, QColor(0x0000FF)},
                                              {QStringLiteral("Pendientes de Pago"), -20.25, QColor(0x00FFFF)}};
    g.SetBarras(barras);

    const auto& m = g.Modelo();
    EXPECT_EQ(m.titulo, QStringLiteral("Fact.Simp."));
    EXPECT_TRUE(m.marcas);
    ASSERT_EQ(m.barras.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m.barras[i].etiqueta, barras[i].etiqueta) << i;
        EXPECT_EQ(m.barras[i].valor, barras[i].valor) << i;
        EXPECT_EQ(m.barras[i].color, barras[i].color) << i;
    }

    // Qt Charts gets one set per bar, its value in its own category only; the title and
    // the marks are the chart's texts, the marks in the shop's format.
    EXPECT_TRUE(textos(g).contains(QStringLiteral("Fact.Simp.")));
    for (const char* marca : {"1.234,50", "0,00", "-20,25"})
        EXPECT_TRUE(textos(g).contains(QString::fromLatin1(marca))) << marca;
    EXPECT_FALSE(chart(g)->legend()->isVisible());
    QAbstractBarSeries* s = serie(g);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->count(), 3);
    EXPECT_EQ(categorias(g), (QStringList{"Fact.Simp.", "Albaranes", "Pendientes de Pago"}));
    for (int i = 0; i < 3; ++i) {
        QBarSet* set = s->barSets().at(i);
        EXPECT_EQ(set->color(), barras[std::size_t(i)].color) << i;
        ASSERT_EQ(set->count(), 3);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(set->at(j), i == j ? barras[std::size_t(i)].valor : 0.0) << i << j;
    }

    g.SetMarcas(false);
    EXPECT_FALSE(textos(g).contains(QStringLiteral("1.234,50")));
    g.Limpiar();
    EXPECT_TRUE(g.Modelo().barras.empty());
    EXPECT_EQ(serie(g)->count(), 0);
    EXPECT_TRUE(categorias(g).isEmpty());
    EXPECT_EQ(g.Modelo().titulo, QStringLiteral("Fact.Simp."));
}

TEST_F(charts, each_bar_shows_in_its_colour_on_its_side_of_zero)
{
    TGraficoBarras g;
    g.resize(400, 300);
    g.SetBarras({{QStringLiteral("01"), 50, QColor(0xFF0000)},
                 {QStringLiteral("02"), 100, QColor(0x008000)},
                 {QStringLiteral("03"), -40, QColor(0x800080)},
                 {QStringLiteral("04"), 0, QColor(0x00FFFF)}});
    g.show();
    QApplication::processEvents();
    const QImage img = g.grab().toImage();
    // The zero line: the lowest row that the positive red bar reaches.
    int cero = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == QColor(0xFF0000)) cero = y;
    ASSERT_GT(cero, 0);
    const auto rojo = pixeles(img, QColor(0xFF0000), cero + 1);
    const auto verde = pixeles(img, QColor(0x008000), cero + 1);
    const auto morado = pixeles(img, QColor(0x800080), cero + 1);
    EXPECT_GT(rojo.first, 200);
    EXPECT_EQ(rojo.second, 0);
    // Twice the value, about twice the area.
    EXPECT_GT(verde.first, rojo.first * 3 / 2);
    EXPECT_EQ(verde.second, 0);
    EXPECT_EQ(morado.first, 0);
    EXPECT_GT(morado.second, 100);
    EXPECT_EQ(pixeles(img, QColor(0x00FFFF), cero + 1), std::make_pair(0, 0));
}

// At its least size and larger, few and many bars, long labels, marks of nine digits,
// returns below zero, nothing at all: every text whole, apart, in the shop's format, each
// number of the scale on its line.
TEST_F(charts, texts_whole_and_apart_at_small_and_large_sizes)
{
    const std::vector<QColor> colores = {QColor(0xFF0000), QColor(0x0000FF), QColor(0x00FFFF), QColor(0x00FF00)};
    auto barras = [&](const QStringList& etiquetas, std::function<double(int)> valor) {
        std::vector<BarraGrafico> bs;
        for (int i = 0; i < etiquetas.size(); ++i)
            bs.push_back({etiquetas[i], valor(i), colores[std::size_t(i) % colores.size()]});
        return bs;
    };
    const QStringList cuatro = {"Fact.Simp.", "Albaranes", "Pendientes de Pago", "Pagos Caja"};
    const QStringList meses = {"Enero", "Febr.",  "Marzo", "Abril",  "Mayo", "Junio",
                               "Julio", "Agosto", "Sept.", "Octub.", "Nov.", "Dic."};
    QStringList vendedores;
    for (int v = 1; v <= 20; ++v) vendedores << QStringLiteral("%1").arg(v, 2, 10, QChar(u'0'));
    const struct Caso {
        const char* nombre;
        QSize tamano;  // none: the chart's least size
        QString titulo;
        bool marcas;
        std::vector<BarraGrafico> barras;
        int plot;  // the least plot height expected
    } casos[] = {
        {"four marked, at its least", {}, "", true, barras(cuatro, [](int i) { return 122999998.77 - i * 7e6; }), 40},
        {"twelve months, at their least",
         {},
         "Estadisticas Mensuales",
         false,
         barras(meses, [](int i) { return 122999998.77 * (i + 1) / 12; }),
         40},
        {"four marked, returns",
         {790, 420},
         "",
         true,
         barras(cuatro, [](int i) { return i % 2 ? -123456789.01 : 987654321.09; }),
         250},
        {"twelve months",
         {360, 240},
         "Estadisticas Mensuales",
         false,
         barras(meses, [](int i) { return 122999998.77 * (i + 1) / 12; }),
         100},
        {"twenty sellers", {360, 240}, "Fact.Simp.", false, barras(vendedores, [](int i) { return i * 6e6; }), 100},
        {"nothing, two lines",
         {360, 240},
         "Uds.Compras Mensuales\nCAMISA DE CUADROS",
         false,
         barras(QStringList{"Ene", "Feb", "Mar"}, [](int) { return 0.0; }),
         100},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TGraficoBarras g;
        g.setObjectName(QString::fromLatin1(c.nombre));
        g.SetTitulo(c.titulo);
        g.SetMarcas(c.marcas);
        g.SetBarras(c.barras);
        g.resize(c.tamano.isValid() ? c.tamano : g.minimumSizeHint());
        g.show();
        QApplication::processEvents();
        testsupport::ComprobarApartados(testsupport::ComprobarGrafico(g, c.plot));
    }
}

TEST_F(charts, a_click_on_what_the_chart_shows_is_reported)
{
    TGraficoBarras g;
    g.resize(300, 200);
    g.show();
    int pulsado = 0;
    QObject::connect(&g, &TGraficoBarras::Pulsado, [&] { ++pulsado; });
    QTest::mouseClick(testsupport::VistaGrafico(g)->viewport(), Qt::LeftButton);
    EXPECT_EQ(pulsado, 1);
    QTest::mouseClick(testsupport::VistaGrafico(g)->viewport(), Qt::RightButton);
    EXPECT_EQ(pulsado, 1);
}

}  // namespace
