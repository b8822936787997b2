#pragma once
// Every layer's forms and services put into the main window's registry, as the program
// starts them: main() calls it, and the test of the shipped program walks what it leaves.
namespace app {

void RegisterAll();

}  // namespace app
