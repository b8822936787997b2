/*
 * Loads a wholesaler's text file as lines and converts fields cut from them. LineasFichero runs
 * the chain: BytesFichero loads the file within its size bound, LineasDeTexto splits it, and
 * ComprobarAnsi checks the encoding over the finished lines. Campo and CampoExacto cut by column,
 * while Entero and Numero convert text and take the line number just for their messages. Failures
 * leave as exceptions, FicheroRechazado for the file as a whole and LineaErronea for one line.
 * Nothing is kept between calls.
 */
#include "purchasing/textomayorista.h"

#include <sys/stat.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

#include "platform/core/codepage.h"
#include "purchasing/rechazomayorista.h"

namespace purchasing {

namespace {

bool blanco(char c) { return c == ' ' || c == '\t'; }
bool digito(char c) { return c >= '0' && c <= '9'; }

// The length of the UTF-8 sequence of several bytes that starts at `i`; 0 when none does
// (shortest form only, no surrogates, nothing past U+10FFFF).
std::size_t secuenciaUtf8(const std::string& t, std::size_t i)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    // C0 and C1 could only begin overlong forms, so two-byte leads start at C2.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07u;
    } else {
        return 0;
    }
    if (i + n > t.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3Fu);
    }
    // E0 80 80 has the right bit pattern but decodes to 0, below 0x800, so it is refused as
    // overlong.
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

void ComprobarAnsi(const std::vector<std::string>& lineas)
{
    std::size_t linea = 0;
    std::string letra;
    for (std::size_t l = 0; l < lineas.size(); ++l) {
        const std::string& t = lineas[l];
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (static_cast<unsigned char>(t[i]) < 0x80) continue;
            const std::size_t n = secuenciaUtf8(t, i);
            // One such byte settles the matter even after valid sequences on earlier lines, so the
            // error has to wait until every line is scanned.
            if (n == 0) return;  // a byte of Windows-1252 text: the file is ANSI
            if (letra.empty()) {
                linea = l + 1;
                letra = t.substr(i, n);
            }
            // The loop's own ++i steps over the last byte of the sequence.
            i += n - 1;
        }
    }
    if (letra.empty()) return;
    const std::string que = letra == "\xEF\xBB\xBF"
                                ? "empieza con la marca de UTF-8"
                                : "la letra \"" + letra + "\" ocupa más de un byte y corre las columnas que la siguen";
    throw LineaErronea(linea, "el texto está en UTF-8: " + que + "; el fichero debe estar en ANSI (Windows-1252)");
}

std::string BytesFichero(const std::string& ruta)
{
    struct stat st {};
    if (ruta.empty() || ::stat(ruta.c_str(), &st) != 0) throw FicheroRechazado("No se encuentra el fichero " + ruta);
    if (!S_ISREG(st.st_mode)) throw FicheroRechazado("No es un fichero que se pueda leer : " + ruta);
    // The size is checked before the buffer is allocated, so a huge file costs no memory.
    if (static_cast<std::uint64_t>(st.st_size) > kMaxBytesFichero)
        throw FicheroRechazado("El fichero es demasiado grande para ser un albarán : " + ruta);
    std::ifstream in(ruta, std::ios::binary);
    if (!in) throw FicheroRechazado("No se puede leer el fichero " + ruta);
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank after stat yields fewer bytes than asked for and is refused; one that
    // grew is read only up to the measured size.
    if (in.bad() || static_cast<std::size_t>(in.gcount()) != bytes.size())
        throw FicheroRechazado("No se puede leer el fichero " + ruta);
    return bytes;
}

std::vector<std::string> LineasDeTexto(const std::string& bytes, const std::string& origen)
{
    std::vector<std::string> lineas;
    std::string actual;
    bool abierta = false;  // a line has begun (text, or a break not yet closed)
    auto cerrar = [&] {
        if (actual.size() > kMaxLargoLinea)
            throw FicheroRechazado("La línea " + std::to_string(lineas.size() + 1) +
                                   " del fichero es demasiado larga : " + origen);
        if (lineas.size() >= kMaxLineasFichero)
            throw FicheroRechazado("El fichero tiene demasiadas líneas para ser un albarán : " + origen);
        lineas.push_back(std::move(actual));
        // A moved-from string has unspecified contents, so it is emptied before the next line is
        // gathered.
        actual.clear();
        abierta = false;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\x1a') break;  // the end-of-file mark
        if (c == '\r' || c == '\n') {
            // CR LF is taken as one break; otherwise the LF would add an empty line.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            cerrar();
            continue;
        }
        actual.push_back(c);
        abierta = true;
        // The 4097th character calls cerrar only to make it throw, so a file without breaks is
        // refused without gathering the rest.
        if (actual.size() > kMaxLargoLinea) cerrar();
    }
    // Text after the last break, or before a Ctrl-Z, still counts as a line; "abc\r\n" gives one
    // line, with no empty one after it.
    if (abierta) cerrar();
    return lineas;
}

