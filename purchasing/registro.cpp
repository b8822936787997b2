#include "purchasing/registro.h"

#include <memory>

#include "purchasing/f_ayala.h"
#include "purchasing/f_invent.h"
#include "purchasing/fcompras.h"
#include "purchasing/fimp_caja.h"
#include "purchasing/fpcaja.h"
#include "purchasing/ftraspaso.h"
#include "purchasing/lectores_registro.h"
#include "purchasing/pedido.h"
#include "purchasing/trasvase_registro.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"

namespace purchasing {

namespace {
constexpr int kArticulos = 1;
constexpr int kControlCaja = 7;
constexpr int kMovimientos = 4;
constexpr int kUtilidades = 8;
}  // namespace

void RegisterForms()
{
    // The expenses listing's options, asked from inside the expenses form.
    shell::RegisterVentana("Listado de gastos", [](QWidget* padre) -> std::unique_ptr<QWidget> {
        return std::make_unique<forms::TF_IMP_caja>(padre);
    });
    // Each is created, shown modally and freed; it opens and closes its own tables.
    shell::RegisterForm(kArticulos, 8, [] {
        auto form = std::make_unique<forms::Tf_inventario>(shell::fMenu);
        form->exec();
    });
    shell::RegisterForm(kMovimientos, 3, [] {
        auto form = std::make_unique<forms::TF_Compras>(shell::fMenu);
        form->exec();
    });
    shell::RegisterForm(kControlCaja, 2, [] {
        auto form = std::make_unique<forms::TF_Pcaja>(shell::fMenu);
        form->exec();
    });
    shell::RegisterForm(kMovimientos, 5, [] {
        auto form = std::make_unique<forms::Tf_pedido>(shell::fMenu);
        form->exec();
    });
    forms::RegistrarLectores();
    shell::RegisterForm(kUtilidades, 3, [] {
        auto form = std::make_unique<forms::Tf_ayala>(shell::fMenu);
        form->exec();
    });
    RegistrarContabilizacion();
    // Shown when the sibling transfer program is not installed.
    shell::RegisterForm(kUtilidades, 4, [] {
        auto form = std::make_unique<forms::TF_Traspaso>(shell::fMenu);
        form->exec();
    });
}

}  // namespace purchasing
