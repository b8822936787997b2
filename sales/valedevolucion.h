#pragma once
// The return voucher: what a sale with a negative total prints in place of its lines when
// the terminal gives vouchers for returns. On the ticket port it is raw text after the
// ticket's head and number block; on the Windows ticket printer it fills the 24 lines of
// the general ticket layout. The amount owed to the customer is shown positive, in figures
// and in words. Nothing is written to any table and the voucher has no number of its own.
#include <array>
#include <string>

#include "datamodel/opciones.h"
#include "sales/ticketraw.h"

namespace sales {

// The shop's six voucher texts (vale1..vale6), in the Windows code page.
using TTextosVale = std::array<std::string, 6>;

// The voucher body for the ticket port: title, rule, the voucher texts that are not blank,
// the amount in words, the amount line in the currency of option 26, the empty lines of
// switch 19 and the cut. `total` is the sale's total (below 0). A switch 19 that is not a
// digit stops the bytes after the amount line and marks the pass failed.
TPasadaTicket ValeDevolucion(const TAjustesTicket& a, const TTextosVale& vales, double total);

// The amount owed, minus `total`, in Spanish words ("doce euro con cincuenta centimos").
std::string ImporteEnLetras(double total);

// The currency word after the voucher's amount is option 26's (datamodel::PalabraMoneda);
// any other value prints no amount line.
using datamodel::PalabraMoneda;

// The 24 lines of the voucher on the Windows ticket printer (linea_01 .. linea_24), in the
// Windows code page. `serie` is the series of the screen, `fecha` the sale's date as
// dd/mm/yyyy. The amount there always reads in euros.
struct TValeVentana {
    bool credito = false;
    std::string serie;
    std::int64_t numero = 0;
    std::string fecha;
    double total = 0;
};
std::array<std::string, 24> LineasValeVentana(const TValeVentana& v, const TEmpresaTicket& e, const TTextosVale& vales);

}  // namespace sales
