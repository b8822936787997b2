#pragma once
// A bar chart the summary forms fill: one bar per entry, each with its label, value and
// colour, in the order given; a title (none when empty, "\n" between its lines) and the
// value marks on or off. The model is what the chart shows, so a form sets it and a test
// reads it back; the drawing itself (Qt Charts) stays inside this unit.
//
// Every text on the chart (title, scale, bar labels, marks) is laid out here, not by Qt
// Charts, so that whatever the chart's size and the sums' width each one stays whole and
// apart from the others: numbers in the shop's format (thousands point, decimal comma, two
// decimals), every bar's label shown, smaller or upright when the bars are narrow.
#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

namespace platform::qt {

struct BarraGrafico {
    QString etiqueta;
    double valor = 0;
    QColor color;
};

struct ModeloGrafico {
    QString titulo;
    bool marcas = false;  // each bar's value written on it
    std::vector<BarraGrafico> barras;
};

class TGraficoBarras : public QWidget {
    Q_OBJECT
public:
    explicit TGraficoBarras(QWidget* parent = nullptr);
    ~TGraficoBarras() override;

    const ModeloGrafico& Modelo() const { return modelo_; }
    void SetTitulo(const QString& titulo);
    void SetMarcas(bool marcas);
    // The bars, replacing those shown.
    void SetBarras(std::vector<BarraGrafico> barras);
    // No bars.
    void Limpiar() { SetBarras({}); }

    // Room for the title, the scale, the labels and a plot a person can read.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A left click anywhere on the chart.
    void Pulsado();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Dibujar();
    // Places the texts and the plot for the chart's present size.
    void Disponer();
    ModeloGrafico modelo_;
    struct Vista;
    Vista* vista_;
};

}  // namespace platform::qt
