#include "shell/fmenu.h"

namespace shell {

TfMenu* fMenu = nullptr;

TfMenu::TfMenu(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fMenu"));
    setWindowTitle(QStringLiteral("Terminal Punto de Ventas  - VENDARO_LOCAL"));
    resize(800, 600);
}

}  // namespace shell
