#pragma once
// Answers every message box the main window or the start-up shows while a test runs, one
// key per box from a list (Return when the list is spent), and keeps each box's title and
// text in the order they came.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest>
#include <deque>

namespace shelltest {

class Cajas : public QObject {
public:
    explicit Cajas(std::deque<Qt::Key> teclas = {}) : teclas_(std::move(teclas))
    {
        // Boxes are modal: this runs inside their own event loop, once per pass.
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { responder(); });
        timer_.start();
    }
    QStringList titulos, textos;
    int vistas() const { return textos.size(); }

private:
    void responder()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible() || box->property("respondida").toBool()) continue;
            box->setProperty("respondida", true);
            titulos << box->windowTitle();
            textos << box->text();
            Qt::Key k = Qt::Key_Return;
            if (!teclas_.empty()) {
                k = teclas_.front();
                teclas_.pop_front();
            }
            QTest::keyClick(box, k);
            return;
        }
    }
    QTimer timer_;
    std::deque<Qt::Key> teclas_;
};

}  // namespace shelltest
