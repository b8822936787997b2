#include "platform/qt/graficobarras.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "platform/core/values.h"

namespace platform::qt {

namespace {

constexpr qreal kMargen = 4;  // around the chart's texts
constexpr qreal kHueco = 3;   // between the plot and the labels beside it
constexpr qreal kPuntos = 8;  // the labels' size, shrunk to 6 on narrow bars
constexpr qreal kMinimo = 6;
constexpr int kPlotMinimo = 48;  // the least plot height that reads as a chart

// An amount as the shop writes it.
QString numero(double v) { return QString::fromStdString(platform::formatFloat("#,##0.00", v)); }

// The scale: round steps (1, 2 or 5 times a power of ten, never under a cent) from a
// multiple of the step at or below the lowest value to one at or above the highest, zero
// included, in at most `intervalos` steps and never fewer than two.
std::vector<double> escala(double menor, double mayor, int intervalos)
{
    menor = std::min(menor, 0.0);
    mayor = std::max(mayor, 0.0);
    if (mayor - menor < 0.01) mayor = menor + 1;
    intervalos = std::max(intervalos, 2);
    double potencia = std::pow(10.0, std::floor(std::log10((mayor - menor) / intervalos)));
    for (;; potencia *= 10)
        for (double f : {1.0, 2.0, 5.0}) {
            const double paso = std::max(f * potencia, 0.01);
            const double desde = std::floor(menor / paso + 1e-9), hasta = std::ceil(mayor / paso - 1e-9);
            if (hasta - desde > intervalos) continue;
            std::vector<double> rayas;
            for (double k = desde; k <= hasta; ++k) rayas.push_back(k * paso);
            if (rayas.size() < 3) rayas.push_back(rayas.back() + paso);
            return rayas;
        }
}

QFont conPuntos(QFont f, qreal puntos)
{
    f.setPointSizeF(puntos);
    return f;
}

// A line's height as a text item draws it (whole pixels).
qreal filaDe(const QFontMetricsF& fm) { return std::ceil(fm.height()); }

qreal anchoMayor(const QFontMetricsF& fm, const QStringList& textos)
{
    qreal w = 0;
    for (const QString& t : textos) w = std::max(w, fm.horizontalAdvance(t));
    return w;
}

// The largest size from kPuntos down to kMinimo at which every text fits `ancho`; 0 when none.
qreal puntosQueCaben(const QFont& base, const QStringList& textos, qreal ancho)
{
    for (qreal p = kPuntos; p >= kMinimo; --p)
        if (anchoMayor(QFontMetricsF(conPuntos(base, p)), textos) <= ancho) return p;
    return 0;
}

// The bars' lowest and highest values (the scale takes 0 in), their labels and their
// values as their marks print them.
struct Resumen {
    double menor = 0, mayor = 0;
    QStringList nombres, valores;
};

Resumen resumen(const std::vector<BarraGrafico>& barras)
{
    Resumen r;
    for (const BarraGrafico& b : barras) {
        r.menor = std::min(r.menor, b.valor);
        r.mayor = std::max(r.mayor, b.valor);
        r.nombres << b.etiqueta;
        r.valores << numero(b.valor);
    }
    return r;
}

}  // namespace

// Each bar is a set of its own in a stacked series, holding its value in its own category
// and nothing in the others: that is how every bar gets its own colour. The two axes live
// as long as the chart and draw only the lines; the texts are items of ours on the chart.
struct TGraficoBarras::Vista {
    QChart* chart = nullptr;
    QChartView* view = nullptr;
    QBarCategoryAxis* categorias = nullptr;
    QValueAxis* valores = nullptr;
    std::vector<QGraphicsSimpleTextItem*> textos;
    bool disponiendo = false;

