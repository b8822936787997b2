#pragma once
// What a person sees of a bar chart, read from the scene where it is drawn: every visible
// text with its box in the window, and the checks that each is whole inside what the window
// shows of the chart, apart from the others, numbers in the shop's format (thousands point,
// decimal comma, two decimals), every bar's label and mark shown, and the scale's numbers
// each on a line that crosses the whole plot. For the tests that link Qt Charts.
#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QRegularExpression>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/qt/graficobarras.h"

namespace testsupport {

// A text as drawn: what it says and its box in the window's coordinates.
struct CajaTexto {
    QString texto;
    QRectF caja;
    QString donde;  // the chart or label it belongs to
};

inline QChartView* VistaGrafico(platform::qt::TGraficoBarras& g) { return g.findChild<QChartView*>(); }

// What of a widget the window shows: its rectangle cut by every parent's.
inline QRectF ZonaVisible(const QWidget& w)
{
    QRectF r(w.mapTo(w.window(), QPoint(0, 0)), QSizeF(w.size()));
    for (const QWidget* p = w.parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        r &= QRectF(p->mapTo(p->window(), QPoint(0, 0)), QSizeF(p->size()));
    return r & QRectF(QPointF(0, 0), QSizeF(w.window()->size()));
}

// Every visible text of a chart's scene: the simple texts by their layout box, the rich
// ones by their box less the document's margin.
inline std::vector<CajaTexto> TextosGrafico(platform::qt::TGraficoBarras& g)
{
    std::vector<CajaTexto> out;
    QChartView* v = VistaGrafico(g);
    const QPointF origen = v->viewport()->mapTo(g.window(), QPoint(0, 0));
    for (QGraphicsItem* it : v->scene()->items()) {
        if (!it->isVisible()) continue;
        QString t;
        QRectF r;
        if (auto* s = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(it)) {
            t = s->text();
            r = s->sceneBoundingRect();
        } else if (auto* x = qgraphicsitem_cast<QGraphicsTextItem*>(it)) {
            t = x->toPlainText();
            const qreal m = x->document()->documentMargin();
            r = x->mapRectToScene(x->boundingRect().adjusted(m, m, -m, -m));
        } else {
            continue;
        }
        if (t.trimmed().isEmpty()) continue;
        out.push_back({t, v->viewportTransform().mapRect(r).translated(origen), g.objectName()});
    }
    return out;
}

// A number as the shop writes it: thousands point, decimal comma, two decimals.
inline bool FormatoTienda(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    return re.match(t).hasMatch();
}

inline double ValorTienda(QString t)
{
    return t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

inline QString EnTienda(double v)
{
    QString t = QString::number(std::abs(v), 'f', 2);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    for (int i = static_cast<int>(t.indexOf(QLatin1Char(','))) - 3; i > 0; i -= 3) t.insert(i, QLatin1Char('.'));
    return v < 0 ? QLatin1Char('-') + t : t;
}

// The checks of one chart as it stands (laid out): its texts whole inside what the window
// shows of it, none elided; the title's lines, every bar's label and (when the chart marks
// them) value shown; the other texts numbers in the shop's format; at least three of them
// left of the plot, a scale from at or below the lowest bar to at or above the highest,
// each number at the height of a line that crosses the whole plot; a plot at least `alto`
// pixels high. Returns the chart's texts, for the check that they stand apart.
inline std::vector<CajaTexto> ComprobarGrafico(platform::qt::TGraficoBarras& g, int alto)
{
    const std::vector<CajaTexto> ts = TextosGrafico(g);
    const QRectF zona = ZonaVisible(g);
    const auto& m = g.Modelo();
    QChartView* v = VistaGrafico(g);
    const QRectF plot = v->chart()->plotArea();
    const QPointF origen = v->viewport()->mapTo(g.window(), QPoint(0, 0));
    const QRectF plotVentana = v->viewportTransform().mapRect(plot).translated(origen);
    // The texts that are not a bar's label nor the title's are the scale and the marks.
    QStringList palabras = m.titulo.split(QLatin1Char('\n'));
    for (const auto& b : m.barras) palabras << b.etiqueta;
    QStringList vistos;
    std::vector<double> escala;
    std::vector<qreal> alturas;  // of the scale's numbers, in the window
    for (const CajaTexto& c : ts) {
        vistos << c.texto;
        EXPECT_TRUE(zona.contains(c.caja)) << c.texto.toStdString() << " cut: box " << c.caja.x() << "," << c.caja.y() << " "
                                           << c.caja.width() << "x" << c.caja.height();
        EXPECT_FALSE(c.texto.contains(QStringLiteral("..."))) << c.texto.toStdString();
        if (palabras.contains(c.texto)) continue;
        EXPECT_TRUE(FormatoTienda(c.texto)) << c.texto.toStdString();
        // Left of the plot the scale; the marks stand over their bars.
        if (c.caja.right() > plotVentana.left()) continue;
        escala.push_back(ValorTienda(c.texto));
        alturas.push_back(c.caja.center().y());
    }
    double mayor = 0, menor = 0;
    for (const auto& b : m.barras) {
        EXPECT_TRUE(vistos.contains(b.etiqueta)) << b.etiqueta.toStdString() << " not shown";
        if (m.marcas) EXPECT_TRUE(vistos.contains(EnTienda(b.valor))) << EnTienda(b.valor).toStdString();
        mayor = std::max(mayor, b.valor);
        menor = std::min(menor, b.valor);
    }
    for (const QString& linea : m.titulo.split(QLatin1Char('\n')))
        if (!linea.isEmpty()) EXPECT_TRUE(vistos.contains(linea)) << linea.toStdString() << " not shown";
    EXPECT_GE(plot.height(), alto);
    EXPECT_GE(escala.size(), 3u) << vistos.join(QStringLiteral(" | ")).toStdString();
    if (escala.empty()) return ts;
    EXPECT_GE(*std::max_element(escala.begin(), escala.end()), mayor);
    EXPECT_LE(*std::min_element(escala.begin(), escala.end()), menor);
    std::vector<qreal> rayas;
    for (QGraphicsItem* it : v->scene()->items())
        if (auto* l = qgraphicsitem_cast<QGraphicsLineItem*>(it);
            l && l->isVisible() && l->line().dy() == 0 && l->line().length() > 20) {
            EXPECT_NEAR(l->line().x1(), plot.left(), 1);
            EXPECT_NEAR(l->line().x2(), plot.right(), 1);
            rayas.push_back(v->viewportTransform().map(l->line().p1()).y() + origen.y());
        }
    std::sort(rayas.begin(), rayas.end());
    std::sort(alturas.begin(), alturas.end());
    EXPECT_EQ(rayas.size(), alturas.size());
    for (std::size_t i = 0; i < std::min(rayas.size(), alturas.size()); ++i) EXPECT_NEAR(rayas[i], alturas[i], 1.5) << i;
    return ts;
}

// No text over another (half a pixel allowed for rounding).
inline void ComprobarApartados(const std::vector<CajaTexto>& todas)
{
    for (std::size_t i = 0; i < todas.size(); ++i)
        for (std::size_t j = i + 1; j < todas.size(); ++j) {
            const QRectF x = todas[i].caja & todas[j].caja;
            EXPECT_FALSE(x.width() > 0.5 && x.height() > 0.5)
                << "\"" << todas[i].texto.toStdString() << "\" (" << todas[i].donde.toStdString() << ") over \""
                << todas[j].texto.toStdString() << "\" (" << todas[j].donde.toStdString() << ")";
        }
}

}  // namespace testsupport
