#include "platform/qt/areadesplazable.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>

namespace platform::qt {

TAreaDesplazable::TAreaDesplazable(QWidget* contenido, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The area itself is no stop of the tab order: only the boxes inside it are.
    setFocusPolicy(Qt::NoFocus);
    // The content keeps its layout's minimum size as its own (the area scrolls below that).
    setWidget(contenido);
    connect(qApp, &QApplication::focusChanged, this, &TAreaDesplazable::focoCambiado);
}

void TAreaDesplazable::focoCambiado(QWidget* /*antes*/, QWidget* ahora)
{
    if (ahora && widget() && widget()->isAncestorOf(ahora)) ensureWidgetVisible(ahora);
}

QSize TAreaDesplazable::sizeHint() const
{
    if (!widget()) return QScrollArea::sizeHint();
    return widget()->sizeHint() + QSize(verticalScrollBar()->sizeHint().width(), 0);
}

QSize EspacioLibre(const QWidget* ventana)
{
    // Room for the title bar and borders the window manager adds round the window.
    constexpr int kMarcoAncho = 8;
    constexpr int kMarcoAlto = 32;
    const QScreen* pantalla = ventana->screen();
    if (!pantalla) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return pantalla->availableGeometry().size() - QSize(kMarcoAncho, kMarcoAlto);
}

void AcotarAPantalla(QWidget* ventana)
{
    const QSize libre = EspacioLibre(ventana);
    if (ventana->width() > libre.width() || ventana->height() > libre.height())
        ventana->resize(ventana->size().boundedTo(libre).expandedTo(ventana->minimumSizeHint()));
}

void AjustarAPantalla(QWidget* ventana, QSize deseado)
{
    const QSize libre = EspacioLibre(ventana);
    ventana->setMaximumSize(libre);
    if (!deseado.isValid()) deseado = ventana->sizeHint();
    ventana->resize(deseado.expandedTo(ventana->minimumSizeHint()).boundedTo(libre));
}

}  // namespace platform::qt
