#pragma once
// Connects the layers of the engine at start-up: the memo layer's entries in the work
// areas' memo hook table, the work areas as the expression compiler's view of records,
// the work areas as the index layer's view of tables and moves, and navigation and record
// locks in the work areas' own command slots.

namespace engine {

struct TMemoFile;

void RegisterMemoHooks();
// The current work area's open memo file, none when it has none.
TMemoFile* CurrentMemoFile();
void RegisterWorkAreaExprAccess();
void RegisterWorkAreaIndexAccess();
// The work areas as the index semaphore files' view of the current area and its header
// lock, and the semaphore brackets, change check and login in the index layer's slot.
// Tests with work areas of their own install their stand-ins after this.
void RegisterSemaphoreLinks();
// Navigation and record locks as the work areas' moves and locks on open, replace and close.
void RegisterAreaCommandLinks();

}  // namespace engine
