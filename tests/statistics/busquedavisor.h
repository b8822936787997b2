#pragma once
// Drives the browse window of a search component from the test: `script` runs once the
// window shows, and a window the script leaves open is cancelled.
#include <QApplication>
#include <QTimer>
#include <functional>

#include "datamodel/frmview1.h"

namespace statstest {

inline void enBusqueda(const std::function<void(datamodel::forms::TfrmVisor1&)>& script)
{
    QTimer::singleShot(0, [script] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* v = qobject_cast<datamodel::forms::TfrmVisor1*>(w);
            if (v && v->isVisible()) {
                script(*v);
                if (v->isVisible()) v->done(QDialog::Rejected);
                return;
            }
        }
        enBusqueda(script);
    });
}

}  // namespace statstest
