#pragma once
// A scan at the counter as the network-folder tests drive it: the quantity typed, the bar
// code typed into the reference box and Enter, each followed by the event loop run until
// it is idle (the line shown, the grid drawn).
#include <QAbstractEventDispatcher>

#include "tests/sales/surtido.h"

namespace salestest {

inline void HastaReposo()
{
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    for (int i = 0; i < 100 && d->processEvents(QEventLoop::AllEvents); ++i) {}
}

// `cantidad` empty: 1.
inline void Escanear(TfVenta& v, const char* referencia, const QString& cantidad = QString())
{
    HastaReposo();
    Teclear(cantidad);
    QTest::keyClicks(pv::referencia(v), QString::fromLatin1(referencia));
    QTest::keyClick(pv::referencia(v), Qt::Key_Return);
    HastaReposo();
}

}  // namespace salestest
