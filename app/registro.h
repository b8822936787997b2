#pragma once
// Every subsystem's forms, windows and services in the main window's registry, as the
// program registers them at start (the program's entry and the check over every window).
namespace app {

void RegistrarTodo();

}  // namespace app
