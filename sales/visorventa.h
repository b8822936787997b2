#pragma once
// The customer pole display of the sale screens. Each screen of text opens the display
// port the settings name (whatever its number), writes and closes it; every failure is
// swallowed and the next write tries again. The texts are those of the two screens; they
// go in the Windows code page.
#include <string>

#include "platform/qt/lineaserie.h"

namespace shell {
struct TMenuState;
}

namespace sales {

class TVisorVenta {
public:
    explicit TVisorVenta(const shell::TMenuState& menu);

    // A display is set: `PtoVisor`, trimmed, is neither empty nor "Nada".
    bool Activo() const;
    // Sends one screen of text (or the clearing); nothing without a display.
    void Escribir(const std::string& trama);

private:
    const shell::TMenuState& menu_;
    platform::qt::TLineaSerie linea_;
};

// The texts of each moment of a sale, as one screen of the display's bytes. `numero` is the
// sale's number as the screen shows it, `total` the total as its label shows it.
namespace visor {
// A total as the screen's total label writes it: "." for thousands, "," for decimals.
std::string TextoTotal(double total);
// The greeting when a screen opens: "FACTURA" and the work date (dd/mm/yyyy).
std::string Saludo(const std::string& fecha);
// The running total while lines are entered.
std::string Importe(bool contado, const std::string& numero, const std::string& total);
// The payment: `entregado` the tendered amounts as Str(.., 7, 2), `cambio` the change text.
std::string Cobro(bool contado, const std::string& numero, const std::string& total, const std::string& entregado,
                  const std::string& cambio);
// A new sale (tipo 1) or the change of a sale (tipo 3).
std::string Operacion(bool contado, int tipo, const std::string& numero, const std::string& total);
// The display cleared when a screen closes.
std::string Borrado();
}  // namespace visor

}  // namespace sales
