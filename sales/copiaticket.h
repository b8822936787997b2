#pragma once
// What the ticket copy on the Windows ticket printer writes into its layout's free labels:
// the date and client lines, the tendered amount and the change of the sale being entered
// (never those of an older sale), the discount included, the attendant, the footer texts,
// the next-purchase coupon over the last two footers when due, and the two header texts.
// Texts in the Windows code page.
#include <array>
#include <string>

#include "sales/ticketraw.h"

namespace sales {

struct TDatosCopiaVentana {
    std::string fecha;    // the sale's date, dd/mm/yyyy
    std::string hora;     // HORA as stored
    std::string cliente;  // credit: the client name box's text
    // The sale is the screen's sale in progress; only then its payment is shown.
    bool enCurso = false;
    double entrega = 0, entrega1 = 0;
    std::string cambio;  // the change label's text ("%8.2n"), blank when none
    double impDto = 0;
    double total = 0;
    int operador = 0;
};

struct TTextosCopiaVentana {
    std::string fecha;                                    // LB_FEC
    std::string cliente;                                  // lb_cliente
    std::string entrega, devolucion, descuento, atendio;  // qr_final1, qr_final2, qr_final2a, qr_final3
    std::array<std::string, 5> finales;                   // qr_final4 .. qr_final8
    std::string cupon;                                    // qr_final6a
    std::string cabecera1, cabecera2;                     // qr_cabecera1, qr_cabecera2
};

// `a` gives the screen (credit or cash), the header and footer texts and the coupon's
// settings; `e` the operators' names.
TTextosCopiaVentana TextosCopiaVentana(const TAjustesTicket& a, const TEmpresaTicket& e, const TDatosCopiaVentana& d);

}  // namespace sales
