#include "sales/anchocaja.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace sales::forms {

namespace {

int masAncha(const QFontMetrics& fm, const QStringList& muestras)
{
    int w = 0;
    for (const QString& m : muestras) w = std::max(w, fm.horizontalAdvance(m));
    return w;
}

}  // namespace

int AnchoParaTexto(const QLineEdit& caja, const QStringList& muestras)
{
    caja.ensurePolished();
    QStyleOptionFrame opcion;
    opcion.initFrom(&caja);
    opcion.lineWidth = caja.hasFrame() ? caja.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcion, &caja) : 0;
    opcion.midLineWidth = 0;
    opcion.state |= QStyle::State_Sunken;
    // The room a box leaves for its text is what the style keeps of its width for frame and
    // padding, less the text margins and the two pixels each side a line edit keeps; one
    // more for the cursor. The style is asked at the width tried, as it may depend on it.
    const QMargins tm = caja.textMargins();
    const int texto = masAncha(caja.fontMetrics(), muestras) + 1;
    int ancho = texto + tm.left() + tm.right() + 4;
    for (int intento = 0; intento < 64; ++intento, ++ancho) {
        opcion.rect = QRect(0, 0, ancho, caja.sizeHint().height());
        const int sitio = caja.style()->subElementRect(QStyle::SE_LineEditContents, &opcion, &caja).width() - tm.left() -
                          tm.right() - 4;
        if (sitio >= texto) break;
    }
    // The style sheet draws a box's frame otherwise when it is read-only or focused than
    // when it is measured here: room for that frame too.
    return ancho + opcion.lineWidth;
}

int AnchoParaTexto(const QLabel& etiqueta, const QStringList& muestras)
{
    etiqueta.ensurePolished();
    const QMargins cm = etiqueta.contentsMargins();
    const int marco = 2 * etiqueta.frameWidth() + 2 * std::max(0, etiqueta.margin());
    return masAncha(etiqueta.fontMetrics(), muestras) + marco + cm.left() + cm.right() + std::max(0, etiqueta.indent());
}

void AnchoMinimo(QLineEdit* caja, const QStringList& muestras) { caja->setMinimumWidth(AnchoParaTexto(*caja, muestras)); }

void AnchoJusto(QLineEdit* caja, const QStringList& muestras)
{
    AnchoMinimo(caja, muestras);
    caja->setMaximumWidth(caja->minimumWidth() + 8);
}

void AnchoMinimo(QLabel* etiqueta, const QStringList& muestras)
{
    etiqueta->setMinimumWidth(AnchoParaTexto(*etiqueta, muestras));
}

}  // namespace sales::forms
