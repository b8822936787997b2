/*
 * Builds the return voucher in two forms from its arguments alone: a byte stream for the ticket
 * port and 24 separate strings for the windowed layout. Both turn the negative sale total round
 * before writing it, and both take the words from the same helper, so figures and words agree in
 * sign. The stream can end early with its failure flag set, while the window form has no failure
 * path.
 */
#include "sales/valedevolucion.h"

#include "datamodel/_func3.h"
#include "datamodel/atexto.h"
#include "datamodel/opciones.h"

namespace sales {

namespace {

const std::string kFin = "\r\n";

std::string linea(const std::string& t) { return t + kFin; }

// Whichever way a screen trims (credit both ends, cash the right), only a text of blanks
// comes out empty.
bool enBlanco(const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; }

// A code read as a number has lost its leading zero, so four digits get it back: 8001 gives
// "08001", while 28001 stays as it is.
std::string codigoPostal(std::int64_t cp) { return (cp >= 1000 && cp <= 9999 ? "0" : "") + std::to_string(cp); }

std::string recorte(const std::string& t)
{
    const auto a = t.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

}  // namespace

std::string ImporteEnLetras(double total)
{
    TLetras letras;
    letras.Moneda = "Euro";
    letras.Centavos = "Centimos";
    letras.Separador = ',';
    letras.Masculino = true;
    // The sign is turned here, so callers pass the sale's own total: -12.5 is spelled as 12.5.
    letras.Numero = -static_cast<long double>(total);
    return letras.EnLetras();
}

TPasadaTicket ValeDevolucion(const TAjustesTicket& a, const TTextosVale& vales, double total)
{
    TPasadaTicket p;
    std::string& r = p.bytes;
    // The credit title carries its accent, as the shop's own texts do; the cash title never
    // had one.
    r += linea(a.credito ? std::string(10, ' ') + "VALE DE DEVOLUCI\xd3N" : std::string(12, ' ') + "VALE DE DEVOLUCION");
    r += linea(std::string(40, '-'));
    for (const std::string& t : vales)
        if (!enBlanco(t)) r += linea(t);
    r += linea(" ");
    if (!a.credito) r += linea(" ");
    r += linea("* " + ImporteEnLetras(total));
    r += linea(" ");
    std::string moneda;
    const char opcion = datamodel::TOpciones(a.opciones).En(datamodel::Opcion::Moneda);
    if (PalabraMoneda(opcion, moneda))
        r += linea("VALE POR:        " + ::Str(-static_cast<long double>(total), 11, 2) + moneda);
    // A configuration string shorter than 19 characters yields a blank, which fails the digit test
    // below just as a wrong character does. That return comes before the cut, but the bytes
    // gathered so far stay in the pass.
    const char vacias = a.config.size() >= 19 ? a.config[18] : ' ';
    if (vacias < '0' || vacias > '9') {
        p.fallo = true;
        return p;
    }
    for (int i = 0; i < vacias - '0'; ++i) r += kFin;
    r += ticketraw::Corte(a);
    return p;
}

std::array<std::string, 24> LineasValeVentana(const TValeVentana& v, const TEmpresaTicket& e, const TTextosVale& vales)
{
    std::array<std::string, 24> l{};
    const std::string raya(40, '-');
    l[0] = recorte(e.empresa);
    l[1] = recorte(e.domicilio);
    l[2] = e.poblacion;
    l[3] = codigoPostal(e.codPostal) + " - " + e.provincia;
    l[4] = raya;
    l[5] = (v.credito ? "VALE DE DEVOLUCI\xd3N :  " : "VALE DE DEVOLUCION : ") + v.serie + "-" + std::to_string(v.numero);
    l[6] = std::string(30, '=');
    l[7] = "Fecha   : " + v.fecha;
    l[8] = raya;
    // Blank texts keep their place here, unlike on the port: the six fill indexes 10 to 15, and
    // indexes never assigned stay empty strings.
    for (std::size_t i = 0; i < vales.size(); ++i) l[10 + i] = vales[i];
    l[17] = "VALE POR:  ";
    l[18] = ImporteEnLetras(v.total);
    l[19] = ::Str(-static_cast<long double>(v.total), 11, 2) + " Euros";
    l[21] = "ES IMPRESCINDIBLE LA PRESENTACI\xd3N";
    l[22] = "DEL VALE PARA SU CANJE !! ";
    return l;
}

}  // namespace sales
