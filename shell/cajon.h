#pragma once
// The cash drawer. A drawer hangs on the ticket printer: on a port printer it opens on its
// kick sequence (chosen by the drawer code of the preferences and followed by CR LF); on a
// Windows ticket printer ("USB") it opens when the printer is sent a page, so a page with
// one dot is printed.
#include <QString>
#include <functional>
#include <string>

namespace platform::qt {
class TablaPuertos;
}
namespace report {
class Report;
}

namespace shell {

struct TMenuState;

// The kick sequence of a drawer code "0".."13", compared exactly; empty for any other code.
std::string SecuenciaCajon(const std::string& codigo);

// Sends the kick through the ticket printer's port `puerto`: nothing for "Nada"; the one-dot
// page for "USB" (blanks around it allowed), on the printer of `idxImpresora`; a port name
// outside the port table is refused with the missing-port message and nothing is written; a
// port that fails to open or write shows the printer error. A code outside "0".."13" opens
// and closes the port and sends nothing. The caller is not told.
void AbrirCajon(const std::string& puerto, const std::string& codigo, const platform::qt::TablaPuertos& puertos,
                const std::string& idxImpresora);
// The same with the run's drawer code and the main window's ports and ticket printer.
void AbrirCajon(const std::string& puerto);

// Prints the one-dot page on the ticket printer `idxImpresora` ("-1": the default printer);
// a failed print is reported.
void ImprimirApertura(const std::string& idxImpresora);

// The main window's drawer button once its access check has passed and its picture is
// shown: a missing ticket port is reported, "USB" prints the page, a parallel or serial
// port that is not ready shows the printer error, every other port gets the kick.
void BotonCajonMenu(const TMenuState& estado);

// How the one-dot page reaches its printer (the print system by default); a test sends it
// to a PDF file instead. An empty function puts the default back.
using ImpresionCajon = std::function<bool(report::Report& pagina, QString* error)>;
void SetImpresionCajon(ImpresionCajon imprimir);

// Texts shown to the user.
namespace textos_cajon {
QString PuertoNoDefinido();
QString ErrorImpresora();
// A document editor's drawer key with no ticket port set.
QString SinPuertoTicket();
}  // namespace textos_cajon

}  // namespace shell
