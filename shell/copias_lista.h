#pragma once
// The daily copies' file list of the restore and delete forms.
#include <QStringList>

#include "shell/menustate.h"

class QListWidget;
class QPushButton;
class QWidget;

namespace shell {

// The "*.zip" names of the "diaria" folder, sorted as text.
QStringList CopiasDiarias(const TMenuState& state);
// FileListBox1: single selection, filled with those names.
QListWidget* CrearListaDiarias(QWidget* parent, const TMenuState& state);
QPushButton* BotonCopias(QWidget* parent, const QString& nombre, const QString& texto);

}  // namespace shell
