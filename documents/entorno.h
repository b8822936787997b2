#pragma once
// What every document layout reads of the program while it runs: the main window's settings
// and the program's own folder, where the shop keeps the pictures the layouts print.
#include <QString>

#include "shell/menustate.h"

namespace documents {

struct TEntorno {
    const shell::TMenuState& menu;
    // The program's folder, with or without its trailing "/".
    QString carpetaPrograma;
};

// The main window's settings and the program's folder, for the sale screens.
TEntorno EntornoDelMenu();

}  // namespace documents
