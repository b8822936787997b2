#pragma once
// The drawer key of the sale screens (F12 and its button).
#include <QString>

namespace shell {
struct TMenuState;
}

namespace sales {

// Opens the drawer from a sale screen: without a ticket port on an ordinary terminal
// (`VarianteTerminal` 0) the screen's message and nothing more; "USB" prints the one-dot
// page on the ticket printer; a parallel or serial port that is not ready shows the
// communication error; every other port gets the kick of the run's drawer code.
void CajonVenta(const shell::TMenuState& menu, bool contado);

// The message for a missing ticket port (the cash screen's carries accents).
QString TextoSinPuertoTicket(bool contado);

}  // namespace sales
