#pragma once
// The shop of the counter benchmarks: 200,000 articles in 40 families, their tax types 1
// to 4, tariffs 0 and 3 and one in ten on offer today, each with 3 references (its main
// EAN-13, its secondary code and one more); 100 weighed articles behind the scale's
// references "#00" to "#99"; and a year of 200,000 cash sales with 1,000,000 lines, each
// line with its sale's date, its article's family and tax slot.
// Written once into a folder on a local disk (not a memory file system) and reused. Its
// tables are written without record rules and their indexes built afterwards, as a
// restored backup leaves them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"

namespace tiendagrande {

inline constexpr int kAno = 2014;
inline constexpr int kArticulos = 200000;
inline constexpr int kCodigosPorArticulo = 3;
inline constexpr int kTickets = 200000;
inline constexpr int kLineasPorTicket = 5;
inline constexpr int kFamilias = 40;
inline constexpr int kArticulosDeBascula = 100;  // articles 1 to 100: "#00" to "#99"

// The date of the n-th (from 1) of `total` documents of the year, written in date order as a
// shop writes them day by day over the year's 365 days.
inline platform::DateTime diaDelAno(int n, int total)
{
    const long long dia = static_cast<long long>(n - 1) * 365 / total;
    return platform::DateTime{platform::encodeDate(kAno, 1, 1).value + static_cast<double>(dia)};
}

// The bench's folder: VENDARO_BENCH_DIR, or the bench's own default.
inline std::string carpeta(const char* porDefecto)
{
    const char* d = std::getenv("VENDARO_BENCH_DIR");
    return d && *d ? d : porDefecto;
}

// A table of the data module written as it stands, with no record rule, its tags built
// once all records are in.
class Carga {
public:
    Carga(const char* componente, const std::string& path)
    {
        const datamodel::TableDecl& decl = *datamodel::FindTable(componente);
        datamodel::ConfigureTable(t, decl);
        indices_ = t.IndexList;
        t.IndexList.clear();
        std::filesystem::remove(path);
        std::filesystem::remove(std::filesystem::path(path).replace_extension(".mdx"));
        t.SetDbfFileName(path);
        t.CreateIfNotFound = true;
        t.Open();
    }
    ~Carga()
    {
        t.Close();
        t.IndexList = indices_;
        t.Open();  // builds the missing index with every tag
        t.Close();
    }
    engine::TDvDbf t;

private:
    std::vector<std::string> indices_;
};

// The n-th bar code of an article: an EAN-13 of country prefix 84 with its check digit.
inline std::string barras(int articulo, int n)
{
    char text[32];
    std::snprintf(text, sizeof text, "84%09d%d", articulo, n);
    int suma = 0;
    for (int i = 0; i < 12; ++i) suma += (text[i] - '0') * (i % 2 ? 3 : 1);
    text[12] = static_cast<char>('0' + (10 - suma % 10) % 10);
    text[13] = '\0';
    return text;
}

// The scale's reference of a weighed article (1 to 100), and a label it prints for it.
inline std::string referenciaBascula(int articulo)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02d", articulo - 1);
    return text;
}
inline std::string etiquetaBascula(int articulo, int centimos)
{
    char text[16];
    std::snprintf(text, sizeof text, "11111%02d%05d", articulo - 1, centimos % 100000);
    return text;
}

