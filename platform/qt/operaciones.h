#pragma once
// Marks the application's operations (platform::beginOperation) from the event loop: each
// key press, mouse click, wheel turn and timer begins one, and so does the loop's going
// to sleep, so that whatever runs after a wait for input is an operation of its own.
// The full-disk note (platform/core/diskfull.h) is kept to the user's action that made
// it: it learns the depth of the event loop running, and each key or click is a new
// action at its loop's depth.
// Installed once, on the running application, by the first form shown or by the start-up.
namespace platform::qt {

void MarcarOperaciones();

}  // namespace platform::qt
