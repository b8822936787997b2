/*
 * Trims spaces from both ends of a text; one of spaces alone gives an empty string.
 */
#include "masters/recortar.h"

namespace masters {

std::string Recortar(const std::string& t)
{
    const auto first = t.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // For "  ab " this is 3 - 2 + 1 = 2 characters from position 2.
    return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

}  // namespace masters
