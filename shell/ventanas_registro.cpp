// The windows the shell's forms and the shared dialogs open from inside themselves, in the
// registry beside the main window's forms (see formregistry.h).
#include <QWidget>
#include <memory>

#include "datamodel/fo_impre.h"
#include "datamodel/u_error.h"
#include "platform/qt/calculadora.h"
#include "shell/copias_clave.h"
#include "shell/fborrado.h"
#include "shell/fborradoa.h"
#include "shell/fborradob.h"
#include "shell/fclave.h"
#include "shell/fdesastre.h"
#include "shell/fident.h"
#include "shell/fmenu.h"
#include "shell/fmenuinfo.h"
#include "shell/formasshell.h"
#include "shell/formregistry.h"
#include "shell/fprinters.h"
#include "shell/frevision.h"
#include "shell/tflash.h"

namespace shell {

namespace {

// Gives a factory for a window whose constructor needs only a parent. The window is built when the
// factory is called, not when it is registered. With a parent it has two owners: the returned
// pointer must let go of it before the parent is destroyed, since a Qt parent deletes its
// children.
template <class W> VentanaFactory sola()
{
    return [](QWidget* padre) -> std::unique_ptr<QWidget> { return std::make_unique<W>(padre); };
}

// A form over the main window's settings; none while there is no main window.
template <class W> VentanaFactory sobreMenu()
{
    return [](QWidget* padre) -> std::unique_ptr<QWidget> {
        // The pointer is read at each call, so registration may come before the main window
        // exists.
        if (!fMenu) return nullptr;
        return std::make_unique<W>(*fMenu, padre);
    };
}

// One dialog class serves two registered names; the flag is set before the caller receives the
// window, and so before it can be shown.
std::unique_ptr<QWidget> errorComunicacion(QWidget* padre, bool impresora)
{
    auto f = std::make_unique<datamodel::forms::TFError>(padre);
    f->ErrorImpresora = impresora;
    return f;
}

}  // namespace

// Pairs each name with a factory and builds no window. A form that reads the main window's state
// has to go through sobreMenu or test fMenu itself.
void RegisterVentanas()
{
    RegisterVentana("Impresión", sola<datamodel::forms::TO_IMPRE>());
    RegisterVentana("Error de Comunicación (cajón)", [](QWidget* p) { return errorComunicacion(p, false); });
    RegisterVentana("Error de Comunicación (impresora)", [](QWidget* p) { return errorComunicacion(p, true); });
    // Written out because this form takes the printer list and two numbers, not the menu that
    // sobreMenu would pass.
    RegisterVentana("Selección de Impresora", [](QWidget* padre) -> std::unique_ptr<QWidget> {
        if (!fMenu) return nullptr;
        return std::make_unique<forms::TF_Printers>(fMenu->Impresoras, 0, -1, padre);
    });
    RegisterVentana("Calculadora", sola<platform::qt::TCalculadora>());
    RegisterVentana("Clave de acceso", sobreMenu<forms::TF_Clave>());
    RegisterVentana("Presentación", sola<TFlash>());
    RegisterVentana("Información", sola<forms::TFMENUINFO>());
    RegisterVentana("Clave de las copias", sola<forms::TF_ClaveCopia>());
    RegisterVentana("Identificación", sobreMenu<forms::TFident>());
    RegisterVentana("Revisión de ventas", sobreMenu<forms::TFrevision>());
    RegisterVentana("Recuperación de datos", sobreMenu<forms::TF_desastre>());
    RegisterVentana("Borrado", sobreMenu<forms::TF_Borrado>());
    RegisterVentana("Borrado de artículos", sobreMenu<forms::TF_Borradoa>());
    RegisterVentana("Borrado de ventas", sobreMenu<forms::TF_Borradob>());
}

}  // namespace shell