// `articulos` articles in `datos` ("datos_a.dbf"), each with `codigos` bar codes in the
// references file ("datos_r.dbf"), the first of them its main reference.
inline void escribirArticulos(const std::string& datos, int articulos, int codigos)
{
    Carga a("TB_ARTICULOS", datos + "/datos_a.dbf");
    Carga r("TB_REFERENCIA", datos + "/datos_r.dbf");
    for (int i = 1; i <= articulos; ++i) {
        a.t.Append();
        a.t.FieldByName("CODIGO").SetAsInteger(i);
        a.t.FieldByName("REFERENCIA").SetAsString(barras(i, 0));
        a.t.FieldByName("DESCRIPCIO").SetAsString("ARTICULO " + std::to_string(i));
        if (codigos > 1) a.t.FieldByName("REF_SECUN").SetAsString(barras(i, 1));
        a.t.FieldByName("FAMILIA").SetAsInteger(1 + i % kFamilias);
        a.t.FieldByName("IVA").SetAsInteger(1 + i % 4);
        a.t.FieldByName("PVP0_EU").SetAsFloat(1.21 + i % 100);
        a.t.FieldByName("PVP_EU").SetAsFloat(1.0 + i % 100);
        a.t.FieldByName("PVP3_EU").SetAsFloat(1.1 + i % 100);
        a.t.FieldByName("PVPN3_EU").SetAsFloat(0.9 + i % 100);
        a.t.FieldByName("COSTO_EU").SetAsFloat(0.5 + i % 100);
        a.t.FieldByName("EXISTENCIA").SetAsFloat(50);
        a.t.FieldByName("STOCK_M").SetAsFloat(5);
        if (i % 10 == 0) {
            // On offer through the whole year and the next ones.
            a.t.FieldByName("OF_INICIO").SetValue(platform::encodeDate(2000, 1, 1));
            a.t.FieldByName("OF_FINAL").SetValue(platform::encodeDate(2099, 12, 31));
            a.t.FieldByName("OF_PVPI").SetAsFloat(1.0 + i % 100);
            a.t.FieldByName("OF_PVP").SetAsFloat(0.8 + i % 100);
        }
        a.t.Post();
        for (int n = 0; n < codigos; ++n) {
            r.t.Append();
            r.t.FieldByName("REFERENCIA").SetAsString(barras(i, n));
            r.t.FieldByName("CODIGO").SetAsString(std::to_string(i));
            r.t.FieldByName("DESCRIPCIO").SetAsString("ARTICULO " + std::to_string(i));
            r.t.Post();
        }
    }
}

// The scale's references of the weighed articles.
inline void escribirReferenciasDeBascula(const std::string& datos)
{
    engine::TDvDbf r;
    datamodel::ConfigureTable(r, *datamodel::FindTable("TB_REFERENCIA"));
    r.SetDbfFileName(datos + "/datos_r.dbf");
    r.Open();
    for (int i = 1; i <= kArticulosDeBascula; ++i) {
        r.Append();
        r.FieldByName("REFERENCIA").SetAsString(referenciaBascula(i));
        r.FieldByName("CODIGO").SetAsString(std::to_string(i));
        r.FieldByName("DESCRIPCIO").SetAsString("ARTICULO " + std::to_string(i));
        r.Post();
    }
    r.Close();
}

inline void escribirTienda(const std::string& datos)
{
    std::filesystem::create_directories(datos + "/" + std::to_string(kAno));
    {
        Carga c("TB_CONTROL", datos + "/control.dbf");
        c.t.Append();
        c.t.FieldByName("REFERENCIA").SetAsString(std::to_string(kAno));
        c.t.FieldByName("N_CONTADO").SetAsInteger(kTickets);
        c.t.Post();
    }
    escribirArticulos(datos, kArticulos, kCodigosPorArticulo);
    escribirReferenciasDeBascula(datos);
    const std::string ano = datos + "/" + std::to_string(kAno);
    Carga cab("TB_CTDO_CAB", ano + "/datos_cc.dbf");
    Carga det("TB_CTDO_DET", ano + "/datos_cl.dbf");
    for (int v = 1; v <= kTickets; ++v) {
        cab.t.Append();
        cab.t.FieldByName("N_ALBARAN").SetAsInteger(v);
        cab.t.FieldByName("C_ALBARAN").SetAsString(std::to_string(v));
        cab.t.FieldByName("FECHA").SetValue(diaDelAno(v, kTickets));
        cab.t.FieldByName("OPERADOR").SetAsInteger(1);
        cab.t.FieldByName("TOTAL_EU").SetAsFloat(1.21 * kLineasPorTicket);
        cab.t.Post();
        for (int l = 1; l <= kLineasPorTicket; ++l) {
            const int articulo = 1 + (v * 37 + l * 101) % kArticulos;
            det.t.Append();
            det.t.FieldByName("N_ALBARAN").SetAsString(std::to_string(v));
            det.t.FieldByName("N_LINEA").SetAsInteger(l);
            det.t.FieldByName("FECHA").SetValue(diaDelAno(v, kTickets));
            det.t.FieldByName("CODIGO").SetAsInteger(articulo);
            det.t.FieldByName("FAMILIA").SetAsInteger(1 + articulo % kFamilias);
            det.t.FieldByName("T_IVA").SetAsInteger(1 + articulo % 4);
            det.t.FieldByName("REFERENCIA").SetAsString(barras(articulo, 0));
            det.t.FieldByName("DESCRIPCIO").SetAsString("ARTICULO " + std::to_string(articulo));
            det.t.FieldByName("CANTIDAD").SetAsFloat(1);
            det.t.FieldByName("PVP").SetAsFloat(1.21);
            det.t.FieldByName("IMPORTE").SetAsFloat(1.21);
            det.t.Post();
        }
    }
}

