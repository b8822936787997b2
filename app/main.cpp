#include <QApplication>

#include "masters/registro.h"
#include "shell/fmenu.h"
#include "shell/startup.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    shell::startProgram(app);
    masters::RegisterForms();
    shell::TfMenu window;
    shell::fMenu = &window;
    window.show();
    int rc = app.exec();
    shell::fMenu = nullptr;
    shell::endProgram();
    return rc;
}
