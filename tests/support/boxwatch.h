#pragma once
// Keeps the text of every message box shown while it lives and closes each with Enter as
// soon as it shows, so a test sees which boxes a step showed, and that it showed none.
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest>

namespace testsupport {

class BoxWatch : public QObject {
public:
    BoxWatch() { qApp->installEventFilter(this); }
    ~BoxWatch() override { qApp->removeEventFilter(this); }
    QStringList texts;  // as shown, line breaks as "\n"
    QStringList titles;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                texts << box->text();
                titles << box->windowTitle();
                QPointer<QMessageBox> b(box);
                QTimer::singleShot(0, [b] {
                    if (b) QTest::keyClick(b.data(), Qt::Key_Return);
                });
            }
        }
        return QObject::eventFilter(watched, e);
    }
};

}  // namespace testsupport
