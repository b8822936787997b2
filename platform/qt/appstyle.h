#pragma once
class QApplication;

namespace platform::qt {
// The one look of every form and message box of the program.
void applyApplicationStyle(QApplication& app);
}  // namespace platform::qt
