#pragma once
// Engine start-up: the top of the engine. It connects every layer to the ones below it
// (the hook tables of the work areas, the index and memo layers, the semaphore links) and
// puts the foundations' settings back to the program's own, so it may include any unit
// of the engine and no unit includes it.

namespace engine {

// Once per process before any table is used. Safe to call again (tests).
void EngineStartup();

}  // namespace engine
