#pragma once
// A part of a window that scrolls when it is taller or wider than the room the window has on
// an 800x600 screen. The box that takes the focus (Tab, Enter, a click) is scrolled into view,
// so walking the fields with the keyboard never leaves the focus out of sight.
#include <QScrollArea>

namespace platform::qt {

class TAreaDesplazable : public QScrollArea {
    Q_OBJECT
public:
    // Takes `contenido` as the scrolled widget; it keeps its own name and tab order.
    explicit TAreaDesplazable(QWidget* contenido, QWidget* parent = nullptr);

    // The whole content and room for a scroll bar: the window asks for what it would need and
    // the screen bounds it (AjustarAPantalla).
    QSize sizeHint() const override;

private:
    void focoCambiado(QWidget* antes, QWidget* ahora);
};

// Room a window has on its screen: the screen's free area less the window manager's frame.
QSize EspacioLibre(const QWidget* ventana);

// Sizes a window to what its layout asks for (or to `deseado` when given), bounded by
// EspacioLibre, and keeps it there; parts of it that scroll take the rest.
void AjustarAPantalla(QWidget* ventana, QSize deseado = QSize());

// Makes a window no larger than EspacioLibre, as far as its layout's minimum lets it.
void AcotarAPantalla(QWidget* ventana);

}  // namespace platform::qt
