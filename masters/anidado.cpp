/*
 * Runs a step with Menu().ContextoLlamada at the nested value and lets a guard's destructor put
 * back what it found, so nested openings unwind one level at a time.
 */
#include "masters/anidado.h"

#include <memory>

#include "masters/masterform.h"
#include "masters/menu.h"

namespace masters::forms {

namespace {
class ContextoGuardado {
public:
    ContextoGuardado() : saved_(Menu().ContextoLlamada) { Menu().ContextoLlamada = kContextoAnidado; }
    ~ContextoGuardado() { Menu().ContextoLlamada = saved_; }
    ContextoGuardado(const ContextoGuardado&) = delete;
    ContextoGuardado& operator=(const ContextoGuardado&) = delete;

private:
    int saved_;
};
}  // namespace

void ComoAnidado(const std::function<void()>& step)
{
    ContextoGuardado guard;
    step();
}

QString AbrirAnidado(const std::function<TMasterForm*()>& make, const std::function<void(const QString&)>& fill)
{
    std::unique_ptr<TMasterForm> form(make());
    QString code;
    ComoAnidado([&] {
        form->exec();
        code = form->Codigo();
        // Still inside the step: fill runs in the nested context and before the form is freed.
        if (fill) fill(code);
    });
    return code;
}

}  // namespace masters::forms