    QGraphicsSimpleTextItem* texto(const QString& t, const QFont& f)
    {
        auto* it = new QGraphicsSimpleTextItem(t, chart);
        it->setFont(f);
        it->setBrush(QColor(0x202020));
        it->setZValue(10);
        textos.push_back(it);
        return it;
    }
    void borrarTextos()
    {
        for (QGraphicsSimpleTextItem* it : textos) delete it;
        textos.clear();
    }
};

TGraficoBarras::TGraficoBarras(QWidget* parent) : QWidget(parent), vista_(new Vista)
{
    QChart* c = new QChart;
    vista_->chart = c;
    c->legend()->hide();
    c->setAnimationOptions(QChart::NoAnimation);
    // The view paints the chart's white ground whole; the chart's own ground, set inside
    // its layout's margins, would leave a frame of another colour around it.
    c->setBackgroundVisible(false);
    c->setMargins(QMargins());
    // With a plot area of ours Qt Charts places the axes' lines again on a new size only
    // while the plot's own ground is drawn.
    c->setPlotAreaBackgroundVisible(true);
    c->setPlotAreaBackgroundBrush(Qt::white);
    // The view takes the chart's least size as its own; the least size is ours to say.
    c->setMinimumSize(QSizeF(1, 1));
    vista_->categorias = new QBarCategoryAxis;
    vista_->categorias->setLabelsVisible(false);
    vista_->categorias->setGridLineVisible(false);
    // Its ticks between the bars would stand among the labels; the scale's zero line is the base.
    vista_->categorias->setLineVisible(false);
    c->addAxis(vista_->categorias, Qt::AlignBottom);
    vista_->valores = new QValueAxis;
    vista_->valores->setLabelsVisible(false);
    c->addAxis(vista_->valores, Qt::AlignLeft);
    vista_->view = new QChartView(c, this);
    vista_->view->setRenderHint(QPainter::Antialiasing);
    vista_->view->setFrameShape(QFrame::NoFrame);
    vista_->view->setBackgroundBrush(Qt::white);
    vista_->view->setMinimumSize(1, 1);
    vista_->view->viewport()->installEventFilter(this);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(vista_->view);
    // The chart follows the view's size: the texts are placed again for each size.
    connect(c, &QChart::geometryChanged, this, [this] { Disponer(); });
    Dibujar();
}

TGraficoBarras::~TGraficoBarras()
{
    // The view goes after this body, with the chart and our texts: nothing of it may call
    // back here meanwhile.
    disconnect(vista_->chart, nullptr, this, nullptr);
    vista_->view->viewport()->removeEventFilter(this);
    delete vista_;
}

void TGraficoBarras::SetTitulo(const QString& titulo)
{
    modelo_.titulo = titulo;
    Dibujar();
}

void TGraficoBarras::SetMarcas(bool marcas)
{
    modelo_.marcas = marcas;
    Dibujar();
}

void TGraficoBarras::SetBarras(std::vector<BarraGrafico> barras)
{
    modelo_.barras = std::move(barras);
    Dibujar();
}

QSize TGraficoBarras::sizeHint() const { return QSize(360, 240); }

QSize TGraficoBarras::minimumSizeHint() const
{
    const QFont letra = conPuntos(font(), kPuntos);
    const QFontMetricsF titulo(font()), fm(letra), menuda(conPuntos(font(), kMinimo));
    const auto [menor, mayor, nombres, valores] = resumen(modelo_.barras);
    // The scale's widest numbers are those of its ends; each bar needs the room of its
    // label and of its mark at the smallest letter.
    const std::vector<double> rayas = escala(menor, mayor, 2);
    const qreal izquierda = kMargen + anchoMayor(fm, {numero(rayas.front()), numero(rayas.back())}) + 2 * kHueco;
    qreal categoria = anchoMayor(menuda, nombres) + 4;
    if (modelo_.marcas) categoria = std::max(categoria, anchoMayor(menuda, valores) + 2);
    const qreal ancho = izquierda + std::max<std::size_t>(modelo_.barras.size(), 1) * categoria + 2 * kMargen;
    const int lineas = modelo_.titulo.isEmpty() ? 0 : static_cast<int>(modelo_.titulo.count(QLatin1Char('\n'))) + 1;
    const qreal alto = 2 * kMargen + lineas * filaDe(titulo) + filaDe(fm) * (modelo_.marcas ? 3 : 2) + 2 * kHueco +
                       kPlotMinimo;
    return QSize(static_cast<int>(std::ceil(ancho)), static_cast<int>(std::ceil(alto)));
}

bool TGraficoBarras::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == vista_->view->viewport() && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        emit Pulsado();
    return QWidget::eventFilter(watched, e);
}

void TGraficoBarras::Dibujar()
{
    QChart* c = vista_->chart;
    c->removeAllSeries();
    const int n = static_cast<int>(modelo_.barras.size());
    auto* serie = new QStackedBarSeries;
    QStringList etiquetas;
    for (int i = 0; i < n; ++i) {
        const BarraGrafico& b = modelo_.barras[static_cast<std::size_t>(i)];
        auto* set = new QBarSet(b.etiqueta);
        for (int j = 0; j < n; ++j) *set << (j == i ? b.valor : 0.0);
        set->setColor(b.color);
        set->setBorderColor(b.color.darker(150));
        serie->append(set);
        etiquetas << b.etiqueta;
    }
    serie->setBarWidth(0.6);
    c->addSeries(serie);
    vista_->categorias->setCategories(etiquetas);
    serie->attachAxis(vista_->categorias);
    serie->attachAxis(vista_->valores);
    // The least size follows the bars, their labels and the sums' width.
    updateGeometry();
    Disponer();
}

