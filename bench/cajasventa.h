#pragma once
// The sale screen's boxes a benchmark types into, found by the object names the screen
// gives them (the same names the tests and the fit test go by).
#include <QString>
#include <QWidget>

namespace benchventa {

inline QWidget* Caja(const QWidget& pantalla, const char* nombre)
{
    for (QWidget* w : pantalla.findChildren<QWidget*>(QLatin1String(nombre)))
        if (w->window() == &pantalla) return w;
    return nullptr;
}
inline QWidget* operador(const QWidget& v) { return Caja(v, "OPERADOR"); }
inline QWidget* cantidad(const QWidget& v) { return Caja(v, "CDBEdit1"); }
inline QWidget* referencia(const QWidget& v) { return Caja(v, "CDBEdit2"); }
inline QWidget* btnFin(const QWidget& v) { return Caja(v, "btn_fin"); }

}  // namespace benchventa
