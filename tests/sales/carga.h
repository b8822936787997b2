#pragma once
// What several tills left in a shop's files, read as a peer reads them: the records of a
// .dbf straight from its bytes, the sales and lines by number, each article's stock
// against its lines, and every tag of a table against a rebuild of its index file.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "datamodel/udatos.h"
#include "engine/dvparser.h"
#include "engine/navigate.h"
#include "engine/udvfds.h"

namespace salestest {

// One record as its file holds it: each field's text without its blanks.
struct Registro {
    bool borrado = false;
    std::map<std::string, std::string> campos;
    const std::string& operator[](const std::string& n) const { return campos.at(n); }
};

inline std::vector<Registro> LeerDbf(const std::string& ruta)
{
    std::ifstream in(ruta, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Registro> r;
    if (b.size() < 32) return r;
    auto byte = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(b[i])); };
    const std::size_t cuenta = byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
    const std::size_t cabecera = byte(8) | byte(9) << 8, longitud = byte(10) | byte(11) << 8;
    std::vector<std::pair<std::string, std::size_t>> columnas;
    for (std::size_t d = 32; d + 32 <= cabecera && b[d] != '\x0D'; d += 32)
        columnas.emplace_back(std::string(b.c_str() + d), byte(d + 16));
    for (std::size_t n = 0; n < cuenta && cabecera + (n + 1) * longitud <= b.size(); ++n) {
        const std::size_t en = cabecera + n * longitud;
        Registro reg;
        reg.borrado = b[en] == '*';
        std::size_t p = en + 1;
        for (const auto& [nombre, ancho] : columnas) {
            const std::string t = b.substr(p, ancho);
            const auto i = t.find_first_not_of(' ');
            reg.campos[nombre] = i == std::string::npos ? "" : t.substr(i, t.find_last_not_of(' ') - i + 1);
            p += ancho;
        }
        r.push_back(std::move(reg));
    }
    return r;
}

// Quantities as hundredths, so sums of them are exact.
inline long long Centesimas(const std::string& texto) { return std::llround(std::stod(texto) * 100); }

// "1,2,5" or "-" into numbers.
inline std::vector<std::int64_t> Numeros(const std::string& texto)
{
    std::vector<std::int64_t> n;
    if (texto == "-" || texto.empty()) return n;
    std::stringstream s(texto);
    std::string uno;
    while (std::getline(s, uno, ',')) n.push_back(std::stoll(uno));
    return n;
}

// The stock each article holds and what the stored lines of both kinds of sale took of
// it, in hundredths, by article code.
struct Existencias {
    std::map<std::string, long long> guardada, vendida;
};

inline Existencias ExistenciasYLineas(const std::string& datos, const std::string& ano)
{
    Existencias e;
    for (const Registro& a : LeerDbf(datos + "/datos_a.dbf"))
        if (!a.borrado) e.guardada[a["CODIGO"]] = Centesimas(a["EXISTENCIA"]);
    for (const char* f : {"/datos_cl.dbf", "/datos_dl.dbf"})
        for (const Registro& l : LeerDbf(ano + f))
            if (!l.borrado) e.vendida[l["CODIGO"]] += Centesimas(l["CANTIDAD"]);
    return e;
}

// Walks every tag of the table, builds its index file anew and walks again: the same keys
// in the same order, each with the same records (equal keys may list their records in
// another order: a rebuild lists them by record number). What differs, "" when nothing.
inline std::string EtiquetasComoReconstruidas(datamodel::TDM_TABLAS& dm, engine::TDvDbf& t)
{
    const std::vector<datamodel::TagDecl>& tags = dm.Decl(t).tags;
    using Entradas = std::vector<std::pair<std::string, std::int32_t>>;  // key, record
    std::string fallos;
    auto recorrer = [&] {
        std::map<std::string, Entradas> out;
        t.Open();
        for (const datamodel::TagDecl& tag : tags) {
            if (!t.SetOrderToTag(tag.name)) fallos += " no tag " + tag.name;
            Entradas& e = out[tag.name];
            for (t.First(); !t.Eof(); t.Next()) e.emplace_back("", t.RecNo());
        }
        t.CurrentTag();  // the table's work area is the engine's current one
        for (const datamodel::TagDecl& tag : tags) {
            engine::CompiledExpr* clave = engine::AssignExpr(tag.key);
            if (!clave) continue;
            for (auto& [texto, registro] : out[tag.name]) {
                engine::Go(registro);
                const void* v = engine::Evaluate(clave);
                char buf[64] = "<none>";
                if (v && (clave->type == 'C' || clave->type == 'M')) texto = static_cast<const char*>(v);
                else {
                    if (v && clave->type == 'L') std::snprintf(buf, sizeof buf, "%d", *static_cast<const std::int32_t*>(v));
                    else if (v) std::snprintf(buf, sizeof buf, "%.4f", *static_cast<const double*>(v));
                    texto = buf;
                }
            }
            engine::FreeExpr(clave);
        }
        t.Close();
        return out;
    };
    const auto guardadas = recorrer();
    std::string indice = t.DbfFileName();
    indice.replace(indice.size() - 3, 3, "mdx");
    std::filesystem::remove(indice);
    const auto nuevas = recorrer();
    for (const datamodel::TagDecl& tag : tags) {
        const Entradas& a = guardadas.at(tag.name);
        const Entradas& b = nuevas.at(tag.name);
        std::vector<std::string> ka, kb;
        for (const auto& e : a) ka.push_back(e.first);
        for (const auto& e : b) kb.push_back(e.first);
        if (ka != kb)
            fallos += " " + t.Name() + "." + tag.name + ": keys out of order or missing (" + std::to_string(a.size()) +
                      " entries, a rebuild " + std::to_string(b.size()) + ")";
        Entradas sa = a, sb = b;
        std::sort(sa.begin(), sa.end());
        std::sort(sb.begin(), sb.end());
        if (ka == kb && sa != sb) fallos += " " + t.Name() + "." + tag.name + ": another record under a key";
    }
    return fallos;
}

}  // namespace salestest
