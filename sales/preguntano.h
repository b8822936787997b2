#pragma once
// A Yes/No question that Enter answers "No": asked where a key pressed by habit, or the Enter
// a scanner sends after its code, must never say yes.
#include <QString>

class QWidget;

namespace sales {

// True when "Sí" was chosen. The box looks like the program's message box (its title, "\r"
// as a line break).
bool PreguntaNo(QWidget* padre, const QString& texto);

}  // namespace sales
