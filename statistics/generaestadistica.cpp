#include "statistics/generaestadistica.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "datamodel/sincommit.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/udvfds.h"
#include "platform/core/files.h"
#include "platform/core/money.h"
#include "reports/estadisticaarticulos.h"
#include "statistics/recorridofechas.h"

namespace statistics {

namespace {

// A generation that cannot go on; the form shows the failure text.
struct Fallo {};

// Whether a value of `centimos` hundredths is written into an N field `ancho` wide with
// two decimals: the digits before the point, the point, two decimals and the sign.
bool cabe(std::int64_t centimos, int ancho)
{
    std::int64_t limite = 1;
    for (int i = 0; i < ancho - (centimos < 0 ? 2 : 1); ++i) limite *= 10;
    return centimos < 0 ? -centimos < limite : centimos < limite;
}

// The value a field with two decimals keeps of `v`, in hundredths, as a post writes it.
std::int64_t guardado(double v, int ancho)
{
    const std::string texto = engine::FixedText(v, 2);
    if (static_cast<int>(texto.size()) > ancho) throw Fallo{};
    double leido = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), leido);
    return std::llround(leido * 100.0);
}

// A running sum in hundredths plus an addition in ten-thousandths, rounded as the field
// stores it. Whole hundredths add exactly; otherwise the field's rounding of the two
// values' sum decides, as a post of (stored value + addition) would.
void sumar(std::int64_t& centimos, std::int64_t diezmilesimas, int ancho)
{
    if (diezmilesimas % 100 == 0) centimos += diezmilesimas / 100;
    else centimos = guardado(static_cast<double>(centimos) / 100.0 + static_cast<double>(diezmilesimas) / 10000.0, ancho);
    if (!cabe(centimos, ancho)) throw Fallo{};
}

// The figures of one side (purchases or sales) of an article, as its fields would hold them.
struct Lado {
    bool visto = false;
    std::uint16_t meses = 0;  // the months whose fields a line wrote
    std::int64_t uds = 0, imp = 0;
    std::array<std::int64_t, 12> udsMes{}, impMes{};
    std::int64_t mi = 0, ma = 0, ult = 0, med = 0;  // hundredths
    double fechaMi = 0, fechaMa = 0, fechaUlt = 0;  // 0: blank

    // One line: its month 1..12, units in hundredths, amount and unit price in
    // ten-thousandths, date.
    void Anadir(int mes, std::int64_t cantidad, std::int64_t importe, std::int64_t precio, double fecha)
    {
        const double p = static_cast<double>(precio) / 10000.0;
        visto = true;
        meses |= static_cast<std::uint16_t>(1u << (mes - 1));
        sumar(udsMes[mes - 1], cantidad * 100, 8);
        sumar(uds, cantidad * 100, 8);
        sumar(impMes[mes - 1], importe, 9);
        sumar(imp, importe, 9);
        if (fechaUlt <= fecha) {
            fechaUlt = fecha;
            ult = guardado(p, 9);
        }
        // A lowest or highest price of 0 counts as unset.
        if (mi == 0) {
            mi = guardado(p, 9);
            fechaMi = fecha;
        }
        if (ma == 0) {
            ma = guardado(p, 9);
            fechaMa = fecha;
        }
        if (p <= static_cast<double>(mi) / 100.0) {
            mi = guardado(p, 9);
            fechaMi = fecha;
        }
        if (p >= static_cast<double>(ma) / 100.0) {
            ma = guardado(p, 9);
            fechaMa = fecha;
        }
        med = uds == 0 ? 0 : guardado((static_cast<double>(imp) / 100.0) / (static_cast<double>(uds) / 100.0), 9);
    }
};

struct Figuras {
    int recno = 0;  // the article's statistics record
    Lado compras, ventas;
};
using PorCodigo = std::unordered_map<int, Figuras>;

// A four-decimal value (half to even), in ten-thousandths.
std::int64_t cuatro(double v) { return platform::Money::fromDouble(v).raw(); }

int mesDe(double fecha)
{
    int a = 0, m = 0, d = 0;
    platform::decodeDate(platform::DateTime{fecha}, a, m, d);
    return m;
}

// VAL() of a text: a number at its start after blanks, else 0.
double valor(const std::string& texto)
{
    std::size_t i = texto.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    if (texto[i] == '+') ++i;
    double v = 0;
    std::from_chars(texto.data() + i, texto.data() + texto.size(), v);
    return v;
}

