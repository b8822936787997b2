#pragma once
// TicketResumen: the summary tickets of the cash and statistics forms. The ticket-port
// setting decides where a ticket goes: as raw OEM text to a parallel or serial port (the
// initialise sequence, the optional company head, emphasis, colour and font, the form's
// lines and the paper cut) or, for "USB", as the 76 mm layout printed on the ticket printer.
// Each form is a member with its own options: which port kinds it writes, the company head,
// the emphasis sequences, the cut values it knows, its messages and what follows the close.
// A member may take the free-text ticket of 24 lines for "USB" instead, shown in the print
// preview. Nothing is kept between two tickets.
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace report {
class Report;
}
namespace shell {
struct TMenuState;
}

namespace cash {

// One line of the port text: Windows text (converted to OEM when written); an amount with
// the euro sign ends with a blank and the raw byte 80h after the conversion.
struct LineaTicket {
    QString texto;
    bool euro = false;
};

// Which port kinds a member writes.
enum class PuertosTicket {
    LptYCom,        // both after the readiness test
    SoloLpt,        // a serial port prints nothing
    TodosMenosUsb,  // "USB" goes to the layout, every port is written
    Todos,          // no layout: "USB" prints the lines in one column of the 76 mm layout
};

struct MiembroTicket {
    PuertosTicket puertos = PuertosTicket::LptYCom;
    bool cabecera = false;  // company head of the work year
    bool enfasis = false;   // emphasis and colour around the heading lines, then the font
    char corteMaximo = '6';
    bool corteConLinea = false;
    QString sinPuerto;            // shown when no port is set
    QString tituloSinPuerto;      // its caption; empty: the program's title
    bool sinPuertoAviso = false;  // shown as a warning rather than an error
    QString falloEscritura;       // shown when a write fails; empty: not reported by the form
    bool abrirCajon = false;      // the drawer is opened once the port is closed
    // A device that does not open is reported with `falloEscritura` (else the printer dialog).
    bool aperturaComoFallo = false;
    // Above 0: "USB" previews the free-text ticket of 24 lines, its band this high (mm).
    double altoVarios = 0;
};

// The two tickets of the daily cash form.
MiembroTicket MiembroResumenCaja();
MiembroTicket MiembroRecuentoCaja();
// The F11 tickets of the per-article summaries: every port kind ("LPT" after the readiness
// test), the company head, no emphasis, cuts "0".."6".
MiembroTicket MiembroResumenArticulos();
// The F12 tickets of the totals between two dates: cash totals (every port but "USB", the
// 76 mm layout printed for it; emphasis; cuts "0".."6"), taxes (the company head; the
// free-text ticket previewed) and sellers (emphasis; each cut followed by CR LF; a device
// that does not open reported as a failed write; the free-text ticket previewed).
MiembroTicket MiembroCajaFechas();
MiembroTicket MiembroImpuestosFechas();
MiembroTicket MiembroVendedoresFechas();

// One band of the 76 mm layout: its three columns.
using FilaTicket = std::array<QString, 3>;

// One line of the free-text ticket; `centrada` centres it, else it keeps the layout's own.
struct LineaVarios {
    QString texto;
    bool centrada = false;
};

struct TicketDatos {
    std::vector<LineaTicket> cabeceras;  // heading lines (between colour on and off)
    std::vector<LineaTicket> lineas;     // the other lines, trailing blank lines included
    QString titulo, titulo1;             // the layout's two titles
    std::vector<FilaTicket> filas;       // the layout's rows; the last one is never printed
    std::array<LineaVarios, 24> varios;  // linea_01 .. linea_24 of the free-text ticket
};

// The selectors of [ASCII] that the tickets read.
struct SelectoresTicket {
    std::string negrita, projo, qrojo, fuente, corte;
};
SelectoresTicket Selectores(const shell::TMenuState& estado);

// The company head as it is written.
struct DatosEmpresa {
    std::string empresa, domicilio, poblacion, provincia, cif;  // Windows code page
    int codPostal = 0;
};

// Byte sequences, as written on the port.
std::string SecuenciaInicio();
std::string SecuenciaEnfasis(const std::string& negrita);
std::string SecuenciaColor(const std::string& projo);
std::string SecuenciaSinColor(const std::string& qrojo);
std::string SecuenciaFuente(const std::string& fuente);
std::string SecuenciaCorte(const std::string& corte, char maximo, bool conLinea);
std::string BytesLinea(const LineaTicket& linea);
std::string BytesCabecera(const DatosEmpresa& empresa);
// Everything a member writes between the open and the close of the port.
std::string BytesTicket(const MiembroTicket& miembro, const TicketDatos& datos, const SelectoresTicket& s,
                        const DatosEmpresa* empresa);

// The company head of the work year from the control table, opened here when it is closed
// and left as it was found; false when the year has no record.
bool LeerEmpresa(int ano, DatosEmpresa& empresa);

// Amount texts of the tickets: "." thousands, "," decimals, right-aligned.
QString Importe(double valor, int ancho = 8, int decimales = 2);

enum class ResultadoTicket { SinPuerto, NoPreparada, NoEscrito, Impreso, FalloEscritura, Diseno, FalloDiseno };

// Runs the member's ticket on the terminal's settings.
ResultadoTicket TicketResumen(const MiembroTicket& miembro, const TicketDatos& datos, const shell::TMenuState& estado);

// How the 76 mm layout reaches its printer (the print system by default); a test sends it
// to a PDF file instead. An empty function puts the default back.
using ImpresionTicket = std::function<bool(report::Report& diseno, QString* error)>;
void SetImpresionTicket(ImpresionTicket imprimir);

namespace textos_ticket {
QString SinPuertoA();
QString ErrorImpresoraD();
QString ErrorImpresoraE();
QString TituloErrorImpresora();
QString SinPuertoB();
QString SinPuertoC();
QString ErrorImpresoraF();
}  // namespace textos_ticket

}  // namespace cash
