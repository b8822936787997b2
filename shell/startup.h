#pragma once
// The program's start and end: what the entry does before the main window is built, the
// start-up sequence run on the built window before it is first shown, and the end.
#include <QDateTime>
#include <functional>
#include <string>
#include <vector>

class QApplication;

namespace shell {

class TfMenu;

// What the program entry does before the main window: engine switches and the title.
void startProgram(QApplication& app);

// An exception no handler caught is shown in the plain message box, a full disk in the one
// message as long as the operation that met it lasts (startProgram installs it; a test of
// a screen may do the same).
void instalarAvisoDeErrores();

struct Arranque {
    std::string carpeta;                  // the program's folder, with its trailing "/"
    std::vector<std::string> argumentos;  // the command line after the program's name
    std::function<QDateTime()> reloj;     // now; the system clock when empty
    int esperaFlashMs = 5000;             // how long the splash stays
};

// The start-up sequence on the built window, step by step. A step that fails shows its
// error and the sequence stops; so does a refused login. False then: the program ends
// without showing the window.
bool IniciarMenu(TfMenu& menu, const Arranque& arranque);

// What the program does after its event loop ends: tables still open are closed properly.
void endProgram();

}  // namespace shell