// One sale line kept for its article, with the key of the line tables' first tag
// (document number and line, descending) to be visited in that order.
struct LineaVenta {
    std::array<char, 16> clave;
    int recno;
    int codigo;
    double fecha;
    std::int64_t cantidad;  // hundredths
    double importe;
};

void cerrar(engine::TDvDbf& t)
{
    try {
        t.Close();
    } catch (...) {
        // Closed as far as it goes.
    }
}

// The engine's errors are only recorded during the walks: one recorded stops the generation.
void comprobarMotor()
{
    if (engine::ErrorCode() != 0) throw Fallo{};
}

// The statistics records: the first (lowest) record of each code, as a seek on the code
// tag finds it.
PorCodigo registros(engine::TDvDbf& temp)
{
    PorCodigo porCodigo;
    temp.First();
    platform::Field& codigo = temp.FieldByName("CODIGO");
    temp.RunReads([&] {
        porCodigo.clear();
        for (; !temp.Eof(); temp.Next())
            porCodigo.try_emplace(static_cast<int>(codigo.AsInteger())).first->second.recno = temp.RecNo();
    });
    return porCodigo;
}

// The fields a sales walk reads, found once per run of reads.
struct CamposVenta {
    CamposVenta(engine::TDvDbf& t, const char* campoImporte)
        : albaran(t.FieldByName("N_ALBARAN")),
          linea(t.FieldByName("N_LINEA")),
          fecha(t.FieldByName("FECHA")),
          codigo(t.FieldByName("CODIGO")),
          cantidad(t.FieldByName("CANTIDAD")),
          importe(campoImporte ? &t.FieldByName(campoImporte) : nullptr)
    {
    }
    platform::Field &albaran, &linea, &fecha, &codigo, &cantidad;
    platform::Field* importe;  // none: the amounts are 0
};

// A sales walk: the lines dated in the range, in the order of the table's first tag.
void acumularVentas(engine::TDvDbf& t, FaseEstadistica fase, const PeticionEstadistica& p, PorCodigo& porCodigo,
                    const AvanceEstadistica& avance)
{
    std::vector<LineaVenta> lineas;
    int visitados = 0;
    const int total = [&] {
        AbrirEnOrden(t, "DATOS_1");
        return t.RecCount();
    }();
    const char* campoImporte = p.modoPrecios == "C" ? "IMPORTE" : p.modoPrecios == "S" ? "IMPORTEN" : nullptr;
    std::optional<CamposVenta> c;
    RecorrerFechas(
        t, "DATOS_3", p.desde, p.hasta,
        [&] {
            lineas.clear();
            visitados = 0;
            c.emplace(t, campoImporte);
        },
        [&] {
            if (avance && ++visitados % 4096 == 0) avance(fase, visitados, total);
            comprobarMotor();
            const int cod = static_cast<int>(c->codigo.AsInteger());
            if (porCodigo.find(cod) == porCodigo.end()) return;
            const std::string n = c->albaran.AsString();
            // The first tag leaves out the lines of no document number.
            if (!(valor(n) > 0)) return;
            LineaVenta l{};
            std::memset(l.clave.data(), ' ', 6);
            std::memcpy(l.clave.data(), n.data(), std::min<std::size_t>(n.size(), 6));
            char str[16];
            std::snprintf(str, sizeof str, "%10lld", static_cast<long long>(c->linea.AsInteger()));
            std::memcpy(l.clave.data() + 6, str, 10);
            l.recno = t.RecNo();
            l.codigo = cod;
            l.fecha = c->fecha.AsDateTime().value;
            l.cantidad = std::llround(c->cantidad.AsFloat() * 100.0);
            l.importe = c->importe ? c->importe->AsFloat() : 0.0;
            lineas.push_back(l);
        });
    if (avance) avance(fase, visitados, total);
    comprobarMotor();
    std::sort(lineas.begin(), lineas.end(), [](const LineaVenta& a, const LineaVenta& b) {
        const int c = std::memcmp(a.clave.data(), b.clave.data(), a.clave.size());
        return c != 0 ? c > 0 : a.recno < b.recno;
    });
    for (const LineaVenta& l : lineas) {
        const double cant = static_cast<double>(l.cantidad) / 100.0;
        const std::int64_t precio = l.cantidad == 0 ? 0 : cuatro(l.importe / cant);
        porCodigo[l.codigo].ventas.Anadir(mesDe(l.fecha), l.cantidad, cuatro(l.importe), precio, l.fecha);
    }
}

