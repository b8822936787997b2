#pragma once
// The entry of a test program that runs on a real X desktop (escritoriox.h): the desktop
// started first, the program put on it through Qt's X platform whatever the suite's
// default, then the test run with it. A desktop that does not start fails the test and
// says why.
#include <QApplication>
#include <QByteArray>
#include <QObject>
#include <QtTest>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>

#include "tests/support/escritoriox.h"

namespace testsupport {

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