// The shop in `carpeta`/Datos, written when it is not complete there yet.
inline void prepararTienda(const std::string& carpeta)
{
    // The mark names the shop's make: a folder of an older one is written again.
    const std::string listo = carpeta + "/.completo-lineas-por-dias";
    if (std::filesystem::exists(listo)) return;
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    escribirTienda(carpeta + "/Datos");
    engine::ShutdownAreas();
    std::ofstream(listo) << "ok\n";
}

// The shop's parties, for the listing benchmarks: `clientes` clients ("datos_c.dbf") and
// `proveedores` suppliers ("datos_p.dbf") with their addresses and phones, names in code order.
inline constexpr int kClientes = 20000;
inline constexpr int kProveedores = 2000;

inline void escribirTerceros(const std::string& datos, int clientes, int proveedores)
{
    const std::pair<const char*, const char*> tablas[] = {{"TB_CLIENTES", "/datos_c.dbf"},
                                                          {"TB_PROVEEDORES", "/datos_p.dbf"}};
    for (const auto& tabla : tablas) {
        const bool sonClientes = std::string(tabla.first) == "TB_CLIENTES";
        Carga t(tabla.first, datos + tabla.second);
        const int cuantos = sonClientes ? clientes : proveedores;
        for (int i = 1; i <= cuantos; ++i) {
            char nombre[48];
            std::snprintf(nombre, sizeof nombre, "%s %05d", sonClientes ? "CLIENTE" : "PROVEEDOR", i);
            t.t.Append();
            t.t.FieldByName("CODIGO").SetAsInteger(i);
            t.t.FieldByName("NOMBRE").SetAsString(nombre);
            t.t.FieldByName("NIF").SetAsString(std::to_string(10000000 + i) + "X");
            t.t.FieldByName("DOMICILIO").SetAsString("CALLE MAYOR " + std::to_string(i));
            t.t.FieldByName("TELEFONO").SetAsInteger(910000000 + i);
            t.t.FieldByName("FAX").SetAsInteger(920000000 + i);
            t.t.FieldByName("LOCALIDAD").SetAsString("MADRID");
            t.t.FieldByName("CODPOSTAL").SetAsInteger(28000 + i % 100);
            t.t.FieldByName("PROVINCIA").SetAsString("MADRID");
            t.t.Post();
        }
    }
}

// The shop of prepararTienda with its parties added, written once.
inline void prepararTerceros(const std::string& carpeta)
{
    prepararTienda(carpeta);
    const std::string listo = carpeta + "/.completo-terceros";
    if (std::filesystem::exists(listo)) return;
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    escribirTerceros(carpeta + "/Datos", kClientes, kProveedores);
    engine::ShutdownAreas();
    std::ofstream(listo) << "ok\n";
}

}  // namespace tiendagrande
