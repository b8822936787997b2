#pragma once
// The one routine through which the program writes values typed by a user into a filter
// or condition text. Numbers and dates are written from their parsed value; a text becomes
// a literal in the quote character it does not contain. Nothing typed is pasted as is, so a
// value can never change what a filter does.
#include <optional>
#include <string>

#include "platform/core/values.h"

namespace engine {

// 'text' or "text"; none when the text holds both quote characters (the caller refuses it
// with FilterTextRefusedMessage) or more than the language's 255 characters.
std::optional<std::string> FilterTextLiteral(const std::string& text);
// ctod('dd/mm/yyyy') of the date; ctod('  /  /    ') for no date.
std::string FilterDateLiteral(platform::DateTime date);
// The number with "." as the decimal point and the given decimals (half away from zero).
std::string FilterNumberLiteral(double value, int decimals);

// What the forms tell the user when a typed text cannot be searched for.
const char* FilterTextRefusedMessage();

}  // namespace engine
