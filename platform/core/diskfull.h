#pragma once
#include <exception>
#include <string>

// A write the disk refused for want of room, as the cashier hears of it: whatever error an
// operation ends with once the disk was full, the one message below says that nothing of
// it was stored (the files keep each operation whole or absent). The engine's own error
// code and text stay as they are for whoever reads them.
namespace platform {

// The text of the box (UTF-8).
inline constexpr const char* kDiskFullText = "El disco está lleno: no se ha guardado nada de esta operación.";

// The same for a command that works through many documents (a booking, an import, a
// transfer): each document it finished before the refused write stays stored, so its
// message says where it stopped and names what it kept; this is its reason (UTF-8).
inline constexpr const char* kDiskFullStopText = "El disco está lleno: la operación se ha detenido en este punto.";

// A write was refused for want of room (the engine's error 101: ENOSPC, EDQUOT, EFBIG).
void noteDiskFull();
// Whether a write was refused for want of room since the last call; the note is taken.
bool takeDiskFull();

// The note belongs to the operation that made it: one that ends without a failure to tell
// (it recovered, or said it its own way) must not make a later operation's different
// error read as the full disk. The Qt side gives the depth of the event loop running now
// (0 when none runs); a note is made at the depth its operation runs in.
void setLoopDepthHook(int (*depth)());
// A user's key or click delivered at loop depth `depth` begins a new operation there: a
// note made at that depth or an outer one was left by an operation already over and is
// dropped; one made deeper stays (a box asked inside the failing operation, whose
// failure is yet to be told).
void userActionAt(int depth);

// The text a form that catches a failure names it with in a box of its own: on a full
// disk the one message above, whichever step of the operation failed (the note is
// taken), as the application's handler says a failure nobody caught; else the
// exception's own text as it was raised. A command through many documents gives its own
// disk-full text.
std::string failureText(const std::exception& error, const char* diskFullText = kDiskFullText);
// The same for a text raised in ANSI, as the engine's are: converted to UTF-8.
std::string failureTextFromAnsi(const std::exception& error);

}  // namespace platform
