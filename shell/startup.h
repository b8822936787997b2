#pragma once
class QApplication;

namespace shell {
// What the program entry does before the main window: engine switches and the title.
void startProgram(QApplication& app);
// What the program does after its event loop ends: tables still open are closed properly.
void endProgram();
}  // namespace shell
