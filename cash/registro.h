#pragma once
// Puts the cash forms into the main window's registry: the daily cash record under
// CONTROL CAJA.
namespace cash {

void RegisterForms();

}  // namespace cash
