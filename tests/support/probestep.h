#pragma once
// The probe's side of a run stepped through its pipes (see ProgramSession): it blocks on
// a release byte before its work and reports each step as a line on its standard output.
// A lock another desktop holds is waited for as tryagain.h says.
#include <iostream>
#include <string>

namespace testsupport::probe {

// Blocks until the test sends one release byte; false when the input ended instead.
// Reads through std::cin, so lines read later by getline() are not disturbed.
inline bool awaitRelease() { return std::cin.get() != std::char_traits<char>::eof(); }

// One report line, flushed at once: a line the test has is a step this probe has taken.
inline void say(const std::string& line) { std::cout << line << std::endl; }

}  // namespace testsupport::probe
