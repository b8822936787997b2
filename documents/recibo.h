#pragma once
// The receipt of a payment on pending sales. On a port printer (LPT, COM) it is a raw byte
// stream with the printer's own codes for bold, red and the cut; on a Windows ticket
// printer ("USB") it is the 24-line ticket layout, with a PDF copy kept in COPIA.
#include <QString>
#include <array>
#include <string>

#include "platform/core/money.h"
#include "platform/core/values.h"

namespace documents {

struct DatosRecibo {
    std::string cliente;
    platform::Money pendienteTotal, abonado;
    platform::Money restante() const { return pendienteTotal - abonado; }
};

// The work date written out: "lunes, 7 de marzo de 2022".
std::string FechaLarga(platform::DateTime fecha);

// The bytes of the raw receipt. `negrita`, `rojo`, `corte`: the printer codes P_Negrita,
// P_Projo and P_Corte. Every text line is written in the printer's OEM code page.
std::string ReciboRaw(const DatosRecibo& r, platform::DateTime fecha, const std::string& negrita, const std::string& rojo,
                      const std::string& corte);

// The 24 lines of the ticket layout's receipt (empty where a line is blank).
std::array<std::string, 24> LineasRecibo(const DatosRecibo& r, platform::DateTime fecha, const std::string& empresa,
                                         const std::string& cif);

// The client text made a plain file name for the PDF copy: no folder separators, no "..",
// no leading "."; a text that leaves nothing gives "recibo".
std::string NombreCopia(const std::string& cliente);

}  // namespace documents
