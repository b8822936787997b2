#include "shell/formregistry.h"

#include <map>
#include <utility>

namespace shell {

namespace {
std::map<std::pair<int, int>, FormOpener>& registry()
{
    static std::map<std::pair<int, int>, FormOpener> forms;
    return forms;
}
}  // namespace

void RegisterForm(int seccion, int boton, FormOpener opener) { registry()[{seccion, boton}] = std::move(opener); }

const FormOpener* FormFor(int seccion, int boton)
{
    auto it = registry().find({seccion, boton});
    return it == registry().end() ? nullptr : &it->second;
}

void ClearForms() { registry().clear(); }

}  // namespace shell
