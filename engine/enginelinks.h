#pragma once
// Connects the layers of the engine at start-up: the memo layer's entries in the work
// areas' memo hook table, and the work areas as the expression compiler's view of records.

namespace engine {

void RegisterMemoHooks();
void RegisterWorkAreaExprAccess();

}  // namespace engine
