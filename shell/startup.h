#pragma once
class QApplication;

namespace shell {
// What the program entry does before the main window: engine switches and the title.
void startProgram(QApplication& app);
}  // namespace shell
