#include <QApplication>

#include "app/registro.h"
#include "shell/fmenu.h"
#include "shell/startup.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    shell::startProgram(app);
    app::RegistrarTodo();
    int rc = 1;
    {
        shell::TfMenu window;
        shell::fMenu = &window;
        shell::Arranque arranque;
        arranque.carpeta = QCoreApplication::applicationDirPath().toStdString() + "/";
        for (int i = 1; i < argc; ++i) arranque.argumentos.emplace_back(argv[i]);
        // A failed start-up step has shown its error: no window without its year and timers.
        if (shell::IniciarMenu(window, arranque)) {
            window.Mostrar();
            rc = app.exec();
        }
        shell::fMenu = nullptr;
    }
    shell::endProgram();
    return rc;
}
