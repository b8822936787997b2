#include <QApplication>

#include "cash/registro.h"
#include "documents/registro.h"
#include "masters/registro.h"
#include "purchasing/registro.h"
#include "reports/registro.h"
#include "sales/ventas.h"
#include "shell/copias.h"
#include "shell/dispositivos.h"
#include "shell/fmenu.h"
#include "shell/formasshell.h"
#include "shell/mantenimiento.h"
#include "shell/notas.h"
#include "shell/startup.h"
#include "statistics/registro.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    shell::startProgram(app);
    shell::RegisterForms();
    sales::RegisterForms();
    masters::RegisterForms();
    documents::RegisterForms();
    shell::RegisterDispositivos();
    cash::RegisterForms();
    purchasing::RegisterForms();
    reports::RegisterForms();
    statistics::RegisterForms();
    shell::RegisterCopias();
    shell::RegisterNotas();
    shell::RegisterMantenimiento();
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
