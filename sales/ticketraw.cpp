/*
 * Builds the bytes of a sale ticket by joining texts and printer sequences, with blocks switched
 * on by positions of `config` and selectors in `codigos`. CabeceraTicket gives the head, the
 * number block and the lines; TotalesTicket gives taxes, totals, payment, footer and cut;
 * TicketCompleto joins both. All three ask ValeEnLugarDeLineas, so a sale replaced by its voucher
 * stops after the number block. No state is kept between calls, but the order of the blocks
 * matters, since red and font sequences act on what follows them. BytesPuerto converts the code
 * page last, when a pass is sent.
 */
#include "sales/ticketraw.h"

#include <cmath>
#include <cstdlib>

#include "datamodel/_func3.h"
#include "datamodel/cantidadlinea.h"
#include "datamodel/opciones.h"
#include "datamodel/preciolinea.h"
#include "platform/core/codepage.h"
#include "platform/core/redondeo.h"
#include "sales/cupondescuento.h"

namespace sales {

namespace {

const std::string kFin = "\r\n";

// Built from iterators rather than a C string, so the 0x00 that ends some cut and red-off
// sequences is kept as a byte.
std::string bytes(std::initializer_list<unsigned char> b) { return std::string(b.begin(), b.end()); }

// A text trimmed as the screen trims it: the credit screen on both sides, the cash screen
// on the right only, so leading blanks of a cash text count and are printed.
std::string recorte(const std::string& t, bool credito)
{
    if (credito) return ::AllTrim(t);
    const auto fin = t.find_last_not_of(' ');
    return fin == std::string::npos ? std::string() : t.substr(0, fin + 1);
}

// Half of `n` blanks to the nearest whole count, halves going to the even one.
int mitadPar(int n)
{
    // For 7 spare blanks b is 3, odd, so 4 are given; for 5, b is 2 and stays 2.
    if (n <= 0) return 0;
    const int b = n / 2;
    if (n % 2 == 0) return b;
    return b % 2 == 0 ? b : b + 1;
}

}  // namespace

namespace ticketraw {

// The length is tested before the character, so a `config` shorter than n counts as switched off
// and is not read past its end.
bool Si(const std::string& texto, int n) { return n >= 1 && static_cast<int>(texto.size()) >= n && texto[n - 1] == 'S'; }

std::string Inicializa() { return bytes({0x1B, 0x40}); }

// A selector other than 0 or 1 sends nothing even with switch 21 on. Unlike the red and font
// sequences, these end in CR LF, so bold also adds a line break.
std::string Negrita(const TAjustesTicket& a)
{
    if (!Si(a.config, 21)) return {};
    if (a.codigos.negrita == "0") return bytes({0x1B, 0x45}) + kFin;
    if (a.codigos.negrita == "1") return bytes({0x1B, 0x21, 0x08}) + kFin;
    return {};
}

// Selectors 1 and 2 turn red on with the same bytes but differ in RojoNo: 2 brings its own off
// sequence, while 0 and 1 depend on `qrojo` for it.
std::string RojoSi(const TAjustesTicket& a)
{
    if (!Si(a.config, 20)) return {};
    const std::string& p = a.codigos.projo;
    if (p == "0") return bytes({0x1B, 0x34});
    if (p == "1" || p == "2") return bytes({0x1B, 0x72, 0x01});
    if (p == "3") return bytes({0x1B, 0x72, 0x31});
    return {};
}

std::string RojoNo(const TAjustesTicket& a)
{
    // Four tests one after the other, each sending its own sequence: the off sequences of
    // the red-on selectors "2" and "3" follow P_Projo whatever P_qrojo holds.
    if (!Si(a.config, 20)) return {};
    std::string r;
    if (a.codigos.qrojo == "0") r += bytes({0x1B, 0x35});
    if (a.codigos.qrojo == "1") r += bytes({0x1B, 0x72, 0x00});
    if (a.codigos.projo == "2") r += bytes({0x1B, 0x72, 0x00});
    if (a.codigos.projo == "3") r += bytes({0x1B, 0x72, 0x30});
    return r;
}

std::string Fuente(const TAjustesTicket& a) { return a.codigos.fuente == "1" ? bytes({0x1B, 0x4D}) : std::string(); }

std::string Corte(const TAjustesTicket& a)
{
    const std::string& c = a.codigos.corte;
    if (c == "0") return bytes({0x1B, 0x69});
    if (c == "1") return bytes({0x1B, 0x6D});
    if (c == "2") return bytes({0x1B, 0x6E});
    if (c == "3") return bytes({0x1D, 0x56, 0x30});
    if (c == "4") return bytes({0x1D, 0x56, 0x31});
    if (c == "5") return bytes({0x1D, 0x56, 0x41, 0x00});
    if (c == "6") return bytes({0x1D, 0x56, 0x42, 0x00});
    return {};
}

std::string Centrado(const std::string& texto, bool credito)
{
    // Trimming comes before measuring: 33 characters leave 7 blanks, of which 4 go in front. Texts
    // of 40 or more are neither indented nor cut.
    const std::string t = recorte(texto, credito);
    const int largo = static_cast<int>(t.size());
    return std::string(static_cast<std::size_t>(largo >= 40 ? 0 : mitadPar(40 - largo)), ' ') + t;
}

std::string Importe8(double importe)
{
    // Works on whole cents from here on: -1234.5 gives -123450, then 1234 and 50, and comes out as
    // "-1.234,50". That is 9 characters: the width of 8 is a minimum, and longer amounts are not
    // cut.
    const long long centimos = platform::Centimos(importe);
    const unsigned long long abs = centimos < 0 ? static_cast<unsigned long long>(-centimos) : centimos;
    std::string enteros = std::to_string(abs / 100);
    // Runs from the right so that a point just put in does not shift the places still to come:
    // "1234567" gets one at 4, then at 1.
    for (int i = static_cast<int>(enteros.size()) - 3; i > 0; i -= 3) enteros.insert(static_cast<std::size_t>(i), ".");
    const unsigned long long c = abs % 100;
    std::string t = (centimos < 0 ? "-" : "") + enteros + "," + (c < 10 ? "0" : "") + std::to_string(c);
    if (t.size() < 8) t.insert(0, 8 - t.size(), ' ');
    return t;
}

}  // namespace ticketraw

namespace {

using namespace ticketraw;

const std::string kRaya = std::string(40, '-') + kFin;
const std::string kSeparador = std::string(14, ' ') + std::string(12, '-') + std::string(14, ' ') + kFin;

std::string linea(const std::string& t) { return t + kFin; }

// The postal code in five columns: four digits get a leading zero.
std::string codigoPostal(std::int64_t cp)
{
    // 8001 becomes "08001" and 28001 stays as it is, but 800 is filled with two blanks, not zeros.
    std::string t = std::to_string(cp);
    if (cp >= 1000 && cp <= 9999) return "0" + t;
    if (t.size() < 5) t.insert(0, 5 - t.size(), ' ');
    return t;
}

std::string empresa(const TAjustesTicket& a, const TEmpresaTicket& e, const TVentaTicket& v)
{
    const bool cr = a.credito;
    std::string r;
    const std::array<std::pair<int, const std::string*>, 3> textos = {
        {{1, &e.empresa}, {2, &e.domicilio}, {3, &e.poblacion}}};
    for (const auto& [pos, texto] : textos)
        if (Si(a.config, pos) && !recorte(*texto, cr).empty()) r += linea(Centrado(*texto, cr));
    const std::string provincia = recorte(e.provincia, cr);
    // The phone and CIF lines hang from this one: with switch 4 off or a blank province neither is
    // printed, whatever switches 5 and 6 say. The indent is worked out on 35 columns, the 40 less
    // the 5 of the postal code.
    if (Si(a.config, 4) && !provincia.empty()) {
        const int p = static_cast<int>(provincia.size());
        r += linea(std::string(static_cast<std::size_t>(p >= 35 ? 0 : mitadPar(35 - p)), ' ') + codigoPostal(e.codPostal) +
                   " " + provincia);
        if (Si(a.config, 5)) r += linea("             Tlf:  " + std::to_string(e.telefono));
        const std::string cif = recorte(e.cif, cr);
        if (Si(a.config, 6) && !cif.empty()) r += linea("             CIF:  " + cif);
    }
    if (cr && !a.regalo) r += linea(" ") + linea(recorte(v.cliente, cr)) + linea(" ");
    if (!recorte(a.cabeceras[0], cr).empty()) r += linea(" ") + linea(Centrado(a.cabeceras[0], cr));
    // The credit copy's head stops at the second header text.
    const std::size_t cabeceras = a.copia && cr ? 2 : a.cabeceras.size();
    for (std::size_t i = 1; i < cabeceras; ++i)
        if (!recorte(a.cabeceras[i], cr).empty()) r += linea(Centrado(a.cabeceras[i], cr));
    return r;
}

std::string numero(const TAjustesTicket& a, const TVentaTicket& v)
{
    std::string r;
    if (Si(a.config, 7)) r += kSeparador;
    if (Si(a.config, 8)) {
        // The order of the tests decides: a credit copy keeps its title even with a negative
        // total, while a cash copy with a negative total is headed "Factura Rectificativa".
        const std::string titulo = a.copia && a.credito ? "Fact. Simplificada : "
                                   : v.total < 0        ? "Factura Rectificativa : "
                                   : a.copia            ? "Factura Simplificada : "
                                   : a.credito          ? "Fact. Simplificada :  "
                                                        : "Factura Simplificada :  ";
        r += linea(titulo + a.serie + "-" + std::to_string(v.numero));
    }
    if ((!a.credito || a.copia) && Si(a.config, 9)) r += linea("Operador: " + std::to_string(v.operador));
    if (Si(a.config, 10)) r += kSeparador;
    if (Si(a.config, 11)) r += linea(v.fecha);
    if (Si(a.config, 12)) r += linea(v.hora);
    // Ends the red that CabeceraTicket turned on before the company lines, so it does not run into
    // the sale's lines; pie turns it on again for the footer.
    r += RojoNo(a);
    if (Si(a.config, 13)) r += kRaya;
    r += Fuente(a);
    return r;
}

std::string lineaVenta(const TAjustesTicket& a, const TLineaTicket& l)
{
    const bool decimal = datamodel::TOpciones(a.opciones).Si(datamodel::Opcion::DecimalesCantidad);
    const std::string q = ::Str(l.cantidad, 6, datamodel::DecimalesCantidad(l.cantidad, decimal));
    std::string d = l.descripcion.substr(0, 24);
    d.resize(24, ' ');
    const bool bruto = a.modoPrecios == "C";
    if (a.regalo) {
        // The cash screen's label has a trailing blank, but for its two-decimal writer on net
        // prices.
        const bool blanco = !a.credito && !(decimal && !bruto);
        return linea(q + " " + d) + linea(std::string(blanco ? "        REF: " : "        REF:") + l.referencia);
    }
    const double base = bruto ? l.pvp : l.pvpn;
    // Prices written with two decimals keep a third one when they have it, or the unit
    // price times the quantity would not make the amount beside it.
    const int dec = bruto || (a.credito && !decimal) ? datamodel::DecimalesPrecio(base) : 3;
    const std::string u = ::Str(base - l.dtoEu, 9, dec);
    const std::string importe = ::Str(bruto ? l.importe : l.importen, 9, 2);
    std::string r;
    // One unit takes a single row: 6 + 1 + 24 + 9 columns make 40. Other quantities, -1 included,
    // take a second row of 6 + 6 + 3 + 9 + 7 + 9, also 40.
    if (l.cantidad == 1) r = linea(q + " " + d + importe);
    else r = linea(q + " " + d) + linea("      " + q + " x " + u + " ......" + importe);
    if (a.mostrarDtos && l.dtoEu != 0) r += linea("       PRECIO SIN DTO." + ::Str(base, 9, dec));
    return r;
}

std::string impuestos(const TAjustesTicket& a, const TVentaTicket& v)
{
    // A gift ticket shows no amount: no tax block, totals or payment.
    if (a.regalo || !datamodel::TOpciones(a.opciones).Si(datamodel::Opcion::DesgloseIva)) return {};
    const char regimen = datamodel::TOpciones(a.opciones).En(datamodel::Opcion::Impuesto);
    const std::string etiqueta = regimen == 'P' ? " IVA   " : regimen == 'C' ? " IPSI  " : regimen == 'I' ? " IGIC  " : "";
    auto tipo = [&](std::size_t n) { return ::Str(static_cast<long double>(a.tiposIva[n]) / 10000.0L, 5, 2); };
    std::string r = kRaya;
    // A copy shows the net bases only when option 24 asks for them.
    if (!a.copia || datamodel::TOpciones(a.opciones).Si(datamodel::Opcion::EanSecundaria)) {
        for (std::size_t n = 0; n < 4; ++n)
            if (v.netos[n] != 0) r += linea(" Neto  " + tipo(n) + " % ...............  " + Importe8(v.netos[n]));
        r += kRaya;
    }
    // Rows are chosen by the net base, not by the tax: a base with no tax still prints its 0,00
    // row, and an `ivas` amount without a base prints none.
    for (std::size_t n = 0; n < 4; ++n)
        if (v.netos[n] != 0)
            r += linea(etiqueta + tipo(n) + (n == 3 ? " % ............... " : " % ...............  ") + Importe8(v.ivas[n]));
    return r;
}

std::string totales(const TAjustesTicket& a, const TVentaTicket& v)
{
    if (a.regalo) return {};
    std::string r;
    if (Si(a.config, 14)) r += kRaya;
    if (v.impDto != 0) r += linea("      TOTAL DESCUENTOS ......   " + Importe8(v.impDto));
    r += linea("      IMPORTE TOTAL .........   " + Importe8(v.total));
    if (Si(a.config, 15)) r += kRaya;
    return r;
}

// The amount typed in a tender box; false when it is not a number.
bool valorTecleado(const std::string& texto, double& valor)
{
    std::string t = ::AllTrim(texto);
    // Both separators end up as points: "12,50" is read as "12.50", while "1.234,56" becomes
    // "1.234.56", which is not read to its end and is refused.
    for (char& c : t)
        if (c == ',') c = '.';
    char* fin = nullptr;
    valor = std::strtod(t.c_str(), &fin);
    return !t.empty() && fin && *fin == '\0';
}

bool entrega(const TAjustesTicket& a, const TEntregaTicket& e, std::string& r)
{
    // A blank box means nothing was tendered, which is no error; it has to be tested first, as
    // valorTecleado refuses an empty text.
    if (::AllTrim(e.texto).empty()) return true;
    double valor = 0;
    if (!valorTecleado(e.texto, valor)) return false;
    // Checked after the parse, so a bad text stops the ticket even when switch 16 hides this row.
    // The typed value only decides whether the row appears; what it shows is the stored `importe`.
    if (valor == 0 || !Si(a.config, 16)) return true;
    std::string nombre = e.metodo.substr(0, 23);
    nombre.resize(23, '.');
    r += linea("      " + nombre + ::Str(e.importe, 11, 2));
    return true;
}

bool pago(const TAjustesTicket& a, const TVentaTicket& v, std::string& r)
{
    if (a.regalo || !v.conPago) return true;
    if (!entrega(a, v.pago.entrega, r) || !entrega(a, v.pago.entrega1, r)) return false;
    if (Si(a.config, 17))
        r += linea("      CAMBIO/DEV. ...........   " + Importe8(static_cast<double>(v.pago.cambio) / 10000.0));
    r += kRaya;
    return true;
}

std::string pie(const TAjustesTicket& a, const TEmpresaTicket& e, const TVentaTicket& v)
{
    const bool cr = a.credito;
    std::string r;
    if (!cr) r += kFin;
    if (!cr && a.regalo) r += kFin + kFin;
    r += RojoSi(a);
    // The credit copy's footer stops at the third footer text.
    const std::size_t finales = a.copia && cr ? 3 : a.finales.size();
    for (std::size_t i = 0; i < finales; ++i)
        if (!recorte(a.finales[i], cr).empty()) r += linea(Centrado(a.finales[i], cr));
    if (cr) r += kFin;
    r += Atendio(a, e, v);
    if (!cr) r += Cupon(a, v);
    r += RojoNo(a);
    return r;
}

// The empty lines before the cut: the digit at position 19, none when it is not a digit.
std::string final(const TAjustesTicket& a)
{
    // Position 19 is index 18; a "3" there gives three empty lines, and a shorter `config` gives
    // none.
    const char c = a.config.size() >= 19 ? a.config[18] : ' ';
    const int vacias = c >= '0' && c <= '9' ? c - '0' : 0;
    std::string r;
    for (int i = 0; i < vacias; ++i) r += kFin;
    return r + Corte(a);
}

}  // namespace

// Converts a copy and leaves the pass as it was. It must be applied only once, as a second
// conversion would take OEM bytes for Windows ones.
std::string BytesPuerto(const TPasadaTicket& pasada) { return platform::ansiToOem(pasada.bytes); }

bool ValeEnLugarDeLineas(const TAjustesTicket& a, const TVentaTicket& v)
{
    return !a.copia && datamodel::TOpciones(a.opciones).Si(datamodel::Opcion::ValeDevolucion) && v.total < 0;
}

TPasadaTicket CabeceraTicket(const TAjustesTicket& a, const TEmpresaTicket& e, const TVentaTicket& v)
{
    TPasadaTicket p;
    // The reset goes first, as it would undo a bold or red setting sent before it.
    p.bytes = Inicializa() + Negrita(a) + RojoSi(a) + empresa(a, e, v) + numero(a, v);
    // A negative sale under the return-voucher option gets the voucher in place of its
    // lines; the voucher is written by its own writer, so nothing of the sale follows.
    if (ValeEnLugarDeLineas(a, v)) return p;
    for (const TLineaTicket& l : v.lineas) p.bytes += lineaVenta(a, l);
    return p;
}

TPasadaTicket TotalesTicket(const TAjustesTicket& a, const TEmpresaTicket& e, const TVentaTicket& v)
{
    TPasadaTicket p;
    // Empty but with `fallo` false, so sending this pass reports no error of its own.
    if (ValeEnLugarDeLineas(a, v)) return p;
    p.bytes = impuestos(a, v) + totales(a, v);
    // On failure the bytes keep taxes, totals and the payment rows already done, but get no footer
    // or cut.
    if (!pago(a, v, p.bytes)) {
        p.fallo = true;
        return p;
    }
    p.bytes += pie(a, e, v) + final(a);
    return p;
}

TPasadaTicket TicketCompleto(const TAjustesTicket& a, const TEmpresaTicket& e, const TVentaTicket& v)
{
    TPasadaTicket p = CabeceraTicket(a, e, v);
    if (ValeEnLugarDeLineas(a, v)) return p;
    const TPasadaTicket t = TotalesTicket(a, e, v);
    p.bytes += t.bytes;
    p.fallo = t.fallo;
    return p;
}

namespace ticketraw {

std::string Cabeza(const TAjustesTicket& a, const TEmpresaTicket& e, const TVentaTicket& v) { return empresa(a, e, v); }

std::string Lineas(const TAjustesTicket& a, const TVentaTicket& v)
{
    std::string r;
    for (const TLineaTicket& l : v.lineas) r += lineaVenta(a, l);
    return r;
}

// Gives all the non-blank footer texts even for a credit copy, where pie stops at the third.
std::string Finales(const TAjustesTicket& a)
{
    std::string r;
    for (const std::string& f : a.finales)
        if (!recorte(f, a.credito).empty()) r += linea(Centrado(f, a.credito));
    return r;
}

std::string Atendio(const TAjustesTicket& a, const TEmpresaTicket& e, const TVentaTicket& v)
{
    // The range test guards the index below: `empleados` has 20 places, and operator 1 uses place
    // 0.
    if (!Si(a.config, 18) || v.operador < 1 || v.operador > 20) return {};
    const std::string nombre = recorte(e.empleados[static_cast<std::size_t>(v.operador - 1)], a.credito);
    return nombre.empty() ? std::string() : linea(" LE ATENDIO " + nombre);
}

std::string Cupon(const TAjustesTicket& a, const TVentaTicket& v)
{
    // `credito` is not looked at here; it is pie that keeps the coupon to cash tickets.
    if (!CuponDebido(a.modoPuntos, v.total, a.eurosPorTramo)) return {};
    std::string r;
    for (const std::string& l : LineasCupon(a.puntosPorTramo, a.diasValidezVale)) r += linea(l);
    return r;
}

std::string Final(const TAjustesTicket& a) { return final(a); }

}  // namespace ticketraw

}  // namespace sales
