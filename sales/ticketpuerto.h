#pragma once
// Where a raw ticket goes and how its bytes get there: the ticket port chosen from the
// terminal's setting (none, the Windows-printer road, or a port of the port table), then
// each pass written with the port opened and closed around it. A port that is missing,
// outside the port table, not ready, or fails to open or write is told to the cashier
// here and never raises past the screen.
#include <QString>
#include <string>

#include "sales/ticketraw.h"

namespace platform::qt {
class TablaPuertos;
}

namespace sales {

enum class TRutaTicket {
    Ninguna,  // nothing is printed (the cashier was told when there was something to tell)
    Usb,      // the ticket goes to the Windows ticket printer
    Puerto,   // the bytes go to `dispositivo`
};

struct TPuertoTicket {
    TRutaTicket ruta = TRutaTicket::Ninguna;
    std::string dispositivo;
};

// The ticket port of `ptoTicket` on the credit or cash screen. Empty or "Nada": the
// missing-port message when `avisar`, else silence. A name outside the port table is
// refused with the same message. A parallel or serial port that is not ready shows the
// printer dialog when `comprobarListo`.
TPuertoTicket ElegirPuertoTicket(const std::string& ptoTicket, bool credito, const platform::qt::TablaPuertos& puertos,
                                 bool avisar = true, bool comprobarListo = true);

// Opens the device, writes the pass in the printer's code page (BytesPuerto: every sale
// ticket, gift ticket, copy and return voucher reaches the port through here) and closes
// it, also after an error. A device that will not open, a failed write or a pass that
// stopped on a bad value shows the printer error message; false then.
bool EnviarPasada(const std::string& dispositivo, const TPasadaTicket& pasada);

namespace textos_ticket {
QString PuertoNoDefinido(bool credito);
QString ErrorImpresora();
}  // namespace textos_ticket

}  // namespace sales
