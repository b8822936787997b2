/*
 * Formats prices and descriptions for the window, the pole display and the ticket printer, and
 * tests an offer's dates. It only builds values; opening ports and sending is left to the caller.
 */
#include "masters/consultaprecio.h"

#include "datamodel/_func3.h"
#include "shell/ansioem.h"
#include "shell/visorprotocolo.h"

namespace masters {

namespace {
constexpr int kAnchoPrecio = 8;
constexpr int kAnchoDescripcion = 24;
constexpr int kAnchoPrecioTicket = 9;
constexpr int kLineasSalto = 5;
}  // namespace

std::string TextoPrecio(double precio)
{
    std::string t = platform::formatFloat("#,##0.00", precio);
    // Only fills: a price longer than eight characters is kept whole.
    if (t.size() < kAnchoPrecio) t.insert(0, kAnchoPrecio - t.size(), ' ');
    return t;
}

std::string TramaPrecio(double precio) { return shell::TramaVisor({{'A', "PVP :"}, {'B', TextoPrecio(precio)}}); }

std::string LineaTicketArticulo(const std::string& descripcion, double precio)
{
    // Cut or filled before the code page changes, so the width is counted on the Windows text.
    const std::string texto = ::PadR(descripcion, kAnchoDescripcion);
    return shell::AnsiAOem(texto) + ::Str(precio, kAnchoPrecioTicket, 2) + "\r\n";
}

std::string SaltoLineasTicket()
{
    std::string t;
    for (int i = 0; i < kLineasSalto; ++i) t += "\r\n";
    return t;
}

bool OfertaVigente(platform::DateTime inicio, platform::DateTime fin, platform::DateTime dia)
{
    // Compared as whole day numbers, so the time of day does not count and an offer still runs
    // throughout its last day.
    const long d = platform::julianFromDateTime(dia);
    return platform::julianFromDateTime(inicio) <= d && d <= platform::julianFromDateTime(fin);
}

}  // namespace masters
