#include "statistics/resumencliente.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "statistics/resumenz.h"

namespace statistics {

namespace {

using datamodel::FieldClass;

std::int64_t centimos(double v) { return std::llround(v * 100.0); }

const std::vector<CampoTrabajo> kSumasLinea = {
    {"PRECIO", 'N', 9, 2, FieldClass::TDvFloatField},
    {"UDS", 'N', 9, 2, FieldClass::TDvFloatField},
    {"ALBARAN", 'N', 6, 0, FieldClass::TDvIntegerField},
    {"FECHA", 'D', 8, 0, FieldClass::TDvDateField},
};

// A line of the client met on the way, kept until the lines are put in date order.
struct LineaLeida {
    platform::DateTime fecha{};
    int registro = 0;
    LineaCliente linea;
    std::string albaran;  // as the line holds it
};

// The client's notes by the client tag, each as the key its lines carry (the header's
// C_ALBARAN, which the data module copies into them); a header without a number has no
// lines.
std::vector<std::string> AlbaranesDe(engine::TDvDbf& cab, int cliente)
{
    std::vector<std::string> claves;
    cab.SetOrderToTag("DATOS_3");
    if (!cab.FindExact(std::to_string(cliente))) return claves;
    platform::Field& codigo = cab.FieldByName("CLIENTE");
    platform::Field& numero = cab.FieldByName("C_ALBARAN");
    for (; !cab.Eof() && codigo.AsInteger() == cliente; cab.Next())
        if (!::AllTrim(numero.AsString()).empty()) claves.push_back(cab.FieldAsKey("C_ALBARAN"));
    return claves;
}

// The lines of those notes dated within the range, by the lines' note tag, in the order
// of their date tag (the same date in the order they were written).
std::vector<LineaLeida> LineasDe(engine::TDvDbf& det, const std::vector<std::string>& claves, platform::DateTime desde,
                                 platform::DateTime hasta)
{
    std::vector<LineaLeida> leidas;
    det.SetOrderToTag("DATOS_1");
    platform::Field& albaran = det.FieldByName("N_ALBARAN");
    platform::Field& fecha = det.FieldByName("FECHA");
    auto texto = [&](const char* campo) { return det.FieldByName(campo).AsString(); };
    auto entero = [&](const char* campo) { return static_cast<int>(det.FieldByName(campo).AsInteger()); };
    for (const std::string& clave : claves) {
        if (!det.Find(clave)) continue;
        for (; !det.Eof() && det.FieldAsKey("N_ALBARAN") == clave; det.Next()) {
            const platform::DateTime dia = fecha.AsDateTime();
            if (dia.value < desde.value || dia.value > hasta.value) continue;
            LineaLeida l;
            l.fecha = dia;
            l.registro = det.RecNo();
            l.albaran = albaran.AsString();
            l.linea = {0,
                       dia,
                       entero("CODIGO"),
                       texto("REFERENCIA"),
                       texto("DESCRIPCIO"),
                       entero("FAMILIA"),
                       entero("T_IVA"),
                       centimos(det.FieldByName("IMPORTE").AsFloat()),
                       centimos(det.FieldByName("CANTIDAD").AsFloat())};
            leidas.push_back(std::move(l));
        }
    }
    std::sort(leidas.begin(), leidas.end(), [](const LineaLeida& a, const LineaLeida& b) {
        return a.fecha.value != b.fecha.value ? a.fecha.value < b.fecha.value : a.registro < b.registro;
    });
    return leidas;
}

void abrir(engine::TDvDbf& t)
{
    if (t.Active()) return;
    t.SetHideDeletedRecs(true);
    t.Open();
}

void EscribirLineas(const std::string& ruta, const std::vector<LineaCliente>& filas)
{
    for (const LineaCliente& l : filas) {
        const std::string de = "del albarán " + std::to_string(l.albaran);
        if (!CabeEnCampo(l.precio, 9)) throw ErrorResumen(TextoSumaAncha("PRECIO", de));
        if (!CabeEnCampo(l.unidades, 9)) throw ErrorResumen(TextoSumaAncha("UDS", de));
    }
    EscrituraTrabajo carga(ruta, DeclaracionLineasCliente());
    const CabezaDatosZ cabeza(carga);
    const int precio = carga.Ranura("PRECIO"), uds = carga.Ranura("UDS"), albaran = carga.Ranura("ALBARAN"),
              fecha = carga.Ranura("FECHA");
    for (const LineaCliente& l : filas) {
        carga.Fila();
        cabeza.Escribir(carga, l.codigo, l.referencia, l.descripcion, l.familia, l.iva);
        carga.Centimos(precio, l.precio);
        carga.Centimos(uds, l.unidades);
        carga.Entero(albaran, l.albaran);
        carga.Fecha(fecha, platform::dateToStr(l.fecha));
        carga.Anadir();
    }
    carga.Cerrar();
}

}  // namespace

datamodel::TableDecl DeclaracionLineasCliente() { return DeclaracionDatosZCon(kSumasLinea); }

void ConfigurarLineasCliente(engine::TDvDbf& tabla, const std::string& ruta)
{
    datamodel::ConfigureTable(tabla, DeclaracionLineasCliente());
    tabla.CreateIfNotFound = true;
    tabla.SetDbfFileName(ruta);
}

bool LeerAlbaran(const std::string& texto, int& numero)
{
    const std::string t = ::AllTrim(texto);
    const std::size_t desde = !t.empty() && t[0] == '-' ? 1 : 0;
    if (t.size() <= desde || t.size() > 6) return false;
    for (std::size_t i = desde; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    numero = std::stoi(t);
    return true;
}

std::string TextoAlbaranMal(const std::string& albaran, platform::DateTime fecha)
{
    return "Error en los Albaranes :\rEl Nº de Albarán \"" + ::AllTrim(albaran) + "\" de una línea del " +
           platform::dateToStr(fecha) + " no es un número entero.\rCorrija la línea y repita la consulta.";
}

ResultadoCliente RellenarCliente(datamodel::TDM_TABLAS& dm, const PeticionCliente& p, const std::string& ruta)
{
    engine::TDvDbf& det = dm.TB_CDTO_DET;
    engine::TDvDbf& cab = dm.TB_CDTO_CAB;
    abrir(det);
    abrir(cab);
    det.SetWhileTo("");
    det.SetFilterTo("");

    // A client's notes through the client tag and their lines through the note tag: a line
    // whose header is missing is never reached, and no other client's document is read.
    const bool porLinea = p.diseno == DisenoCliente::PorLinea;
    ResultadoCliente r;
    std::vector<ArticuloZ> articulos;
    std::unordered_map<int, std::size_t> posicion;  // article code -> its row
    std::vector<LineaCliente> lineas;
    det.DisableControls();
    std::vector<LineaLeida> leidas;
    try {
        leidas = LineasDe(det, AlbaranesDe(cab, p.cliente), p.desde, p.hasta);
    } catch (...) {
        det.EnableControls();
        throw;
    }
    det.EnableControls();
    for (LineaLeida& l : leidas) {
        LineaCliente& c = l.linea;
        if (porLinea) {
            // The per-line row holds the number as a whole number: say which note is wrong.
            if (!LeerAlbaran(l.albaran, c.albaran)) throw ErrorResumen(TextoAlbaranMal(l.albaran, l.fecha));
            lineas.push_back(c);
        } else {
            auto [it, nuevo] = posicion.try_emplace(c.codigo, articulos.size());
            if (nuevo) {
                ArticuloZ a;
                a.codigo = c.codigo;
                a.referencia = c.referencia;
                a.descripcion = c.descripcion;
                a.familia = c.familia;
                // The line's tax slot: the rate itself does not fit the one-digit field.
                a.iva = c.iva;
                a.hayCredito = true;
                articulos.push_back(std::move(a));
            }
            ArticuloZ& a = articulos[it->second];
            a.importeCredito += c.precio;
            a.unidadesCredito += c.unidades;
        }
        r.unidades += platform::Money::fromRaw(c.unidades * 100);
        r.importe += platform::Money::fromRaw(c.precio * 100);
    }
    if (porLinea) {
        EscribirLineas(ruta, lineas);
        r.filas = lineas.size();
    } else {
        if (p.tallas) CopiarTallasYColores(dm, articulos);
        EscribirDatosZ(ruta, DisenoZ::Doce, articulos);
        r.filas = articulos.size();
    }
    return r;
}

}  // namespace statistics
