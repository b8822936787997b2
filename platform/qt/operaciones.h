#pragma once
// Marks the application's operations (platform::beginOperation) from the event loop: each
// key press, mouse click, wheel turn and timer begins one, and so does the loop's going
// to sleep, so that whatever runs after a wait for input is an operation of its own.
// Installed once, on the running application, by the first form shown or by the start-up.
namespace platform::qt {

void MarcarOperaciones();

}  // namespace platform::qt
