#pragma once
// The short waits of the main window and the splash (the refusal picture, the splash): the
// widget is painted first, then the program waits with the user's input held back, so a
// key or click made during the wait does not start anything. Tests set the wait to nothing.
#include <functional>

class QWidget;

namespace shell {

// Paints `widget` now, then waits `ms` milliseconds with user input excluded.
void EsperaVisible(QWidget* widget, int ms);

// Replaces the wait itself (after the painting); nullptr restores the real wait.
void SetEsperaHook(std::function<void(int ms)> hook);

}  // namespace shell
