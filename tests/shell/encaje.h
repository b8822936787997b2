#pragma once
// What of a shown window does not fit: the window off the screen, a label, box, list, button
// or column too narrow (or too low) for its text or its field's longest value, a control cut
// by the panel it sits on, a button off the screen. Judged on what is shown now (the page
// of a tab control that is current); controls inside a scrolling area are judged against
// the area's content, since scrolling reaches them.
#include <QRect>
#include <QStringList>

class QWidget;

namespace shelltest {

// `cliente`: the window's client area on the screen; `marco`: the window with the window
// manager's frame; `pantalla`: the screen. One line per fault, naming the control.
QStringList Recortes(QWidget* ventana, const QRect& cliente, const QRect& marco, const QRect& pantalla);

}  // namespace shelltest
