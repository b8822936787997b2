// The bar charts of the statistics windows as a person sees them at 800x600: a click on any
// of the article's four monthly charts opens the enlarged one and a click on that closes it;
// every chart window, filled with sums of 9 digits before the decimal comma (the largest
// that the article file holds for its charts), shows every text whole and apart from the
// others (title, scale, bar labels, marks and the form's amounts), numbers in the shop's
// format, all the bars' labels and a plot of a usable height. The boxes are read from the
// chart's scene and the form's labels, where they are drawn.
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <cstdlib>

#include "platform/qt/appstyle.h"
#include "platform/qt/graficobarras.h"
#include "statistics/estadmensual.h"
#include "statistics/fcajaf.h"
#include "statistics/fcajaif.h"
#include "statistics/fcajavm.h"
#include "statistics/fe_partes.h"
#include "statistics/festart.h"
#include "statistics/ventanagraficos.h"
#include "tests/statistics/estartfixture.h"
#include "tests/support/textosgrafico.h"

using platform::qt::TGraficoBarras;

namespace statstest {

namespace {

using testsupport::CajaTexto;

// With VENDARO_CAPTURAS=<folder>, the window as a person sees it; on a real display (the
// binary started with "-platform xcb" on an 800x600 X server) the whole screen, frame and all.
void captura(QWidget& f, const QString& nombre)
{
    const char* carpeta = std::getenv("VENDARO_CAPTURAS");
    if (!carpeta) return;
    const QString ruta = QString::fromLocal8Bit(carpeta) + QLatin1Char('/') + nombre + QStringLiteral(".png");
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (!QTest::qWaitForWindowExposed(&f)) return;
        QApplication::processEvents();
        f.screen()->grabWindow(0).save(ruta);
    } else {
        f.grab().save(ruta);
    }
}

}  // namespace

// The tests of the statistics windows' charts: statistics.charts.*
class charts : public artstats {
protected:
    // The program's letter and style, put back after the test.
    void SetUp() override
    {
        artstats::SetUp();
        letra_ = QApplication::font();
        hoja_ = qApp->styleSheet();
        estilo_ = QApplication::style()->name();
        platform::qt::applyApplicationStyle(*qApp);
    }
    void TearDown() override
    {
        qApp->setStyleSheet(hoja_);
        QApplication::setStyle(QStyleFactory::create(estilo_));
        QApplication::setFont(letra_);
        artstats::TearDown();
    }

    // A window as the program shows it: at the size it takes itself, which leaves room on
    // the 800x600 screen for the window's frame.
    template <class F> std::unique_ptr<F> ventana()
    {
        auto f = std::make_unique<F>(shell::fMenu);
        showActive(*f);
        EXPECT_EQ(f->size(), statistics::forms::kVentanaGraficos);
        return f;
    }

    QFont letra_;
    QString hoja_, estilo_;

    // The charts lay themselves out in posted events.
    static void asentar(QWidget& f)
    {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        f.repaint();
    }

