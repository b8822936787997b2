#pragma once
// What a widget shows on the screen (its window's backing store, as the screen gets it)
// against the widget drawn afresh: a part left out of a partial redraw shows as a
// difference.
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace testsupport {

inline bool DibujoAlDia(QWidget& w)
{
    QCoreApplication::processEvents();
    QWidget* ventana = w.window();
    if (!ventana->windowHandle()) return false;
    const QPoint donde = w.mapTo(ventana, QPoint(0, 0));
    const QImage enPantalla = ventana->windowHandle()
                                  ->screen()
                                  ->grabWindow(ventana->winId(), donde.x(), donde.y(), w.width(), w.height())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
    const QImage deNuevo = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return !enPantalla.isNull() && enPantalla == deNuevo;
}

}  // namespace testsupport
