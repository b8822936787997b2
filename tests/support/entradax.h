#pragma once
// Keys and clicks sent to the program through the X server of an EscritorioX, each waited
// for until it has reached the program (the release that ends it), and the main() of a
// QtTest whose program runs on that desktop through Qt's X platform.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <memory>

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

// Starts a desktop of `ancho` x `alto` pixels, points Qt's X platform at it and runs
// `correr` there (it makes the QApplication); a desktop that does not start is a failure
// that says so.
inline int EnEscritorio(int ancho, int alto, const std::function<int(EscritorioX&)>& correr)
{
    std::unique_ptr<EscritorioX> escritorio;
    try {
        escritorio = std::make_unique<EscritorioX>(ancho, alto);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "FAIL!  : no X display with a window manager for the test: %s\n", e.what());
        return 1;
    }
    // The program on that display through Qt's X platform, whatever the suite's default.
    qputenv("DISPLAY", QByteArray::fromStdString(escritorio->Display()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    return correr(*escritorio);
}

// Runs the QtTest object `hacer` makes on such a desktop.
inline int EjecutarEnEscritorio(int argc, char** argv, int ancho, int alto,
                                const std::function<std::unique_ptr<QObject>(EscritorioX&)>& hacer)
{
    return EnEscritorio(ancho, alto, [&](EscritorioX& x) {
        QApplication app(argc, argv);
        std::unique_ptr<QObject> prueba = hacer(x);
        return QTest::qExec(prueba.get(), argc, argv);
    });
}

}  // namespace testsupport
