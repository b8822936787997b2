#include "masters/marcaean.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace masters::forms {

QPixmap DibujoMarcaEan(bool aplicada, int lado)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal s = lado;
    g.setPen(QPen(aplicada ? QColor(0, 140, 0) : QColor(200, 0, 0), s / 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (aplicada) {
        QPainterPath v;
        v.moveTo(s * 0.15, s * 0.55);
        v.lineTo(s * 0.40, s * 0.80);
        v.lineTo(s * 0.85, s * 0.20);
        g.drawPath(v);
    } else {
        g.drawLine(QPointF(s * 0.2, s * 0.2), QPointF(s * 0.8, s * 0.8));
        g.drawLine(QPointF(s * 0.8, s * 0.2), QPointF(s * 0.2, s * 0.8));
    }
    return p;
}

namespace {
// Keeps its colours while the panel it sits on is disabled (browse mode): the check and the
// cross are read most when nothing is being typed.
class TMarca : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        g.drawPixmap(0, 0, pixmap());
    }
};
}  // namespace

MarcasEan CrearMarcasEan(QWidget* parent, const char* si, const char* no, bool aplicada)
{
    auto marca = [parent](const char* nombre, bool conVerificacion, const QString& hint) {
        QLabel* l = new TMarca(parent);
        l->setObjectName(QLatin1String(nombre));
        // As tall as a line of text, so it sits level with the box beside it.
        const int lado = l->fontMetrics().height();
        l->setPixmap(DibujoMarcaEan(conVerificacion, lado));
        l->setFixedSize(lado, lado);
        l->setToolTip(hint);
        return l;
    };
    MarcasEan m;
    m.si = marca(si, true, QStringLiteral("Aplicamos la verificación del Codigo EAN"));
    m.no = marca(no, false, QStringLiteral("No aplicamos la verificación del Codigo EAN"));
    m.si->setVisible(aplicada);
    m.no->setVisible(!aplicada);
    return m;
}

}  // namespace masters::forms
