/*
 * Produces a payment receipt in two forms from the same DatosRecibo, plus a file name for its
 * copy. ReciboRaw builds one byte string, mixing converted text lines with untouched printer
 * codes, while LineasRecibo fills fixed positions of an array with plain text. Both take the
 * remaining debt from restante(), so it is computed in one place. The functions keep no state and
 * print nothing themselves.
 */
#include "documents/recibo.h"

#include "documents/cobros.h"
#include "shell/ansioem.h"

namespace documents {

namespace {
// Accented letters are single ANSI bytes, not UTF-8, as AnsiAOem expects. The last name uses an
// octal escape because a hexadecimal one would swallow the letters b, a and d that follow it.
const char* const kDias[] = {"domingo", "lunes", "martes", "mi\xE9rcoles", "jueves", "viernes", "s\341bado"};
const char* const kMeses[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                              "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
const std::string kFinLinea = "\r\n";
}  // namespace

// The weekday is the distance in days from 31/12/1899, a Sunday, modulo 7; the second +7 and %
// keep it in 0..6 for earlier dates. For 7/3/2022 the distance is 44626, which leaves 1, "lunes".
std::string FechaLarga(platform::DateTime fecha)
{
    int y = 0, m = 0, d = 0;
    platform::decodeDate(fecha, y, m, d);
    // Day 0 of the date-time scale (30/12/1899) was a Saturday.
    const long dia =
        ((platform::julianFromDateTime(fecha) - platform::julianFromDateTime(platform::encodeDate(1899, 12, 31))) % 7 + 7) %
        7;
    return std::string(kDias[dia]) + ", " + std::to_string(d) + " de " + kMeses[m - 1] + " de " + std::to_string(y);
}

std::string ReciboRaw(const DatosRecibo& r, platform::DateTime fecha, const std::string& negrita, const std::string& rojo,
                      const std::string& corte)
{
    std::string out = "\x1B@";
    // Only text goes through the code page conversion; the control sequences below are appended
    // directly so their bytes stay as written.
    auto linea = [&](const std::string& texto) { out += shell::AnsiAOem(texto) + kFinLinea; };
    // "0" and "1" select two different bold sequences, and neither means off; any other value
    // sends nothing. The literal is split because E after \x1B would be read as another
    // hexadecimal digit, as would the 4 in the red code.
    if (negrita == "0")
        out +=
            "\x1B"
            "E" +
            kFinLinea;
    else if (negrita == "1") out += std::string("\x1B!\x08", 3) + kFinLinea;
    if (rojo == "0")
        out +=
            "\x1B"
            "4";
    else if (rojo == "1") out += std::string("\x1Br\x01", 3);
    linea("          JUSTIFICANTE DE PAGO");
    linea("          --------------------");
    linea("");
    linea(r.cliente);
    linea("");
    linea("Fecha   : " + FechaLarga(fecha));
    linea(std::string(40, '-'));
    linea("");
    linea(" Pendiente Total.............. " + ImporteTexto(r.pendienteTotal));
    linea(" Importe Abonado.............. " + ImporteTexto(r.abonado));
    linea(" Pendiente Restante........... " + ImporteTexto(r.restante()));
    linea(std::string(40, '-'));
    linea("");
    linea("  Le rogamos guarde el presente recibo");
    linea("  como justificante del pago efectuado.");
    linea("");
    linea("  El presente recibo no es valido sin el");
    linea("         correspondiente sello del");
    linea("             establecimiento.");
    // These blank lines advance the paper past the last text before a cut code is sent.
    for (int i = 0; i < 6; ++i) linea("");
    if (corte == "0") out += "\x1Bi" + kFinLinea;
    else if (corte == "1") out += "\x1Bm" + kFinLinea;
    else if (corte == "2") out += "\x1Bn" + kFinLinea;
    return out;
}

std::array<std::string, 24> LineasRecibo(const DatosRecibo& r, platform::DateTime fecha, const std::string& empresa,
                                         const std::string& cif)
{
    // Positions are fixed: 2, 13, 19 to 21 and 23 are never assigned and stay as empty strings.
    std::array<std::string, 24> l{};
    l[0] = platform::trimBlanks(empresa);
    l[1] = platform::trimBlanks(cif);
    l[3] = "JUSTIFICANTE DE PAGO";
    l[4] = "====================";
    l[5] = " Fecha  :" + platform::formatDateTime("dd/mm/yyyy", fecha);
    l[6] = r.cliente;
    l[7] = " Pendiente Total :";
    l[8] = ImporteTexto(r.pendienteTotal);
    l[9] = "Importe Abonado :";
    l[10] = ImporteTexto(r.abonado);
    l[11] = " Pendiente Restante :";
    l[12] = ImporteTexto(r.restante());
    l[14] = "------------------";
    l[15] = "Le rogamos guarde el presente";
    l[16] = "recibo como justificante del";
    l[17] = "pago efectuado";
    l[18] = "------------------";
    l[22] = "GRACIAS POR SU VISITA!";
    return l;
}

std::string NombreCopia(const std::string& cliente)
{
    std::string n;
    for (char c : cliente) n += (c == '/' || c == '\\' || c == ':' || c == '\0') ? '_' : c;
    // Runs after the separators are replaced and repeats until no pair of dots is left. "../Ana "
    // becomes ".._Ana ", then "__Ana ", and the trimming below gives "__Ana".
    for (auto at = n.find(".."); at != std::string::npos; at = n.find("..")) n.replace(at, 2, "_");
    while (!n.empty() && (n.front() == '.' || n.front() == ' ')) n.erase(0, 1);
    while (!n.empty() && n.back() == ' ') n.pop_back();
    return n.empty() ? "recibo" : n;
}

}  // namespace documents
