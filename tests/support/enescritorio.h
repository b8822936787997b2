#pragma once
// The entry of a test program that runs on a real X desktop (escritoriox.h): the desktop
// started first, the program put on it through Qt's X platform whatever the suite's
// default, then the test run with it. A desktop that does not start fails the test and
// says why.
#include <QApplication>
#include <QByteArray>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>

#include "tests/support/escritoriox.h"

namespace testsupport {

inline int EnEscritorio(int argc, char** argv, int ancho, int alto,
                        const std::function<int(EscritorioX&, QApplication&)>& prueba)
{
    std::unique_ptr<EscritorioX> escritorio;
    try {
        escritorio = std::make_unique<EscritorioX>(ancho, alto);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "FAIL!  : no X display with a window manager for the test: %s\n", e.what());
        return 1;
    }
    qputenv("DISPLAY", QByteArray::fromStdString(escritorio->Display()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    return prueba(*escritorio, app);
}

}  // namespace testsupport
