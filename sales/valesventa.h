#pragma once
// The return voucher as a part of the sale screen: the voucher body after the ticket's head
// on the ticket port, the voucher on the Windows ticket printer, and the "Dev." key that
// prints the sale's ticket with the voucher option inverted for that one print. It reads the
// shown sale's header and the control record; it writes no table.
#include <functional>

#include "sales/ticketraw.h"

namespace engine {
class TDvDbf;
}
namespace shell {
struct TMenuState;
}

namespace sales::forms {

class ValesVenta {
public:
    // `cabecera` is the screen's sales header table (the shown sale on its record), `control`
    // the control record's table; `controlDelAno` puts the control table on the work year's
    // record and says whether it is there.
    ValesVenta(shell::TMenuState& menu, bool credito, engine::TDvDbf& cabecera, engine::TDvDbf& control,
               std::function<bool()> controlDelAno);

    // The head pass with the voucher body after it when the sale is printed as a voucher;
    // a failed head pass goes out as it is.
    TPasadaTicket ConVale(TPasadaTicket cabecera, const TAjustesTicket& a, const TVentaTicket& v) const;
    // The shown sale is printed as a return voucher (option 17 and a negative total).
    bool Debido() const;
    // The shown sale's voucher on the Windows ticket printer; the header is left on the
    // record it was on, however the print ends.
    void EnVentana();
    // "Dev.": `imprimirTicket` runs with the voucher option inverted, put back after it.
    void Invertido(const std::function<void()>& imprimirTicket);

private:
    void ImprimirInforme();

    shell::TMenuState& menu_;
    bool credito_;
    engine::TDvDbf& cab_;
    engine::TDvDbf& control_;
    std::function<bool()> controlDelAno_;
};

}  // namespace sales::forms
