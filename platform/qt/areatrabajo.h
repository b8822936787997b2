#pragma once
// The working area of the 800x600 display mode on a larger screen: the program keeps to an
// 800x600 rectangle in the middle of the screen, as on a till of that size. The main window
// fills it, and every other window is bounded by it and centred in it when it shows. The
// screen's own mode is left alone.
#include <QRect>
#include <QSize>

namespace platform::qt {

// The rectangle of `tamano` in the middle of the primary screen's free area.
QRect AreaCentrada(QSize tamano);

// From now on every window that shows (menus, lists and tips aside) is bounded by `area`,
// room left for the window manager's frame, and centred in it. A second call moves the area.
void LimitarVentanas(const QRect& area);

// Whether windows are kept to an area: each is then placed by its own area's top left (the
// frame is built round it), which is also the place to keep it at.
bool VentanasLimitadas();

}  // namespace platform::qt
