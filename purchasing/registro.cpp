#include "purchasing/registro.h"

#include <memory>

#include "purchasing/fpcaja.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"

namespace purchasing {

namespace {
constexpr int kControlCaja = 7;
}  // namespace

void RegisterForms()
{
    // Each is created, shown modally and freed; it opens and closes its own tables.
    shell::RegisterForm(kControlCaja, 2, [] {
        auto form = std::make_unique<forms::TF_Pcaja>(shell::fMenu);
        form->exec();
    });
}

}  // namespace purchasing
