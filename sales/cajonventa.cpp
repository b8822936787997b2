/*
 * Picks the way the drawer is opened from the ticket port held in the menu state. Each case that
 * needs special treatment ends the call, so their order counts: missing port first, then "USB",
 * then a parallel or serial port that does not answer as ready. What is left goes to
 * shell::AbrirCajon.
 */
#include "sales/cajonventa.h"

#include "datamodel/_func3.h"
#include "datamodel/u_error.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/puertos.h"
#include "shell/cajon.h"
#include "shell/menustate.h"
#include "shell/preferencias.h"

namespace sales {

QString TextoSinPuertoTicket(bool contado)
{
    if (contado)
        return QStringLiteral(
            "Puerto Impresora no definido : \rVaya  a la opción del menú utilidades/parámetros \ry seleccione el "
            "puerto por el que opera la Impresora de Tickets.");
    return QStringLiteral(
        "Puerto Impresora no definido : \rVaya  a la opción del menu utilidades/parametros \ry seleccione el puerto "
        "por el que opera la Impresora de Tickets.");
}

void CajonVenta(const shell::TMenuState& menu, bool contado)
{
    const std::string puerto = ::AllTrim(menu.PtoTicket);
    // Any other VarianteTerminal goes on even with an empty port: `tipo` is then empty too, so the
    // readiness test is skipped and AbrirCajon decides.
    if (menu.VarianteTerminal == 0 && (puerto.empty() || puerto == "Nada")) {
        platform::qt::MD()->MessageDlg(TextoSinPuertoTicket(contado), platform::qt::mtInformation, platform::qt::mbOK);
        return;
    }
    if (menu.PtoTicket == "USB") {
        shell::ImprimirApertura(menu.IdxImpresoraTicket);
        return;
    }
    const std::string codigo = shell::Preferencias ? shell::Preferencias->CodigoCajon : std::string();
    const platform::qt::TablaPuertos puertos(menu.DispositivosPuerto);
    const std::string tipo = menu.PtoTicket.substr(0, 3);
    if ((tipo == "LPT" || tipo == "COM") && !IsPrinter(puerto)) {
        datamodel::forms::TFError aviso;
        aviso.ErrorImpresora = false;
        aviso.exec();
        return;
    }
    shell::AbrirCajon(menu.PtoTicket, codigo, puertos, menu.IdxImpresoraTicket);
}

}  // namespace sales
