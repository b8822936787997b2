#include "cash/registro.h"

#include <memory>

#include "cash/o_caja.h"
#include "cash/resultado.h"
#include "platform/core/values.h"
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
    // The date range asked from inside the summaries form.
    shell::RegisterVentana("Rango de fechas de caja", [](QWidget* padre) -> std::unique_ptr<QWidget> {
        if (!shell::fMenu) return nullptr;
        return std::make_unique<forms::TO_CAJA>(QString::fromStdString(platform::dateToStr(shell::fMenu->FechaTrabajo)),
                                                padre);
    });
}

}  // namespace cash
