#pragma once
// Answers the next message box a Qt test makes appear: a key is pressed in it once it is
// shown, and its title and text are kept for the test to check.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

namespace testsupport {

struct BoxAnswer {
    QString title, text;
    bool seen = false;
    void arm(Qt::Key key = Qt::Key_Return)
    {
        QTimer::singleShot(0, [this, key] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (box && box->isVisible()) {
                    seen = true;
                    title = box->windowTitle();
                    text = box->text();
                    QTest::keyClick(box, key);
                    return;
                }
            }
            arm(key);  // not shown yet
        });
    }
};

}  // namespace testsupport
