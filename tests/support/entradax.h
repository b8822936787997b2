#pragma once
// Keys and clicks sent to the program through the X server of an EscritorioX, each waited
// for until it has reached the program (the release that ends it).
#include <QEvent>
#include <QWidget>
#include <QtTest>

#include "tests/support/enescritorio.h"
#include "tests/support/escalatiempo.h"
#include "tests/support/escritoriox.h"

namespace testsupport {

class EntradaX : public QObject {
public:
    explicit EntradaX(EscritorioX& x) : x_(x) {}

    EscritorioX& Escritorio() { return x_; }

    // Watches the program's input from now on (once QApplication exists).
    void Vigilar() { qApp->installEventFilter(this); }

    // Waits (processing the program's events) until `hecho` holds; the bound is for a run
    // gone wrong only.
    template <class F> static bool Esperar(F hecho) { return QTest::qWaitFor(hecho, ScaledMs(30000)); }

    // One key by its X keysym.
    bool Pulsar(std::uint32_t keysym)
    {
        suelta_ = false;
        x_.Tecla(keysym);
        return Esperar([this] { return suelta_; });
    }

    // A click in the middle of `w`.
    bool Clic(QWidget* w)
    {
        suelta_ = false;
        const QPoint p = w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2));
        x_.Clic(p.x(), p.y());
        return Esperar([this] { return suelta_; });
    }

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->spontaneous() && (e->type() == QEvent::KeyRelease || e->type() == QEvent::MouseButtonRelease)) suelta_ = true;
        return false;
    }

private:
    EscritorioX& x_;
    bool suelta_ = false;  // the input sent last has reached the program
};

}  // namespace testsupport
