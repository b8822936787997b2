#pragma once
// The engine's modal message dialog: a system icon chosen by the kind, a wrapped text
// and a row of buttons; answers with the hot-key letter of the button pressed.
#include <QChar>
#include <QString>

namespace platform::qt {

// kind: its first character selects icon and sound ("!" warning, "?" question,
// "A" application, "H" error, "I" information; anything else no icon).
// buttons: blank-separated captions with "&" before the hot key ("&Si &No"); empty is "&OK".
// A ";" or any line break in the text starts a new line.
QChar ShowDialogBox(const QString& caption, const QString& kind, const QString& text, const QString& buttons);

}  // namespace platform::qt
