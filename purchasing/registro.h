#pragma once
// Registers the purchasing and stock forms where the main window opens them.
namespace purchasing {

void RegisterForms();

}  // namespace purchasing
