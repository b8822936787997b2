#pragma once
// Checked rules of the engine's own files and state. ENGINE_CHECK(cond, what) states a
// rule that holds whatever files the engine was given, because it is about what the
// engine itself has just written or keeps in memory; a file found damaged is an error for
// the caller, never a failed check. A failed check writes the rule with its source file
// and line to standard error and aborts, so sanitizer, fuzz and death-test runs report it.
//
// The checks are built into the Debug and Harden (sanitizer and fuzz) builds, where
// VENDARO_ENGINE_CHECKS is defined, and left out of release builds: there the condition
// is compiled but never evaluated, so a check costs nothing and may not have effects.
namespace engine {

// True in a build whose engine evaluates its checks.
bool EngineChecksOn();

// Reports the broken rule and aborts.
[[noreturn]] void EngineCheckFailed(const char* what, const char* file, int line);

}  // namespace engine

#if defined(VENDARO_ENGINE_CHECKS)
#define ENGINE_CHECK(cond, what) ((cond) ? static_cast<void>(0) : ::engine::EngineCheckFailed((what), __FILE__, __LINE__))
#else
#define ENGINE_CHECK(cond, what) static_cast<void>(sizeof(static_cast<bool>(cond)))
#endif
