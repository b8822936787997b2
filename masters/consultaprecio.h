#pragma once
// The bytes and texts of the price check: the price as the window shows it, the pole
// display's screen for a price, the article's line for the ticket printer and whether an
// offer runs on a day.
#include <string>

#include "platform/core/values.h"

namespace masters {

// A price as the window writes it: thousands and decimal separators of the program, two
// decimals, right-aligned in at least 8 characters ("   12,50").
std::string TextoPrecio(double precio);
// The display's screen: "PVP :" on the upper line and the price on the lower one.
std::string TramaPrecio(double precio);
// The ticket's line of an article: the description (Windows code page) cut or filled to 24
// characters in the printer's code page, the price right-aligned in 9 characters with a
// decimal point, CR LF. No start or cut sequence.
std::string LineaTicketArticulo(const std::string& descripcion, double precio);
// The five empty lines of the line-feed key.
std::string SaltoLineasTicket();
// An offer runs on `dia` when `dia` lies between its dates, both ends included (an offer
// without dates never runs: the caller checks that they are set).
bool OfertaVigente(platform::DateTime inicio, platform::DateTime fin, platform::DateTime dia);

}  // namespace masters
