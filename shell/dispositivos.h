#pragma once
// The main window's counter devices, offered to it through the form registry: the drawer
// button's function (section " ABRIR CAJÓN ") and the idle texts of the customer display,
// written through a display line the main window owns (its child named "visor").
namespace shell {

// Registers both; the program's start does it once, before the main window's first tick.
void RegisterDispositivos();

}  // namespace shell