// The purchase walk: every purchase line in the order of its table's first tag, dated by
// its delivery header; a line without its header is skipped.
void acumularCompras(datamodel::TDM_TABLAS& dm, const PeticionEstadistica& p, PorCodigo& porCodigo,
                     const AvanceEstadistica& avance)
{
    engine::TDvDbf& det = dm.TB_COMPRAS_DET;
    engine::TDvDbf& cab = dm.TB_COMPRAS_CAB;
    AbrirEnOrden(det, "DATOS_1");
    AbrirEnOrden(cab, "DATOS_1");
    const int total = det.RecCount();
    const char* campoCosto = p.modoPrecios == "C" ? "COSTOI_EU" : p.modoPrecios == "S" ? "COSTO_EU" : nullptr;
    platform::Field& albaran = det.FieldByName("N_ALBARAN");
    platform::Field& codigo = det.FieldByName("CODIGO");
    platform::Field& cantidad = det.FieldByName("CANTIDAD");
    platform::Field* costo = campoCosto ? &det.FieldByName(campoCosto) : nullptr;
    platform::Field& fechaCab = cab.FieldByName("FECHA");
    // The lines of one delivery follow each other: its header is sought once.
    std::string ultimo;
    bool hayCabecera = false;
    double fecha = 0;
    int visitados = 0;
    for (; !det.Eof(); det.Next()) {
        if (avance && ++visitados % 4096 == 0) avance(FaseEstadistica::Compras, visitados, total);
        comprobarMotor();
        const std::string n = albaran.AsString();
        if (n != ultimo || visitados == 1) {
            ultimo = n;
            hayCabecera = cab.FindExact(n);
            fecha = hayCabecera ? fechaCab.AsDateTime().value : 0;
        }
        if (!hayCabecera || fecha < p.desde.value || fecha > p.hasta.value || fecha == 0) continue;
        auto it = porCodigo.find(static_cast<int>(codigo.AsInteger()));
        if (it == porCodigo.end()) continue;
        const std::int64_t cant = std::llround(cantidad.AsFloat() * 100.0);
        const double c = costo ? costo->AsFloat() : 0.0;
        it->second.compras.Anadir(mesDe(fecha), cant, cuatro(static_cast<double>(cant) / 100.0 * c), cuatro(c), fecha);
    }
    if (avance) avance(FaseEstadistica::Compras, visitados, total);
    comprobarMotor();
}

void fijar(engine::TDvDbf& t, const std::string& campo, std::int64_t centimos)
{
    t.FieldByName(campo).SetAsFloat(static_cast<double>(centimos) / 100.0);
}
void fijarFecha(engine::TDvDbf& t, const std::string& campo, double fecha)
{
    if (fecha != 0) t.FieldByName(campo).SetAsDateTime(platform::DateTime{fecha});
}

// The fields a post per line would have written on one side ("CP" or "VT").
void escribirLado(engine::TDvDbf& t, const Lado& l, const std::string& lado)
{
    if (!l.visto) return;
    char nombre[16];
    for (int m = 1; m <= 12; ++m) {
        if (!(l.meses & (1u << (m - 1)))) continue;
        std::snprintf(nombre, sizeof nombre, "UDS_%s_%02d", lado.c_str(), m);
        fijar(t, nombre, l.udsMes[static_cast<std::size_t>(m - 1)]);
        std::snprintf(nombre, sizeof nombre, "IMP_%s_%02d", lado.c_str(), m);
        fijar(t, nombre, l.impMes[static_cast<std::size_t>(m - 1)]);
    }
    fijar(t, "UDS_" + lado, l.uds);
    fijar(t, "IMP_" + lado, l.imp);
    fijar(t, lado + "_MI", l.mi);
    fijarFecha(t, "FECHA" + lado + "_MI", l.fechaMi);
    fijar(t, lado + "_MA", l.ma);
    fijarFecha(t, "FECHA" + lado + "_MA", l.fechaMa);
    fijar(t, "IMP_ULT_" + lado, l.ult);
    fijarFecha(t, "ULT_" + lado, l.fechaUlt);
    fijar(t, lado + "_MED", l.med);
}

