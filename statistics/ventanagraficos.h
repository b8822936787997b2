#pragma once
// The size the statistics windows with bar charts open at: the program's 800x600 screen
// less room for the window's frame, so that each chart gets a plot a person can read and
// every amount beside it room for nine digits before the decimal comma.
#include <QSize>

namespace statistics::forms {

inline constexpr QSize kVentanaGraficos(790, 560);

}  // namespace statistics::forms