void TGraficoBarras::Disponer()
{
    // Placing the plot resizes nothing, but Qt Charts may report its geometry meanwhile.
    if (vista_->disponiendo) return;
    vista_->disponiendo = true;
    vista_->borrarTextos();
    QChart* c = vista_->chart;
    const qreal W = c->size().width(), H = c->size().height();
    const std::vector<BarraGrafico>& barras = modelo_.barras;
    const int n = std::max<int>(1, static_cast<int>(barras.size()));

    // The title, line by line, centred; a line too wide for the chart gets a smaller letter.
    qreal y = kMargen;
    const QStringList lineas = modelo_.titulo.isEmpty() ? QStringList{} : modelo_.titulo.split(QLatin1Char('\n'));
    for (const QString& linea : lineas) {
        QFont f = font();
        for (qreal p = f.pointSizeF(); p > kMinimo && QFontMetricsF(f).horizontalAdvance(linea) > W - 2 * kMargen; --p)
            f.setPointSizeF(p - 1);
        const QFontMetricsF fm(f);
        vista_->texto(linea, f)->setPos(std::max(kMargen, (W - fm.horizontalAdvance(linea)) / 2), y);
        y += filaDe(fm);
    }
    const qreal arriba = y + (lineas.isEmpty() ? 0 : kHueco);

    const auto [menor, mayor, nombres, valores] = resumen(barras);
    const QFont letra = conPuntos(font(), kPuntos);
    const QFontMetricsF fm(letra);
    const qreal linea = filaDe(fm);

    // The plot's box depends on the scale's width, which depends on the plot's height: a
    // round or two settle it.
    std::vector<double> rayas = escala(menor, mayor, 4);
    QRectF area;
    qreal puntosNombre = kPuntos, puntosMarca = kPuntos;
    bool derechos = false;  // the bars' labels upright
    for (int vuelta = 0;; ++vuelta) {
        QStringList escrita;
        for (double r : rayas) escrita << numero(r);
        const qreal izquierda = kMargen + anchoMayor(fm, escrita) + 2 * kHueco;
        const qreal ancho = std::max<qreal>(W - izquierda - 2 * kMargen, 1);
        const qreal categoria = ancho / n;
        // Bar labels and marks smaller while they do not fit their bar's room; the labels
        // then upright. The least size leaves room for both at the smallest letter.
        puntosNombre = puntosQueCaben(letra, nombres, categoria - 4);
        derechos = puntosNombre == 0;
        if (derechos) puntosNombre = kMinimo;
        if (modelo_.marcas) puntosMarca = std::max(puntosQueCaben(letra, valores, categoria - 2), kMinimo);
        const QFontMetricsF fn(conPuntos(letra, puntosNombre));
        const qreal abajo = derechos ? anchoMayor(fn, nombres) : filaDe(fn);
        const qreal filaMarca = modelo_.marcas ? filaDe(QFontMetricsF(conPuntos(letra, puntosMarca))) : 0;
        const qreal top = arriba + std::max(filaMarca + kHueco, linea / 2);
        const qreal bajo = menor < 0 ? filaMarca + kHueco : 0;
        const qreal alto = std::max<qreal>(H - kMargen - abajo - kHueco - bajo - top, 1);
        area = QRectF(izquierda, top, ancho, alto);
        // Numbers a line and a half apart at least.
        std::vector<double> otras = escala(menor, mayor, static_cast<int>(alto / (1.6 * linea)));
        if (otras == rayas || vuelta == 2) break;
        rayas = std::move(otras);
    }
    const double desde = rayas.front(), hasta = rayas.back();
    vista_->valores->setRange(desde, hasta);
    vista_->valores->setTickCount(static_cast<int>(rayas.size()));
    c->setPlotArea(area);
    // A new plot area moves the bars at once but the axes' lines only in the chart's next
    // layout pass, which a size that stays the same never brings.
    c->layout()->invalidate();
    auto alturaDe = [&](double v) { return area.bottom() - (v - desde) / (hasta - desde) * area.height(); };

    // The scale, right-aligned against the plot, each number on its line.
    for (double r : rayas) {
        const QString t = numero(r);
        vista_->texto(t, letra)->setPos(area.left() - 2 * kHueco - fm.horizontalAdvance(t), alturaDe(r) - linea / 2);
    }
    // The bars' labels under their bars (under the marks of negative bars).
    const QFont fNombre = conPuntos(letra, puntosNombre), fMarca = conPuntos(letra, puntosMarca);
    const QFontMetricsF fn(fNombre), fmk(fMarca);
    const qreal categoria = area.width() / n;
    const qreal pie = area.bottom() + kHueco + (menor < 0 && modelo_.marcas ? filaDe(fmk) + kHueco : 0);
    for (std::size_t i = 0; i < barras.size(); ++i) {
        const qreal centro = area.left() + categoria * (static_cast<qreal>(i) + 0.5);
        const QString& t = barras[i].etiqueta;
        QGraphicsSimpleTextItem* it = vista_->texto(t, fNombre);
        if (derechos) {
            // Read from the bottom up, its end against the plot.
            it->setRotation(-90);
            it->setPos(centro - filaDe(fn) / 2, pie + fn.horizontalAdvance(t));
        } else {
            it->setPos(centro - fn.horizontalAdvance(t) / 2, pie);
        }
        if (!modelo_.marcas) continue;
        // The value just beyond the bar's end.
        const QString v = valores[static_cast<int>(i)];
        const qreal fin = alturaDe(barras[i].valor), cero = alturaDe(0);
        const qreal ym = barras[i].valor < 0 ? std::max(fin, cero) + 1 : std::min(fin, cero) - 1 - filaDe(fmk);
        vista_->texto(v, fMarca)->setPos(centro - fmk.horizontalAdvance(v) / 2, ym);
    }
    vista_->disponiendo = false;
}

}  // namespace platform::qt
