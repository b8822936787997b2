#pragma once
// The sale ticket as a ticket printer takes it: 40 columns of text, lines ended by CR LF,
// the printer's bold, red, font and cut sequences chosen by the [ASCII] selector digits.
// Nothing here reads a table or a setting: the caller hands in the settings, the year's
// control record and the sale, and gets each pass with its texts in the Windows code page,
// as settings and tables give them. They reach the port through BytesPuerto, the one
// conversion to the printer's OEM code page, so no text of a ticket (a client's name, an
// operator's, a payment method's) goes out as stored. Receipts and cash summaries build
// their own tickets on the same pieces.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sales {

// The selector digits of [ASCII] this ticket consults, as texts ("0".."7").
struct TCodigosTicket {
    std::string negrita;  // P_Negrita
    std::string projo;    // P_Projo
    std::string qrojo;    // P_qrojo
    std::string fuente;   // P_Fuente
    std::string corte;    // P_Corte
};

// What the terminal and the work year say about the ticket.
struct TAjustesTicket {
    bool credito = false;  // credit ticket (else cash)
    // Gift mode: no client block, every line as quantity, description and reference, and
    // the cash totals pass without its tax block, totals and payment.
    bool regalo = false;
    std::string config;    // the screen's 21 ticket switches
    std::string opciones;  // the option string
    TCodigosTicket codigos;
    std::array<std::string, 4> cabeceras;  // header texts
    std::array<std::string, 5> finales;    // footer texts
    bool mostrarDtos = false;              // a price-before-discount line under discounted lines
    std::string modoPrecios = "C";         // "C": gross prices; anything else: net
    std::string modoPuntos = "N";          // "D": the next-purchase coupon on cash tickets
    std::int64_t puntosPorTramo = 0;       // x 10,000
    std::int64_t eurosPorTramo = 0;        // x 10,000
    std::string diasValidezVale = "0";
    std::string serie;                       // series printed before the number
    std::array<std::int64_t, 4> tiposIva{};  // percent x 10,000
    // A ticket copy asked for later: its own number title, the credit copy's operator line
    // and shorter head and footer, net bases by option 24, never a return voucher.
    bool copia = false;
};

// The work year's control record, texts in the Windows code page.
struct TEmpresaTicket {
    std::string empresa, domicilio, poblacion, provincia, cif;
    std::int64_t codPostal = 0;
    std::int64_t telefono = 0;
    std::array<std::string, 20> empleados;  // EMP1..EMP20
};

struct TLineaTicket {
    std::string descripcion;
    std::string referencia;
    double cantidad = 0, pvp = 0, pvpn = 0, dtoEu = 0, importe = 0, importen = 0;
};

// One tendered amount of the sale being paid: the box as typed, the stored amount and the
// payment method's name ("EFECTIVO" when there is none).
struct TEntregaTicket {
    std::string texto;
    double importe = 0;
    std::string metodo = "EFECTIVO";
};

// The payment of the sale being entered on the screen; only that sale prints it.
struct TPagoTicket {
    TEntregaTicket entrega, entrega1;
    std::int64_t cambio = 0;  // x 10,000
};

struct TVentaTicket {
    std::int64_t numero = 0;
    std::string fecha;  // "dd/mm/yyyy"
    std::string hora;   // "hh:mm", the clock at printing
    int operador = 0;
    double total = 0, impDto = 0;
    std::array<double, 4> netos{}, ivas{};
    std::string cliente;               // credit: the client's name
    std::vector<TLineaTicket> lineas;  // in the order the lines table shows them
    bool conPago = false;              // this is the screen's sale in progress
    TPagoTicket pago;
};

// One pass: its texts in the Windows code page between the printer's control sequences
// (all of them below 80h, which the conversion leaves as they are); `fallo` when a value
// could not be written (the bytes stop there, before any cut) and the printer error is due.
struct TPasadaTicket {
    std::string bytes;
    bool fallo = false;
};

// What the ticket port receives of a pass: every text in the printer's OEM code page (the
// table AnsiAOem converts by). A zero byte of a cut sequence goes out as it is.
std::string BytesPuerto(const TPasadaTicket& pasada);

// The cash ticket's first pass (everything down to the lines) and second pass (tax block,
// totals, payment, footer, empty lines and cut); the credit ticket is both in one.
TPasadaTicket CabeceraTicket(const TAjustesTicket& a, const TEmpresaTicket& e, const TVentaTicket& v);
TPasadaTicket TotalesTicket(const TAjustesTicket& a, const TEmpresaTicket& e, const TVentaTicket& v);
TPasadaTicket TicketCompleto(const TAjustesTicket& a, const TEmpresaTicket& e, const TVentaTicket& v);

// A negative sale under the return-voucher option (17) prints the voucher in place of its
// lines, and its ticket ends there; a copy never does.
bool ValeEnLugarDeLineas(const TAjustesTicket& a, const TVentaTicket& v);

// Pieces other ticket writers share.
namespace ticketraw {
std::string Inicializa();
std::string Negrita(const TAjustesTicket& a);
std::string RojoSi(const TAjustesTicket& a);
std::string RojoNo(const TAjustesTicket& a);
std::string Fuente(const TAjustesTicket& a);
std::string Corte(const TAjustesTicket& a);
// The text trimmed as the screen trims (credit both sides, cash the right) and set in the
// middle of 40 columns, halves going to the even count of blanks.
std::string Centrado(const std::string& texto, bool credito);
// An amount with two decimals, "." for thousands and "," for decimals, right in 8 columns.
std::string Importe8(double importe);
// Switch n (1-based) of a settings text: on only when it is "S".
bool Si(const std::string& texto, int n);
// The head's company lines by their switches, the credit client block (not in gift mode)
// and the header texts.
std::string Cabeza(const TAjustesTicket& a, const TEmpresaTicket& e, const TVentaTicket& v);
// Every line of the sale, in its sale or gift form.
std::string Lineas(const TAjustesTicket& a, const TVentaTicket& v);
// The footer texts, centred.
std::string Finales(const TAjustesTicket& a);
// " LE ATENDIO " and the operator's name under switch 18, for operators 1 to 20 with a name.
std::string Atendio(const TAjustesTicket& a, const TEmpresaTicket& e, const TVentaTicket& v);
// The discount coupon's four lines when it is due.
std::string Cupon(const TAjustesTicket& a, const TVentaTicket& v);
// The empty lines of switch 19 and the cut.
std::string Final(const TAjustesTicket& a);
}  // namespace ticketraw

}  // namespace sales