    // Every check of a window's texts: those of each chart (a plot at least `alto` pixels
    // high), the form's labels whole inside what the window shows, and none over another.
    // The labels checked are those of `sobre` (the form when none): what lies over the rest.
    void comprobar(QWidget& f, const std::vector<TGraficoBarras*>& graficos, int alto = 100, QWidget* sobre = nullptr)
    {
        asentar(f);
        // Nothing has made the window grow past the size it opens at.
        EXPECT_LE(f.width(), statistics::forms::kVentanaGraficos.width());
        EXPECT_LE(f.height(), statistics::forms::kVentanaGraficos.height());
        std::vector<CajaTexto> todas;
        for (TGraficoBarras* g : graficos) {
            SCOPED_TRACE(g->objectName().toStdString());
            const std::vector<CajaTexto> ts = testsupport::ComprobarGrafico(*g, alto);
            todas.insert(todas.end(), ts.begin(), ts.end());
        }
        // The form's own texts: whole in their labels, inside what the window shows.
        for (QLabel* l : (sobre ? sobre : &f)->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->text().isEmpty() || l->text().contains(QLatin1Char('\n'))) continue;
            SCOPED_TRACE(l->objectName().toStdString() + " " + l->text().toStdString());
            const int ancho = l->fontMetrics().horizontalAdvance(l->text());
            EXPECT_GE(l->contentsRect().width(), ancho);
            const QRectF zona = testsupport::ZonaVisible(*l);
            QRectF caja(QPointF(l->mapTo(l->window(), l->contentsRect().topLeft())), QSizeF(l->contentsRect().size()));
            EXPECT_TRUE(zona.contains(caja));
            // Where the label draws its text, by its alignment.
            if (l->alignment() & Qt::AlignRight) caja.setLeft(caja.right() - ancho);
            else if (l->alignment() & Qt::AlignHCenter)
                caja = QRectF(caja.center().x() - ancho / 2.0, caja.y(), ancho, caja.height());
            else caja.setWidth(ancho);
            todas.push_back({l->text(), caja, l->objectName()});
        }
        testsupport::ComprobarApartados(todas);
    }

    // `n` documents of the largest total the header holds, day 0, operator `operador`.
    std::vector<Values> documentos(int n, int operador, int desde = 1) const
    {
        std::vector<Values> v;
        for (int i = 0; i < n; ++i)
            v.push_back({{"N_ALBARAN", desde + i},
                         {"C_ALBARAN", std::to_string(desde + i)},
                         {"FECHA", dia(0)},
                         {"TOTAL_EU", 999999.99},
                         {"OPERADOR", operador}});
        return v;
    }

    // The article statistics at their largest: one article whose sums fill the widest
    // units and amounts its fields take (99.999,90 units, 999.999,90 sold), half in January
    // and half in December, five lines of each month at the widest a line takes.
    void articuloGrande()
    {
        escribir(dm->TB_ARTICULOS, {{{"CODIGO", 101},
                                     {"R_CODIGO", std::string("101")},
                                     {"REFERENCIA", std::string("CAM01")},
                                     {"DESCRIPCIO", std::string("CAMISA DE CUADROS")},
                                     {"FAMILIA", 7},
                                     {"EXISTENCIA", 99999.99}}});
        std::vector<Values> lineas, cabeceras, compras;
        for (int m : {1, 12}) {
            const platform::DateTime fecha = platform::encodeDate(menu->AnoTrabajo, m, 10);
            cabeceras.push_back({{"N_ALBARAN", "C" + std::to_string(m)}, {"FECHA", fecha}});
            for (int l = 1; l <= 5; ++l) {
                lineas.push_back({{"N_ALBARAN", std::to_string(m)},
                                  {"N_LINEA", l},
                                  {"FECHA", fecha},
                                  {"CODIGO", 101},
                                  {"FAMILIA", 7},
                                  {"CANTIDAD", 9999.99},
                                  {"IMPORTE", 99999.99},
                                  {"IMPORTEN", 82644.62}});
                compras.push_back({{"N_ALBARAN", "C" + std::to_string(m)},
                                   {"LINEA", l},
                                   {"CODIGO", 101},
                                   {"CANTIDAD", 9999.99},
                                   {"COSTO_EU", 8.0},
                                   {"COSTOI_EU", 9.99}});
            }
        }
        escribir(dm->TB_CTDO_DET, lineas);
        escribir(dm->TB_COMPRAS_CAB, cabeceras);
        escribir(dm->TB_COMPRAS_DET, compras);
    }

    // F9 over the whole work year.
    void generarAno(statistics::forms::TF_Estart& f)
    {
        f.fecha_i->setDate(QDate(menu->AnoTrabajo, 1, 1));
        f.fecha_f->setDate(QDate(menu->AnoTrabajo, 12, 31));
        boxes.answers.push_back(Qt::Key_Return);
        QTest::mouseClick(f.BTN_GENERA, Qt::LeftButton);
    }

    // A left click where a person clicks a chart: on what its view shows.
    static void pulsar(TGraficoBarras& g) { QTest::mouseClick(testsupport::VistaGrafico(g)->viewport(), Qt::LeftButton); }
};

