#pragma once
// The master files keep their texts padded with spaces; compared or shown, they are read
// without them.
#include <string>

namespace masters {

// `t` without the spaces before and after it (other blanks, such as a tab, stay).
std::string Recortar(const std::string& t);

}  // namespace masters
