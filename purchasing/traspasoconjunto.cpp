/*
 * Checks a transfer set from its bytes and supplies its layouts and archive names. A check goes
 * from the file to its layout, then record by record: field contents by type first, then the
 * table's own rules, passed in as a function. The first thing wrong throws a Fallo, which climbs
 * to ComprobarConjunto and becomes the error text of its result. The layout lists are what the
 * check compares a table's fields with, so their order counts as much as their contents.
 */
#include "purchasing/traspasoconjunto.h"

#include <cctype>
#include <cstdlib>
#include <functional>

#include "datamodel/tablaenfichero.h"
#include "engine/dvdbflow.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"

namespace purchasing {

namespace {

struct CampoEsperado {
    std::string nombre;
    char tipo = 'C';
    int ancho = 0;
    int decimales = 0;
};

// A DbfFields line as the file holds it: a date takes 8 bytes whatever width it declares.
CampoEsperado campo(const std::string& linea)
{
    // Splits at the commas: "TALLA,C,7,0" gives TALLA, C, width 7 and no decimals, while
    // "FECHA,D,10,0" gives width 8. A line of fewer than four parts makes at() throw
    // std::out_of_range, which is not a Fallo and so would not become an error text.
    CampoEsperado c;
    std::vector<std::string> partes;
    std::size_t desde = 0;
    for (std::size_t coma; (coma = linea.find(',', desde)) != std::string::npos; desde = coma + 1)
        partes.push_back(linea.substr(desde, coma - desde));
    partes.push_back(linea.substr(desde));
    c.nombre = partes.at(0);
    c.tipo = partes.at(1).at(0);
    c.ancho = c.tipo == 'D' ? 8 : std::atoi(partes.at(2).c_str());
    c.decimales = std::atoi(partes.at(3).c_str());
    return c;
}

// Strips spaces at both ends, nothing else; a field of spaces comes back empty, which the callers
// use as their test for blank.
std::string recortado(const std::string& s)
{
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Accepts an optional leading minus, digits and at most one point, the point just where the field
// has decimals. With 2 decimals "-12.50" passes (2 whole digits, 2 of fraction) and "1.234" fails;
// with 0 decimals "5." fails at the point. A space between digits fails too.
bool esNumero(const std::string& texto, int decimales)
{
    const std::string t = recortado(texto);
    if (t.empty()) return true;  // a blank number reads as 0
    std::size_t i = t[0] == '-' ? 1 : 0;
    std::size_t enteros = 0, fraccion = 0;
    bool punto = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '.' && !punto && decimales > 0) punto = true;
        else if (std::isdigit(static_cast<unsigned char>(c))) ++(punto ? fraccion : enteros);
        else return false;
    }
    // The digit count refuses a lone "-" or ".", which get through the loop without any digit.
    return enteros + fraccion > 0 && fraccion <= static_cast<std::size_t>(decimales);
}

// A date is eight digits, year, month and day, that exist in the calendar: "20240229" passes and
// "20230229" does not. The digits are tested before atoi, which would read a damaged part as a
// smaller number or 0.
bool esFecha(const std::string& texto)
{
    if (recortado(texto).empty()) return true;  // a blank date
    if (texto.size() != 8) return false;
    for (char c : texto)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return platform::isValidDate(std::atoi(texto.substr(0, 4).c_str()), std::atoi(texto.substr(4, 2).c_str()),
                                 std::atoi(texto.substr(6, 2).c_str()));
}

bool esTexto(const std::string& texto)
{
    // The cast matters: where char is signed, an accented OEM letter (0x80 and up) would be
    // negative and be refused as a control character.
    for (char c : texto)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// Field bytes are OEM and the messages UTF-8, so a value quoted in a message goes through ANSI on
// its way.
std::string paraMostrar(const std::string& oem) { return platform::ansiToUtf8(platform::oemToAnsi(recortado(oem))); }

// Holds the reason alone; ComprobarConjunto puts the name of the file in front.
struct Fallo {
    std::string porque;
};

// A set's table read straight from its bytes, as its header counts the records: a file
// cut short shows as a record that cannot be read.
using TablaCruda = datamodel::TablaEnFichero;

void comprobarDisposicion(const TablaCruda& t, const std::vector<std::string>& campos)
{
    const std::vector<engine::TDbfField>& tiene = t.campos();
    // The counts are compared first, so the loop can index both lists by the same position. Fields
    // in another order are a different layout.
    bool igual = tiene.size() == campos.size();
    for (std::size_t i = 0; igual && i < campos.size(); ++i) {
        const CampoEsperado e = campo(campos[i]);
        const engine::TDbfField& f = tiene[i];
        igual = f.name == e.nombre && f.type == e.tipo && f.length == e.ancho && f.decimals == e.decimales;
    }
    if (!igual) throw Fallo{"sus campos no son los de un fichero de traspaso."};
}

// Checks every record; `linea` answers what is wrong with a live record (empty: nothing).
// Returns the live records.
int comprobarRegistros(TablaCruda& t, const std::function<std::string(TablaCruda&)>& linea)
{
    // Counts live records while n counts physical ones, and a message gives both: with record 1
    // deleted, a fault in record 2 is reported as "línea 1 (registro 2)".
    int vivas = 0;
    for (std::int32_t n = 1; n <= t.registros(); ++n) {
        const std::string donde = "registro " + std::to_string(n);
        if (!t.leer(n)) throw Fallo{"el " + donde + " está incompleto."};
        // A deleted record must be readable whole, but its fields are not looked at.
        if (t.marca() == static_cast<char>(engine::kDbfDeletedMark)) continue;
        if (t.marca() != static_cast<char>(engine::kDbfLiveMark)) throw Fallo{"el " + donde + " está dañado."};
        ++vivas;
        std::string mal;
        for (const engine::TDbfField& f : t.campos()) {
            const std::string v = t.valor(f);
            const bool bien = f.type == 'N' ? esNumero(v, f.decimals) : f.type == 'D' ? esFecha(v) : esTexto(v);
            if (!bien) {
                mal = "el campo " + f.name + " no se puede leer.";
                break;
            }
        }
        // The table's own rules run after the field test, on values already readable for their
        // type.
        if (mal.empty()) mal = linea(t);
        if (!mal.empty()) throw Fallo{"línea " + std::to_string(vivas) + " (" + donde + "): " + mal};
    }
    return vivas;
}

const engine::TDbfField& campoDe(const TablaCruda& t, const char* nombre)
{
    for (const engine::TDbfField& f : t.campos())
        if (f.name == nombre) return f;
    throw Fallo{std::string("falta el campo ") + nombre + "."};
}

std::string errorDeLineas(TablaCruda& t)
{
    // DISCO and DISCO1 are compared untrimmed, so a blank is refused like any other wrong value.
    // The size test also keeps disco[0] from being read on an empty string.
    const std::string disco = t.valor(campoDe(t, "DISCO"));
    if (disco.size() != 1 || disco[0] < '0' || disco[0] > '7')
        return "la opción de tarifa (DISCO) \"" + paraMostrar(disco) + "\" no es ninguna de \"0\" a \"7\".";
    const std::string disco1 = t.valor(campoDe(t, "DISCO1"));
    if (disco1 != "0" && disco1 != "1")
        return "el paso de ofertas (DISCO1) \"" + paraMostrar(disco1) + "\" no es \"0\" ni \"1\".";
    if (recortado(t.valor(campoDe(t, "REFERENCIA"))).empty()) return "no tiene referencia.";
    return {};
}

std::string errorDeReferencias(TablaCruda& t)
{
    // CODIGO is a character field in this table, so the test by type lets letters through and the
    // number is checked here. Blank needs its own test because esNumero accepts it as 0.
    const std::string codigo = recortado(t.valor(campoDe(t, "CODIGO")));
    if (codigo.empty() || !esNumero(codigo, 0) || codigo[0] == '-')
        return "el código de artículo \"" + paraMostrar(codigo) + "\" no es un número.";
    if (recortado(t.valor(campoDe(t, "REFERENCIA"))).empty()) return "no tiene referencia.";
    return {};
}

int comprobarFichero(const std::string& path, const std::vector<std::string>& campos,
                     const std::function<std::string(TablaCruda&)>& linea)
{
    const std::string nombre = platform::findExisting(path);
    if (!platform::fileExists(nombre)) throw Fallo{"no existe."};
    TablaCruda t(nombre, false);
    if (!t.ok()) throw Fallo{"no se puede leer como tabla."};
    comprobarDisposicion(t, campos);
    return comprobarRegistros(t, linea);
}
}  // namespace

// Compared by position with the fields of the file, and also the field definitions of the private
// copy that marcarEntrada opens. Changing, adding or moving an entry makes sets written with the
// old layout be refused.
const std::vector<std::string>& CamposLineasConjunto()
{
    static const std::vector<std::string> campos = {
        "CODIGO,N,6,0",    "REFERENCIA,C,13,0", "REF_SECUN,C,13,0", "DESCRIPCIO,C,50,0", "FAMILIA,N,3,0",
        "IVA,N,1,0",       "COSTO_EU,N,10,3",   "COSTOI_EU,N,10,3", "PVP_EU,N,10,3",     "PVP0_EU,N,10,3",
        "PVP1_EU,N,10,3",  "PVP2_EU,N,10,3",    "PVP3_EU,N,10,3",   "PVP4_EU,N,10,3",    "PVP5_EU,N,10,3",
        "PVPN1_EU,N,10,3", "PVPN2_EU,N,10,3",   "PVPN3_EU,N,10,3",  "PVPN4_EU,N,10,3",   "PVPN5_EU,N,10,3",
        "PROVEEDOR,N,3,0", "TIENDA_O,C,30,0",   "TIENDA_D,C,30,0",  "FECHA,D,10,0",      "CANTIDAD,N,8,2",
        "TALLA,C,7,0",     "COLOR,C,15,0",      "TIPO,C,2,0",       "DISENO,C,2,0",      "DISCO,C,1,0",
        "DISCO1,C,1,0",    "OF_INICIO,D,10,0",  "OF_FINAL,D,10,0",  "OF_PVP,N,10,3",     "OF_PVPI,N,10,3",
        "MEDIDA,C,1,0",    "TARA,N,8,3",        "ETIQUETA,C,30,0",  "NUEVO,C,1,0"};
    return campos;
}

const std::vector<std::string>& CamposReferenciasConjunto()
{
    static const std::vector<std::string> campos = {"CODIGO,C,6,0", "REFERENCIA,C,13,0", "DESCRIPCIO,C,50,0"};
    return campos;
}

const std::vector<std::string>& IndicesLineasConjunto()
{
    static const std::vector<std::string> tags = {"DATOS_1,N,N,fecha", "", "DATOS_2,N,N,DTOS (FECHA)+tienda_o+ TIENDA_D",
                                                  ""};
    return tags;
}

std::string EnCarpeta(const std::string& carpeta, const std::string& nombre)
{
    return platform::findExisting(carpeta + "/" + nombre);
}

std::string NombreCopia(const std::string& dirAplicacion, SentidoCopia sentido, const std::string& nombre,
                        platform::DateTime fecha, int tienda)
{
    int ano = 0, mes = 0, dia = 0;
    platform::decodeDate(fecha, ano, mes, dia);
    // The name must contain a dot: without one the last substr would throw. Month and day are not
    // padded, so "datos_tz.dbf" sent on 5 March 2024 to shop 3 becomes
    // "S_datos_tz_2024_3_5_3.dbf". Two receptions with the same date share one name.
    const auto punto = nombre.rfind('.');
    std::string copia = (sentido == SentidoCopia::Salida ? "S_" : "E_") + nombre.substr(0, punto) + "_" +
                        std::to_string(ano) + "_" + std::to_string(mes) + "_" + std::to_string(dia);
    if (sentido == SentidoCopia::Salida) copia += "_" + std::to_string(tienda);
    copia += nombre.substr(punto);
    return EnCarpeta(EnCarpeta(dirAplicacion, kCarpetaTraspasos), copia);
}

ComprobacionConjunto ComprobarConjunto(const std::string& lineas, const std::string& referencias)
{
    ComprobacionConjunto r;
    // Follows the file being checked, so that the handler below names the right one.
    std::string fichero = kLineasConjunto;
    try {
        r.lineas = comprobarFichero(lineas, CamposLineasConjunto(), errorDeLineas);
        // A set without live lines is refused, whereas a references table without rows passes.
        if (r.lineas == 0) throw Fallo{"no tiene ninguna línea."};
        fichero = kReferenciasConjunto;
        r.referencias = comprobarFichero(referencias, CamposReferenciasConjunto(), errorDeReferencias);
        r.valido = true;
    } catch (const Fallo& f) {
        r.error = "El fichero " + fichero + " : " + f.porque;
    }
    return r;
}

}  // namespace purchasing
