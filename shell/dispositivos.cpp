#include "shell/dispositivos.h"

#include "platform/qt/lineaserie.h"
#include "shell/cajon.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "shell/menutabla.h"
#include "shell/visorreposo.h"

namespace shell {

namespace {

// The main window's display line (no flow control), made the first time it is needed and
// freed with the window.
platform::qt::TLineaSerie& visorDelMenu(TfMenu& menu)
{
    auto* visor = menu.findChild<platform::qt::TLineaSerie*>(QStringLiteral("visor"), Qt::FindDirectChildrenOnly);
    if (!visor) {
        visor = new platform::qt::TLineaSerie(platform::qt::Flujo::Ninguno, &menu);
        visor->setObjectName(QStringLiteral("visor"));
    }
    return *visor;
}

}  // namespace

void RegisterDispositivos()
{
    RegisterVisorReposo([] {
        if (fMenu) MostrarVisorReposo(*fMenu, visorDelMenu(*fMenu));
    });
    // The window has made its access check and shown the tower before this runs.
    RegisterForm(kSeccionCajon, 0, [] {
        if (fMenu) BotonCajonMenu(*fMenu);
    });
}

}  // namespace shell
