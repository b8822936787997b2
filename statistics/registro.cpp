#include "statistics/registro.h"

#include <memory>

#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "statistics/festart.h"
#include "statistics/fgesta.h"

namespace statistics {

namespace {
constexpr int kEstadisticas = 6;
}  // namespace

void RegisterForms()
{
    // Created, shown modally and freed; the main window sets the statistics context around it.
    shell::RegisterForm(kEstadisticas, 1, [] {
        auto form = std::make_unique<forms::TF_G_Esta>(shell::fMenu);
        form->setWindowTitle(QStringLiteral("Estadísticas entre Fechas"));
        form->exec();
    });
    shell::RegisterForm(kEstadisticas, 2, [] {
        auto form = std::make_unique<forms::TF_Estart>(shell::fMenu);
        form->exec();
    });
}

}  // namespace statistics
