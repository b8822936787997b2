#pragma once
// Every layer's forms, windows and services put into the main window's registry, as the
// program starts them: main() calls it, and the tests of the shipped program (every menu row
// and slot bound to its form, every window fitting the screen) walk what it leaves.
namespace app {

void RegisterAll();

}  // namespace app