std::vector<std::string> LineasFichero(const std::string& ruta)
{
    std::vector<std::string> lineas = LineasDeTexto(BytesFichero(ruta), ruta);
    ComprobarAnsi(lineas);
    return lineas;
}

std::string Citado(const std::string& texto) { return "\"" + platform::ansiToUtf8(Recortado(texto)) + "\""; }

std::string CampoExacto(const std::string& linea, std::size_t columna, std::size_t ancho)
{
    // Column 0 would wrap round in columna - 1, and a start past the end could make substr throw;
    // both give an empty field.
    if (columna == 0 || columna > linea.size()) return {};
    return linea.substr(columna - 1, ancho);
}

std::string Campo(const std::string& linea, std::size_t columna, std::size_t ancho)
{
    // The width is counted before the blanks go: columns 3 to 7 of "AB  12 X" are "  12 ",
    // returned as "12 ".
    std::string s = CampoExacto(linea, columna, ancho);
    std::size_t i = 0;
    while (i < s.size() && blanco(s[i])) ++i;
    return s.substr(i);
}

std::string Recortado(const std::string& texto)
{
    std::size_t a = 0, b = texto.size();
    while (a < b && blanco(texto[a])) ++a;
    while (b > a && blanco(texto[b - 1])) --b;
    return texto.substr(a, b - a);
}

bool EnBlanco(const std::string& texto) { return Recortado(texto).empty(); }

std::int64_t Entero(const std::string& texto, std::size_t linea, const char* que)
{
    const std::string t = Recortado(texto);
    std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    // Catches empty text and a lone sign, which the digit loop would let through.
    if (i == t.size()) throw LineaErronea(linea, std::string(que) + " " + Citado(texto) + " no es un número entero");
    for (std::size_t j = i; j < t.size(); ++j)
        if (!digito(t[j])) throw LineaErronea(linea, std::string(que) + " " + Citado(texto) + " no es un número entero");
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would be
    // mistaken for this field's.
    errno = 0;
    const long long v = std::strtoll(t.c_str(), nullptr, 10);
    if (errno == ERANGE) throw LineaErronea(linea, std::string(que) + " " + Citado(texto) + " es demasiado grande");
    return v;
}

double Numero(const std::string& texto, std::size_t linea, const char* que)
{
    std::string t = Recortado(texto);
    std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    bool coma = false, cifras = false;
    for (std::size_t j = i; j < t.size(); ++j) {
        if (digito(t[j])) {
            cifras = true;
        } else if (t[j] == ',' && !coma) {
            // A second comma falls to the refusal below. The messages quote texto, not t, so the
            // user sees the field as it was written.
            coma = true;
            t[j] = '.';
        } else {
            const std::string por = t[j] == '.' ? " (el decimal se escribe con coma)" : "";
            throw LineaErronea(linea, std::string(que) + " " + Citado(texto) + " no es un número" + por);
        }
    }
    // Refuses blank text, a lone sign and a lone comma; ",5" and "5," both have a digit and pass.
    if (!cifras) throw LineaErronea(linea, std::string(que) + " " + Citado(texto) + " no es un número");
    const double v = std::strtod(t.c_str(), nullptr);
    if (!std::isfinite(v)) throw LineaErronea(linea, std::string(que) + " " + Citado(texto) + " es demasiado grande");
    return v;
}

std::int64_t Unidades(double cantidad)
{
    // Converting a double outside the integer's range is undefined, so non-finite values and those
    // beyond 1e15 in size, of either sign, give the largest 64-bit value instead.
    if (!std::isfinite(cantidad) || std::fabs(cantidad) > 1e15) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(std::nearbyint(cantidad));
}

std::string PuntoAComa(std::string texto)
{
    // Every point is changed: "12.50" becomes "12,50", while "1.234.5" becomes "1,234,5", which
    // Numero refuses for its second comma.
    for (char& c : texto)
        if (c == '.') c = ',';
    return texto;
}

}  // namespace purchasing
