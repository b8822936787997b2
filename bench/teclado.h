#pragma once
// Driving a form by keys in a benchmark, as at the counter: every message box answered with
// Enter (Yes to a question, OK to a notice), the events of a key let through, and a box
// typed over.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace benchteclado {

class SiATodo : public QObject {
public:
    SiATodo() { qApp->installEventFilter(this); }
    ~SiATodo() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(o)) {
                QPointer<QMessageBox> p(box);
                QTimer::singleShot(0, box, [p] {
                    if (p) QTest::keyClick(p, Qt::Key_Return);
                });
            }
        return false;
    }
};

inline void asentar()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The focused box typed over, then Enter.
inline void escribir(const QString& texto)
{
    QWidget* w = QApplication::focusWidget();
    if (!w) return;
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Backspace);
    QTest::keyClicks(w, texto);
    QTest::keyClick(w, Qt::Key_Return);
    asentar();
}

}  // namespace benchteclado
