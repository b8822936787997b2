/*
 * Tells whether engine checks are compiled in, and ends the process with a message when one of
 * them fails.
 */
#include "engine/check.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

bool EngineChecksOn()
{
#if defined(VENDARO_ENGINE_CHECKS)
    return true;
#else
    return false;
#endif
}

void EngineCheckFailed(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "engine check failed: %s (%s:%d)\n", what, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
