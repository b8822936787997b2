/*
 * Builds a fixed-size splash window and does the start-up work that goes with it. The constructor
 * only lays out the picture; FormActivate is an ordinary method, not a Qt event, so the caller
 * must run it. Its steps build on each other: the copy's name and the folder check come before the
 * folders are prepared, and that result decides what the menu shows.
 */
#include "shell/tflash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/core/values.h"
#include "shell/carpetasinicio.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "shell/preferencias.h"
#include "shell/recuperacion.h"

namespace shell {

TFlash::TFlash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Flash"));
    setFixedSize(294, 199);
    auto* panel = new QLabel(QStringLiteral("VENDARO\nTerminal Punto de Ventas"), this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setStyleSheet(QStringLiteral("background: #fff8dc; color: #000080; font-size: 20px; font-weight: bold;"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    // move() takes the top left corner, so half the window is subtracted: on a 1920x1080 screen at
    // the origin, (959,539) less (146,99) gives (813,440).
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

void TFlash::FormActivate(TfMenu& menu, const QDate& hoy)
{
    menu.FechaTrabajo = platform::encodeDate(hoy.year(), hoy.month(), hoy.day());
    menu.AnoTrabajo = hoy.year();
    menu.MesTrabajo = hoy.month();
    // The qualifier is needed because the member of the same name hides the function.
    NombreCopiaDiaria = shell::NombreCopiaDiaria(hoy.year(), hoy.month(), hoy.day());

    // Before anything reads the data: swaps finished, leftovers gone, a cut closing said.
    RevisarCarpetaDatos(menu);
    // Without loaded preferences no automatic copy is asked for.
    const bool copiaAutomatica = Preferencias && Preferencias->General.Si(Opcion::CopiaDiaria);
    const ResultadoCarpetas r = PrepararCarpetas(menu, NombreCopiaDiaria, copiaAutomatica);
    menu.MostrarCopias(r.red, r.copiaDelDia);
    if (r.datosNuevos) OpenForm(kSeccionOrdenar, kBotonOrdenar, "Ordenar/Purgar");
    menu.EscribirFecha(menu.FechaTrabajo);
}

}  // namespace shell
