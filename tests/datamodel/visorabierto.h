#pragma once
// A step run on the search component's browse window once it shows.
#include <QApplication>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "datamodel/frmview1.h"

namespace datamodeltest {

// Runs `script` on the browse window once it is shown; a window the script leaves open is
// cancelled so that a failed check never hangs the test.
inline void whenShown(const std::function<void(datamodel::forms::TfrmVisor1&)>& script)
{
    QTimer::singleShot(0, [script] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* v = qobject_cast<datamodel::forms::TfrmVisor1*>(w);
            if (v && v->isVisible()) {
                v->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(v));
                script(*v);
                if (v->isVisible()) v->done(QDialog::Rejected);
                return;
            }
        }
        whenShown(script);
    });
}

}  // namespace datamodeltest
