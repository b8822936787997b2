#pragma once
// The screen's password box: one masked line under a prompt. The caption and prompt are
// set for each use and the previous entry is always cleared; the typed key is handed back
// and never shown, logged or kept.
#include <QString>
#include <array>
#include <string>

class QWidget;

namespace sales::forms {

// Asks for a key; the text typed, empty when the user left the box without one.
QString PedirClave(QWidget* parent, const QString& caption, const QString& prompt);

// The operator a key belongs to: the typed key and each of the operator keys (row n is
// operator n) upper-cased and compared; the last row that matches, 0 when none does.
int OperadorDeClave(const QString& clave, const std::array<std::string, 20>& claves);

}  // namespace sales::forms
