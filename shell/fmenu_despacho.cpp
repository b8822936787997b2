// The main window's dispatch: a sub-button runs its section's function after the access
// and network checks of its row, with the main window's own steps around some forms.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "shell/ajustesini.h"
#include "shell/carpetasinicio.h"
#include "shell/espera.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "shell/menuacceso.h"
#include "shell/menutabla.h"
#include "shell/preferencias.h"
#include "shell/programas.h"

namespace shell {

namespace {

constexpr int kEsperaRechazoMs = 1000;

// Undoes a step of the main window when the form closes, also when it ends through an error.
struct AlSalir {
    std::function<void()> f;
    ~AlSalir()
    {
        if (f) f();
    }
};

}  // namespace

void TfMenu::SBTN_Click(int boton)
{
    const FuncionMenu* f = FuncionDe(Seccion, boton);
    if (!f || subBoton(boton)->isHidden()) return;  // nothing listed there for this section
    ejecutar(*f);
}

void TfMenu::BTN_11Click()
{
    BTN_ENTRA(kSeccionCajon);
    ejecutar(*FuncionDe(kSeccionCajon, 0));
}

void TfMenu::BTN_12Click()
{
    BTN_ENTRA(kSeccionFecha);
    ejecutar(*FuncionDe(kSeccionFecha, 0));
    EscribirFecha(FechaTrabajo);
}

void TfMenu::ejecutar(const FuncionMenu& f)
{
    using platform::qt::MD;
    switch (Decidir(f, *this)) {
    case Decision::RechazoAcceso: rechazar(); return;
    case Decision::RechazoRed:
        MD()->MessageCaption(QString::fromStdString(TextoRechazoRed()), QString::fromStdString(TituloRed(f)),
                             platform::qt::mtInformation, platform::qt::mbOK);
        return;
    case Decision::AvisarYAbrir:
        MD()->MessageCaption(QString::fromStdString(TextoAvisoRed()), QString::fromStdString(TituloRed(f)),
                             platform::qt::mtInformation, platform::qt::mbOK);
        break;
    case Decision::Abrir: break;
    }
    // An error of the form reaches the error box after the form is gone and the window's
    // own steps are undone.
    platform::guarded([&] { abrir(f); });
    if (f.boton != 0) FormActivate();  // the drawer and date buttons keep the tower shown
}

void TfMenu::abrir(const FuncionMenu& f)
{
    if (f.programa && !DirAplicacion.empty()) {
        const std::string argumento = f.argumento ? f.argumento : ClaveTraspasos;
        if (LanzarPrograma(EnAplicacion(*this, f.programa), argumento)) return;
    }
    AlSalir despues;
    switch (f.alrededor) {
    case Alrededor::Nada: break;
    case Alrededor::PausaVisor:
        if (VisorConfigurado(*this)) {
            timer1_->stop();
            despues.f = [this] { timer1_->start(); };
        }
        break;
    case Alrededor::Estadisticas:
        ContextoLlamada = 1;
        despues.f = [this] { ContextoLlamada = 0; };
        break;
    case Alrededor::Recarga:
        despues.f = [this] {
            if (Preferencias) RecargarAjustes(*this, *Preferencias, CarpetaPrograma);
            EscribirOperador();
        };
        break;
    }
    std::string nombre = f.caption;
    nombre.erase(0, nombre.find_first_not_of(' '));
    nombre.erase(nombre.find_last_not_of(' ') + 1);
    OpenForm(f.seccion, f.boton, nombre);
}

void TfMenu::rechazar()
{
    panelNo_->show();
    EsperaVisible(panelNo_, kEsperaRechazoMs);
    panelNo_->hide();
}

void TfMenu::btn_etiClick()
{
    if (!CarpetaPrograma.empty() && LanzarPrograma(CarpetaPrograma + "rotulex.exe", "ZD1")) return;
    platform::guarded([] { OpenForm(extra::kSeccion, extra::kAvisoEtiquetas, "Etiquetas"); });
}

void TfMenu::CP_SIClick()
{
    platform::guarded([] { OpenForm(extra::kSeccion, extra::kNotaCopias, "Información"); });
}

void TfMenu::BTN_NOVEDADESClick()
{
    platform::guarded([] { OpenForm(extra::kSeccion, extra::kNovedades, "Novedades"); });
}

// At most one import form, modeless beside the main window.
void TfMenu::ImportacionXLS()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("fxls")) {
            w->show();
            w->raise();
            w->activateWindow();
            return;
        }
    platform::guarded([] { OpenForm(extra::kSeccion, extra::kImportacionXls, "Importación Excel"); });
}

}  // namespace shell