TEST_F(charts, a_click_on_each_monthly_chart_opens_the_enlarged_one)
{
    tienda();
    auto f = ventana<statistics::forms::TF_Estart>();
    generar(*f, -20, 19);
    f->paginas->setCurrentIndex(1);
    asentar(*f);
    const struct {
        TGraficoBarras* grafico;
        const char* titulo;
    } casos[] = {{f->Chart3, "Uds.Compras Mensuales"},
                 {f->Chart4, "Importes Compras Mensuales"},
                 {f->Chart5, "Importes Ventas Mensuales"},
                 {f->Chart6, "Uds.Ventas Mensuales"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        ASSERT_FALSE(f->pn_unico->isVisible());
        pulsar(*c.grafico);
        ASSERT_TRUE(f->pn_unico->isVisible());
        const auto& grande = f->Chart1->Modelo();
        EXPECT_EQ(grande.titulo, QString::fromLatin1(c.titulo) + QStringLiteral("\nCAMISA DE CUADROS"));
        ASSERT_EQ(grande.barras.size(), 12u);
        EXPECT_EQ(grande.barras[0].etiqueta, QStringLiteral("Ene"));
        EXPECT_EQ(grande.barras[11].etiqueta, QStringLiteral("Dic"));
        for (std::size_t m = 0; m < 12; ++m) EXPECT_EQ(grande.barras[m].valor, c.grafico->Modelo().barras[m].valor) << m;
        // It covers the page, and a click on it closes it.
        EXPECT_EQ(f->pn_unico->geometry(), f->pag_detalles->rect());
        pulsar(*f->Chart1);
        EXPECT_FALSE(f->pn_unico->isVisible());
    }
}

TEST_F(charts, the_article_charts_whole_at_their_largest)
{
    articuloGrande();
    auto f = ventana<statistics::forms::TF_Estart>();
    generarAno(*f);
    f->paginas->setCurrentIndex(1);
    // January and December hold the sums.
    ASSERT_EQ(f->Chart5->Modelo().barras.size(), 12u);
    EXPECT_EQ(f->Chart5->Modelo().barras[0].valor, 499999.95);
    EXPECT_EQ(f->Chart5->Modelo().barras[11].valor, 499999.95);
    EXPECT_EQ(f->Chart6->Modelo().barras[11].valor, 49999.95);
    comprobar(*f, {f->Chart3, f->Chart4, f->Chart5, f->Chart6}, 60);
    captura(*f, QStringLiteral("charts-estart-detalles"));
    pulsar(*f->Chart5);
    ASSERT_TRUE(f->pn_unico->isVisible());
    comprobar(*f, {f->Chart1}, 250, f->pn_unico);
    captura(*f, QStringLiteral("charts-estart-ampliado"));
}

TEST_F(charts, the_totals_windows_whole_with_sums_of_nine_digits)
{
    // 123 cash sales, 110 delivery notes, 105 pending collections and 101 till payments
    // in cash, each of the largest amount: sums of 122.999.998,77 and the like.
    escribir(dm->TB_CTDO_CAB, documentos(123, 1));
    escribir(dm->TB_CDTO_CAB, documentos(110, 2));
    std::vector<Values> pendientes, pagos;
    for (int i = 0; i < 105; ++i)
        pendientes.push_back({{"TIPO", std::string("CT")}, {"FECHA", dia(0)}, {"PTE_EU", 999999.99}});
    for (int i = 0; i < 101; ++i)
        pagos.push_back(
            {{"FECHA", dia(0)}, {"IMPORTE_EU", 999999.99}, {"PAGADO", std::string("S")}, {"EFECTIVO", std::string("S")}});
    escribir(dm->TB_IMPAGADOS, pendientes);
    escribir(dm->TB_PAGOS, pagos);
    menu->OpcionesGenerales.Poner(datamodel::Opcion::Moneda, '0');

    auto f = ventana<statistics::forms::Tf_cajaf>();
    calcular(*f, 0, 0);
    ASSERT_EQ(f->Chart1->Modelo().barras.size(), 4u);
    EXPECT_EQ(f->Chart1->Modelo().barras[0].valor, 122999998.77);
    comprobar(*f, {f->Chart1});
    captura(*f, QStringLiteral("charts-cajaf"));
}

TEST_F(charts, the_taxes_window_whole_with_sums_of_nine_digits)
{
    menu->TiposIva = {210000, 100000, 40000, 0};
    menu->OpcionesGenerales.Poner(datamodel::Opcion::Moneda, '0');
    menu->OpcionesGenerales.Poner(datamodel::Opcion::Impuesto, 'P');
    // Each slot's base and tax near the widest a header holds, over 125 sales.
    std::vector<Values> v = documentos(125, 1);
    for (Values& d : v)
        for (int k = 1; k <= 4; ++k) {
            d.emplace_back("NETO" + std::to_string(k) + "_EU", 999999.99 - k);
            d.emplace_back("IVA" + std::to_string(k) + "_EU", 899999.99 - k);
        }
    escribir(dm->TB_CTDO_CAB, v);
    auto f = ventana<statistics::forms::Tf_cajaif>();
    calcular(*f, 0, 0);
    EXPECT_EQ(f->Chart1->Modelo().barras[0].valor, 124999873.75);
    comprobar(*f, {f->Chart1, f->Chart2});
    captura(*f, QStringLiteral("charts-cajaif"));
}

TEST_F(charts, the_sellers_window_whole_with_sums_of_nine_digits)
{
    // Sellers 1, 10, 11 and 20 with 123 sales each, the others one; likewise the notes.
    std::vector<Values> contado, credito;
    int n = 1;
    for (int v = 1; v <= 20; ++v) {
        const int cuantos = (v == 1 || v == 10 || v == 11 || v == 20) ? 123 : 1;
        auto a = documentos(cuantos, v, n), b = documentos(cuantos, v, n);
        contado.insert(contado.end(), a.begin(), a.end());
        credito.insert(credito.end(), b.begin(), b.end());
        n += cuantos;
    }
    escribir(dm->TB_CTDO_CAB, contado);
    escribir(dm->TB_CDTO_CAB, credito);
    auto f = ventana<statistics::forms::Tf_cajavm>();
    calcular(*f, 0, 0);
    EXPECT_EQ(f->CTO_TT->text(), QStringLiteral("507.999.994,92"));
    comprobar(*f, {});
    captura(*f, QStringLiteral("charts-cajavm-resumen"));
    f->paginas->setCurrentIndex(1);
    comprobar(*f, {f->Chart1, f->Chart2});
    captura(*f, QStringLiteral("charts-cajavm-graficos"));
}

TEST_F(charts, the_monthly_window_whole_with_sums_of_nine_digits)
{
    menu->OpcionesGenerales.Poner(datamodel::Opcion::Moneda, '0');
    escribir(dm->TB_CLIENTES,
             {{{"CODIGO", 5}, {"NOMBRE", std::string("ALMACENES LUIS")}, {"NIF", std::string("B11111111")}}});
    // 123 notes in each month of the year.
    std::vector<Values> notas;
    for (int m = 1; m <= 12; ++m)
        for (int i = 0; i < 123; ++i) {
            const int numero = static_cast<int>(notas.size()) + 1;
            notas.push_back({{"N_ALBARAN", numero},
                             {"C_ALBARAN", std::to_string(numero)},
                             {"CLIENTE", 5},
                             {"FECHA", platform::encodeDate(menu->AnoTrabajo, m, 10)},
                             {"TOTAL_EU", 999999.99}});
        }
    escribir(dm->TB_CDTO_CAB, notas);
    auto f = ventana<statistics::forms::TFE_Clientes>();
    key(*f, Qt::Key_F5);
    ASSERT_EQ(f->Chart1->Modelo().barras.size(), 12u);
    EXPECT_EQ(f->Chart1->Modelo().barras[2].valor, 122999998.77);
    comprobar(*f, {f->Chart1});
    captura(*f, QStringLiteral("charts-fe_clientes"));
}

}  // namespace statstest
