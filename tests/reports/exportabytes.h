#pragma once
// The accounting export's files as bytes: a new dBase table's header and the fields of a
// journal line as a new record of the import files holds them, to compare what the export
// wrote with a journal computed by hand.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace reportstest::bytes {

// A field's bytes as a new dBase record holds them.
inline std::string campoC(const std::string& ansi, int ancho) { return (ansi + std::string(ancho, ' ')).substr(0, ancho); }
inline std::string numero(double v, int ancho, int decimales)
{
    char b[64];
    std::snprintf(b, sizeof b, "%*.*f", ancho, decimales, v);
    return b;
}
inline std::string entero(long v, int ancho) { return numero(static_cast<double>(v), ancho, 0); }

struct Campo {
    const char* nombre;
    char tipo;
    int ancho, decimales;
};
// A new table's header: version 3, the date masked as "\0\0\0", the count, the lengths, the
// descriptors and their terminator.
inline std::string cabeceraDbf(const std::vector<Campo>& campos, std::uint32_t registros)
{
    int largo = 1;
    for (const Campo& c : campos) largo += c.ancho;
    const int cab = 32 + 32 * static_cast<int>(campos.size()) + 1;
    std::string h(32, '\0');
    h[0] = 3;
    for (int i = 0; i < 4; ++i) h[4 + i] = static_cast<char>((registros >> (8 * i)) & 0xFF);
    h[8] = static_cast<char>(cab & 0xFF);
    h[9] = static_cast<char>(cab >> 8);
    h[10] = static_cast<char>(largo & 0xFF);
    h[11] = static_cast<char>(largo >> 8);
    for (const Campo& c : campos) {
        std::string d(32, '\0');
        d.replace(0, std::strlen(c.nombre), c.nombre);
        d[11] = c.tipo;
        d[16] = static_cast<char>(c.ancho);
        d[17] = static_cast<char>(c.decimales);
        h += d;
    }
    return h + '\x0D';
}
inline std::string sinFecha(std::string b)
{
    if (b.size() >= 4) b[1] = b[2] = b[3] = '\0';
    return b;
}

inline const std::vector<Campo> kDiario = {
    {"ASIEN", 'N', 6, 0},      {"FECHA", 'D', 8, 0},     {"SUBCTA", 'C', 12, 0},   {"CONTRA", 'C', 12, 0},
    {"PTADEBE", 'N', 16, 2},   {"CONCEPTO", 'C', 25, 0}, {"PTAHABER", 'N', 16, 2}, {"FACTURA", 'N', 8, 0},
    {"BASEIMPO", 'N', 16, 2},  {"IVA", 'N', 5, 2},       {"RECEQUIV", 'N', 5, 2},  {"DOCUMENTO", 'C', 10, 0},
    {"DEPARTA", 'C', 3, 0},    {"CLAVE", 'C', 6, 0},     {"ESTADO", 'C', 1, 0},    {"NCASADO", 'N', 6, 0},
    {"TCASADO", 'N', 1, 0},    {"TRANS", 'N', 6, 0},     {"CAMBIO", 'N', 16, 6},   {"DEBEME", 'N', 16, 2},
    {"HABERME", 'N', 16, 2},   {"AUXILIAR", 'C', 1, 0},  {"SERIE", 'C', 1, 0},     {"SUCURSAL", 'C', 4, 0},
    {"CODDIVISA", 'C', 5, 0},  {"IMPAUXME", 'N', 16, 2}, {"MONEDAUSO", 'C', 1, 0}, {"EURODEBE", 'N', 16, 2},
    {"EUROHABER", 'N', 16, 2}, {"BASEEURO", 'N', 16, 2}, {"NOCONV", 'L', 1, 0},    {"NUMEROINV", 'C', 10, 0},
};
inline const std::vector<Campo> kSubcuentas = {
    {"COD", 'C', 12, 0},       {"TITULO", 'C', 40, 0},    {"NIF", 'C', 15, 0},      {"DOMICILIO", 'C', 35, 0},
    {"POBLACION", 'C', 25, 0}, {"PROVINCIA", 'C', 20, 0}, {"CODPOSTAL", 'C', 5, 0}, {"DIVISA", 'L', 1, 0},
    {"CODDIVISA", 'C', 5, 0},  {"DOCUMENTO", 'L', 1, 0},  {"AJUSTAME", 'L', 1, 0},  {"TIPOIVA", 'C', 1, 0},
};
inline const std::vector<Campo> kComentarios = {{"ASIEN", 'N', 6, 0}, {"CCOMENT", 'C', 40, 0}};

// One journal line as its bytes stand.
struct Apunte {
    const char* subcta;
    const char* contra;
    double ptadebe, ptahaber;
    long factura;
    double baseimpo, iva, eurodebe, eurohaber, baseeuro;
};
inline std::string linea(long asiento, const std::string& fecha, const std::string& concepto, const std::string& documento,
                         const Apunte& a)
{
    return " " + entero(asiento, 6) + fecha + campoC(a.subcta, 12) + campoC(a.contra, 12) + numero(a.ptadebe, 16, 2) +
           campoC(concepto, 25) + numero(a.ptahaber, 16, 2) + entero(a.factura, 8) + numero(a.baseimpo, 16, 2) +
           numero(a.iva, 5, 2) + numero(0, 5, 2) + campoC(documento, 10) + campoC("", 3) + campoC("", 6) + " " +
           entero(0, 6) + entero(0, 1) + entero(0, 6) + numero(0, 16, 6) + numero(0, 16, 2) + numero(0, 16, 2) + "  " +
           campoC("", 4) + campoC("", 5) + numero(0, 16, 2) + "2" + numero(a.eurodebe, 16, 2) + numero(a.eurohaber, 16, 2) +
           numero(a.baseeuro, 16, 2) + "F" + campoC("", 10);
}

// One row of the sub-account file as its bytes stand (the fields the export leaves as a new
// record has them).
struct Subcuenta {
    const char *cod, *titulo, *nif, *domicilio, *poblacion, *provincia, *codpostal;
};
inline std::string fila(const Subcuenta& s)
{
    return " " + campoC(s.cod, 12) + campoC(s.titulo, 40) + campoC(s.nif, 15) + campoC(s.domicilio, 35) +
           campoC(s.poblacion, 25) + campoC(s.provincia, 20) + campoC(s.codpostal, 5) + "F" + campoC("", 5) + "FF" + " ";
}

}  // namespace reportstest::bytes
