#include "cash/registro.h"

#include <memory>

#include "cash/resultado.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"

namespace cash {

namespace {
constexpr int kControlCaja = 7;
}  // namespace

void RegisterForms()
{
    // Created, shown modally and freed; the form opens and closes its own tables.
    shell::RegisterForm(kControlCaja, 1, [] {
        auto form = std::make_unique<forms::TF_resultado>(shell::fMenu);
        form->exec();
    });
}

}  // namespace cash