// Each article's figures into its record of the new file, before its tags are built.
void escribir(engine::TDvDbf& temp, const PorCodigo& porCodigo)
{
    std::vector<const Figuras*> enOrden;
    for (const auto& e : porCodigo)
        if (e.second.ventas.visto || e.second.compras.visto) enOrden.push_back(&e.second);
    std::sort(enOrden.begin(), enOrden.end(), [](const Figuras* a, const Figuras* b) { return a->recno < b->recno; });
    datamodel::SinCommitPorRegistro sinCommits;
    for (const Figuras* f : enOrden) {
        temp.Go(f->recno);
        temp.Edit();
        escribirLado(temp, f->compras, "CP");
        escribirLado(temp, f->ventas, "VT");
        temp.Post();
    }
    comprobarMotor();
}

// The engine's immediate errors as they were, whatever the generation switched.
class ExcepcionesMotor {
public:
    ExcepcionesMotor() : antes_(engine::EngineExceptionsOn()) {}
    ~ExcepcionesMotor() { antes_ ? engine::EngineExceptionsOn() : engine::EngineExceptionsOff(); }
    ExcepcionesMotor(const ExcepcionesMotor&) = delete;
    ExcepcionesMotor& operator=(const ExcepcionesMotor&) = delete;

private:
    bool antes_;
};

}  // namespace

std::string TextoFalloEstadistica()
{
    return "Se ha producido un Error: \rNo se puede generar el Fichero de Estadisticas.\rCompruebe que nadie tiene "
           "abierto este proceso en otro terminal.";
}

ResultadoEstadistica GenerarEstadistica(datamodel::TDM_TABLAS& dm, engine::TDvDbf& tabla, engine::TDvDbf& temp,
                                        const PeticionEstadistica& p, const AvanceEstadistica& avance)
{
    auto cerrarTodo = [&](bool tambienEstadistica) {
        for (engine::TDvDbf* t : {&dm.TB_CTDO_DET, &dm.TB_CDTO_DET, &dm.TB_COMPRAS_DET, &dm.TB_COMPRAS_CAB}) cerrar(*t);
        if (tambienEstadistica) cerrar(tabla);
        cerrar(temp);
    };
    cerrar(tabla);
    cerrar(temp);
    // A desktop that shows the file holds it open: Linux would let the file go from under
    // it, so the generation first takes it for itself and is refused while anyone has it.
    const std::string ruta = reports::RutaEstadistica(p.dirDatos);
    platform::File propio;
    if (platform::fileExists(ruta) && propio.open(ruta, platform::fmode::kExclusiveReadWrite) != 0) {
        cerrarTodo(true);
        return ResultadoEstadistica::Rechazada;
    }
    ExcepcionesMotor excepciones;
    try {
        if (!reports::BorrarEstadistica(p.dirDatos)) throw Fallo{};
        propio.close();
        const std::string articulos = datamodel::TablePath(*datamodel::FindTable("TB_ARTICULOS"), p.dirDatos, 0);
        engine::EngineExceptionsOn();
        engine::SetErrorCode(0);
        temp.SetExclusive(true);
        temp.SetHideDeletedRecs(true);
        temp.Open();
        {
            datamodel::SinCommitPorRegistro sinCommits;
            temp.AppendFrom(articulos);
        }
        if (engine::ErrorCode() != 0) throw Fallo{};
        engine::EngineExceptionsOff();
        PorCodigo porCodigo = registros(temp);
        comprobarMotor();
        acumularVentas(dm.TB_CTDO_DET, FaseEstadistica::Tickets, p, porCodigo, avance);
        acumularVentas(dm.TB_CDTO_DET, FaseEstadistica::Albaranes, p, porCodigo, avance);
        acumularCompras(dm, p, porCodigo, avance);
        escribir(temp, porCodigo);
        temp.Close();
        comprobarMotor();
        tabla.SetExclusive(true);
        tabla.SetHideDeletedRecs(true);
        tabla.Open();
        tabla.Reindex();
        tabla.SetOrderToTag("DATOS_1");
        tabla.First();
        comprobarMotor();
    } catch (...) {
        engine::SetErrorCode(0);
        cerrarTodo(true);
        return ResultadoEstadistica::Fallida;
    }
    cerrarTodo(false);
    return ResultadoEstadistica::Hecha;
}

}  // namespace statistics
