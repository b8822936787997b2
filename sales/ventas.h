#pragma once
// The sale screens as the main window opens them: MOVIMIENTOS, sub-buttons 1 (cash) and
// 2 (credit).
namespace sales {

void RegisterForms();

}  // namespace sales
