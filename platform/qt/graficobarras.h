#pragma once
// A bar chart the summary forms fill: one bar per entry, each with its label, value and
// colour, in the order given; a title (none when empty) and the value marks on or off. The
// model is what the chart shows, so a form sets it and a test reads it back; the drawing
// itself (Qt Charts) stays inside this unit.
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

private:
    void Dibujar();
    ModeloGrafico modelo_;
    struct Vista;
    Vista* vista_;
};

}  // namespace platform::qt
