#pragma once
// The list of places a manual backup goes to or comes from, in place of the drive list:
// first the program's own "COPIA" folder, then every mounted medium (under /media or
// /mnt), then "Otra carpeta..." that asks for a folder and adds it above itself.
#include <QString>
#include <string>
#include <vector>

#include "shell/menustate.h"

class QComboBox;
class QWidget;

namespace shell {

// `tituloCarpeta` titles the folder chooser of "Otra carpeta...": what the folder is for.
QComboBox* CrearListaSoportes(QWidget* parent, const TMenuState& state,
                              const QString& tituloCarpeta = QStringLiteral("Destino de la Copia de Seguridad"));
// The folder of the current entry; empty when none is chosen.
std::string SoporteElegido(const QComboBox* lista);
// The mounted media offered (tests name their own folders instead of the machine's).
void FijarSoportes(std::vector<std::string> carpetas);
std::vector<std::string> SoportesMontados();

}  // namespace shell
