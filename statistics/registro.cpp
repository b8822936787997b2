/*
 * Ties section and button numbers of the main window to the statistics forms. Each handler builds
 * its form anew and frees it after the modal loop, so nothing typed in a form object survives to
 * its next opening.
 */
#include "statistics/registro.h"

#include <memory>

#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "statistics/fe_partes.h"
#include "statistics/fe_proveedores1.h"
#include "statistics/festart.h"
#include "statistics/fgesta.h"
#include "statistics/frconspro.h"

namespace statistics {

namespace {
constexpr int kEstadisticas = 6;
constexpr int kProveedores = 2;
constexpr int kClientes = 3;
constexpr int kMovimientos = 4;

// The handler captures nothing and reads shell::fMenu when it runs, not at registration. F must be
// constructible from it.
template <class F> void registrar(int seccion, int boton)
{
    shell::RegisterForm(seccion, boton, [] {
        auto form = std::make_unique<F>(shell::fMenu);
        form->exec();
    });
}
}  // namespace

void RegisterForms()
{
    // Created, shown modally and freed; the main window sets the statistics context around it.
    shell::RegisterForm(kEstadisticas, 1, [] {
        // Written out instead of using registrar because the window title is set between
        // construction and exec.
        auto form = std::make_unique<forms::TF_G_Esta>(shell::fMenu);
        form->setWindowTitle(QStringLiteral("Estadísticas entre Fechas"));
        form->exec();
    });
    shell::RegisterForm(kEstadisticas, 2, [] {
        auto form = std::make_unique<forms::TF_Estart>(shell::fMenu);
        form->exec();
    });
    registrar<forms::TFE_Clientes>(kClientes, 4);
    registrar<forms::TFE_Proveedores>(kProveedores, 4);
    registrar<forms::TFE_Proveedores1>(kProveedores, 5);
    registrar<forms::Tfr_conspro>(kMovimientos, 8);
}

}  // namespace statistics
