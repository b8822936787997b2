/*
 * Turns values into literals of the filter language and refuses text that it cannot quote.
 */
#include "engine/filtertext.h"

#include "platform/core/decimaltext.h"

namespace engine {

std::optional<std::string> FilterTextLiteral(const std::string& text)
{
    if (text.size() > 255) return std::nullopt;
    if (text.find('\'') == std::string::npos) return "'" + text + "'";
    // Text with an apostrophe, such as l'eau, goes into double quotes.
    if (text.find('"') == std::string::npos) return "\"" + text + "\"";
    return std::nullopt;
}

std::string FilterDateLiteral(platform::DateTime date)
{
    if (date.value == 0) return "ctod('  /  /    ')";
    return "ctod('" + platform::formatDateTime("dd/mm/yyyy", date) + "')";
}

std::string FilterNumberLiteral(double value, int decimals) { return platform::roundedDecimalText(value, decimals); }

const char* FilterTextRefusedMessage()
{
    // The accented byte is escaped, so it does not depend on the source encoding.
    return "Texto no v\xE1lido :\rNo puede contener a la vez comillas simples y dobles.";
}

}  // namespace engine
