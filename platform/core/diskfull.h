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

// The text a form that catches a failure names it with in a box of its own: on a full
// disk the one message above, whichever step of the operation failed (the note is
// taken), as the application's handler says a failure nobody caught; else the
// exception's own text as it was raised. A command through many documents gives its own
// disk-full text.
std::string failureText(const std::exception& error, const char* diskFullText = kDiskFullText);
// The same for a text raised in ANSI, as the engine's are: converted to UTF-8.
std::string failureTextFromAnsi(const std::exception& error);

}  // namespace platform
