#pragma once

namespace platform::qt {
// Shows the engine's plain message boxes as Qt message boxes from now on.
void installQtSystemMessageBox();
}  // namespace platform::qt
