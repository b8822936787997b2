/*
 * One test of the focus reason serves both answers, because Qt gives the same window or popup
 * reason when focus is taken and when it comes back.
 */
#include "sales/focoventa.h"

namespace sales {

namespace {

bool vuelveVentana(Qt::FocusReason razon) { return razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason; }

}  // namespace

bool EntraEnCaja(Qt::FocusReason razon, bool enManejador, bool yaEntrada)
{
    return !vuelveVentana(razon) || !(enManejador || yaEntrada);
}

bool SaleDeCaja(Qt::FocusReason razon, bool entrada) { return !vuelveVentana(razon) && entrada; }

}  // namespace sales
