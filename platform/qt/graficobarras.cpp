#include "platform/qt/graficobarras.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace platform::qt {

// Each bar is a set of its own in a stacked series, holding its value in its own category
// and nothing in the others: that is how every bar gets its own colour. The two axes live
// as long as the chart; only the series is made again.
struct TGraficoBarras::Vista {
    QChart* chart = nullptr;
    QChartView* view = nullptr;
    QBarCategoryAxis* categorias = nullptr;
    QValueAxis* valores = nullptr;
};

TGraficoBarras::TGraficoBarras(QWidget* parent) : QWidget(parent), vista_(new Vista)
{
    QChart* c = new QChart;
    vista_->chart = c;
    c->legend()->hide();
    c->setAnimationOptions(QChart::NoAnimation);
    vista_->categorias = new QBarCategoryAxis;
    QFont letra = vista_->categorias->labelsFont();
    letra.setPointSize(8);
    vista_->categorias->setLabelsFont(letra);
    c->addAxis(vista_->categorias, Qt::AlignBottom);
    vista_->valores = new QValueAxis;
    vista_->valores->setLabelFormat(QStringLiteral("%.2f"));
    vista_->valores->setLabelsFont(letra);
    c->addAxis(vista_->valores, Qt::AlignLeft);
    // The axes' labels are short ("01", "Ene", "15.00"): the chart would cut them to "..."
    // on a small chart, where the room it reserves for them falls a little short.
    vista_->categorias->setTruncateLabels(false);
    vista_->valores->setTruncateLabels(false);
    vista_->view = new QChartView(c, this);
    vista_->view->setRenderHint(QPainter::Antialiasing);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(vista_->view);
    Dibujar();
}

TGraficoBarras::~TGraficoBarras() { delete vista_; }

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

void TGraficoBarras::Dibujar()
{
    QChart* c = vista_->chart;
    c->removeAllSeries();
    // A title of two lines: the chart draws a line break only as rich text.
    c->setTitle(modelo_.titulo.contains(QLatin1Char('\n'))
                    ? modelo_.titulo.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))
                    : modelo_.titulo);
    const int n = static_cast<int>(modelo_.barras.size());
    auto* serie = new QStackedBarSeries;
    QStringList etiquetas;
    double minimo = 0, maximo = 0;
    for (int i = 0; i < n; ++i) {
        const BarraGrafico& b = modelo_.barras[static_cast<std::size_t>(i)];
        auto* set = new QBarSet(b.etiqueta);
        for (int j = 0; j < n; ++j) *set << (j == i ? b.valor : 0.0);
        set->setColor(b.color);
        set->setBorderColor(b.color.darker(150));
        set->setLabelColor(Qt::black);
        serie->append(set);
        etiquetas << b.etiqueta;
        minimo = std::min(minimo, b.valor);
        maximo = std::max(maximo, b.valor);
    }
    serie->setBarWidth(0.6);
    serie->setLabelsVisible(modelo_.marcas);
    serie->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    serie->setLabelsFormat(QStringLiteral("@value"));
    serie->setLabelsPrecision(12);
    c->addSeries(serie);
    vista_->categorias->setCategories(etiquetas);
    serie->attachAxis(vista_->categorias);
    // Room above the tallest bar for its mark; an empty chart still has a scale.
    if (maximo == minimo) maximo = minimo + 1;
    vista_->valores->setRange(minimo, maximo + (maximo - minimo) * 0.1);
    vista_->valores->applyNiceNumbers();
    serie->attachAxis(vista_->valores);
}

}  // namespace platform::qt
