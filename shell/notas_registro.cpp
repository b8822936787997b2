/*
 * Hooks four small dialogs into the form registry, which keeps a callable for each section and
 * button pair. A dialog is built when its callable runs, shown modally, and destroyed as soon as
 * it closes.
 */
#include <QToolButton>
#include <memory>

#include "shell/feti.h"
#include "shell/flventas.h"
#include "shell/fmenu.h"
#include "shell/fmenuinfo.h"
#include "shell/fnovedad.h"
#include "shell/formregistry.h"
#include "shell/notas.h"

namespace shell {

namespace {

constexpr int kMovimientos = 4;
constexpr int kBotonListadoVentas = 7;

// A missing main window or button counts as hidden, so callers need no null check. Qt also reports
// a button as hidden while one of its parents is.
bool visible(const char* nombre)
{
    const auto* b = fMenu ? fMenu->findChild<QToolButton*>(QLatin1String(nombre)) : nullptr;
    return b && b->isVisible();
}

// The note of the status picture shown: the network one, or the daily copy made or not.
void abrirNota()
{
    auto form = std::make_unique<forms::TFMENUINFO>(fMenu);
    if (visible("CP_RED")) {
        form->ModoInfo = 2;
        form->setWindowTitle(QStringLiteral("RED LOCAL"));
    } else {
        // Mode 1 is also the fallback when CP_SI cannot be found at all.
        form->ModoInfo = visible("CP_SI") ? 0 : 1;
        form->setWindowTitle(QStringLiteral("COPIA SEGURIDAD"));
    }
    form->exec();
}

template <class Form> FormOpener opener(bool sinDueno = false)
{
    // fMenu is read when the opener runs, not at registration, so the window may be created after
    // RegisterNotas.
    return [sinDueno] {
        auto form = std::make_unique<Form>(sinDueno ? nullptr : fMenu);
        form->exec();
    };
}

}  // namespace

void RegisterNotas()
{
    RegisterForm(extra::kSeccion, extra::kNotaCopias, abrirNota);
    RegisterForm(extra::kSeccion, extra::kAvisoEtiquetas, opener<forms::TFETI>());
    RegisterForm(extra::kSeccion, extra::kNovedades, opener<forms::TF_NOVEDAD>(true));
    RegisterForm(kMovimientos, kBotonListadoVentas, opener<forms::TF_L_VENTAS>());
}

}  // namespace shell
