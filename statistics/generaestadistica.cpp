#include "statistics/generaestadistica.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "datamodel/sincommit.h"
#include "datamodel/udatos.h"
#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/navigate.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/files.h"
#include "platform/core/money.h"
#include "platform/core/redondeo.h"
#include "reports/estadisticaarticulos.h"
#include "statistics/costelinea.h"
#include "statistics/escrituratrabajo.h"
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

// A value in ten-thousandths as a field with two decimals keeps it, in hundredths; one too
// wide for the field stops the generation.
std::int64_t guardado(std::int64_t diezmilesimas, int ancho)
{
    const std::int64_t centimos = platform::Centimos(platform::Money::fromRaw(diezmilesimas));
    if (!cabe(centimos, ancho)) throw Fallo{};
    return centimos;
}

// A running sum in hundredths plus an addition in ten-thousandths, as the field stores the
// exact sum: a half cent goes away from zero however the addition was held.
void sumar(std::int64_t& centimos, std::int64_t diezmilesimas, int ancho)
{
    centimos = guardado(centimos * 100 + diezmilesimas, ancho);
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
        visto = true;
        meses |= static_cast<std::uint16_t>(1u << (mes - 1));
        sumar(udsMes[mes - 1], cantidad * 100, 8);
        sumar(uds, cantidad * 100, 8);
        sumar(impMes[mes - 1], importe, 9);
        sumar(imp, importe, 9);
        if (fechaUlt <= fecha) {
            fechaUlt = fecha;
            ult = guardado(precio, 9);
        }
        // A lowest or highest price of 0 counts as unset.
        if (mi == 0) {
            mi = guardado(precio, 9);
            fechaMi = fecha;
        }
        if (ma == 0) {
            ma = guardado(precio, 9);
            fechaMa = fecha;
        }
        // The price at four decimals against the stored two.
        if (precio <= mi * 100) {
            mi = guardado(precio, 9);
            fechaMi = fecha;
        }
        if (precio >= ma * 100) {
            ma = guardado(precio, 9);
            fechaMa = fecha;
        }
        // The mean of the stored sums, amount in cents over units in hundredths.
        med = uds == 0 ? 0 : platform::CocienteRedondeado(imp * 100, uds);
        if (!cabe(med, 9)) throw Fallo{};
    }
};

struct Figuras {
    Lado compras, ventas;
};

// Where each code's article stands in the new file, looked up on every line of a year's
// walk: a table over every code a six-digit field holds, not a tree or a hash.
class PorCodigo {
public:
    PorCodigo() : posicion_(kMayor - kMenor + 1, -1) {}
    // The first article of a code keeps it.
    void Anadir(int codigo, int articulo)
    {
        if (codigo < kMenor || codigo > kMayor) return;
        int& p = posicion_[static_cast<std::size_t>(codigo - kMenor)];
        if (p < 0) p = articulo;
    }
    // The article's place, or -1 when the file has no article of that code.
    int Buscar(std::int64_t codigo) const
    {
        return codigo < kMenor || codigo > kMayor ? -1 : posicion_[static_cast<std::size_t>(codigo - kMenor)];
    }

private:
    static constexpr int kMenor = -99999, kMayor = 999999;
    std::vector<int> posicion_;
};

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

// STR() of a number in ten characters, right-aligned, into `destino`.
void derecha(char* destino, std::int64_t n)
{
    std::memset(destino, ' ', 10);
    char cifras[24];
    const auto fin = std::to_chars(cifras, cifras + sizeof cifras, n).ptr;
    const auto largo = static_cast<std::size_t>(fin - cifras);
    if (largo > 10) std::memset(destino, '*', 10);
    else std::memcpy(destino + 10 - largo, cifras, largo);
}

// One sale line kept for its article, with the key of the line tables' first tag
// (document number and line, descending) to be visited in that order.
struct LineaVenta {
    std::array<char, 16> clave;
    int recno;
    int articulo;  // its place in the new file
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

// One article as the new file copies it: its texts as the articles file holds them (OEM
// bytes, cut to the new fields when written), its numbers as values.
struct Articulo {
    int codigo = 0, familia = 0;
    std::string rCodigo, referencia, descripcion, tipo;
    std::int64_t existencia = 0;  // hundredths
};

// The articles file in its natural order, deleted articles left out; `porCodigo` gets the
// first article of each code, the one a seek on the code tag of the new file finds.
std::vector<Articulo> leerArticulos(const std::string& dirDatos, PorCodigo& porCodigo)
{
    datamodel::TableDecl decl = *datamodel::FindTable("TB_ARTICULOS");
    decl.tags.clear();
    engine::TDvDbf t;
    datamodel::ConfigureTable(t, decl);
    t.CreateIfNotFound = false;
    t.SetDbfFileName(datamodel::TablePath(decl, dirDatos, 0));
    t.SetHideDeletedRecs(true);
    t.Open();
    t.CloseIndexes();
    t.First();
    std::vector<Articulo> articulos;
    platform::Field& codigo = t.FieldByName("CODIGO");
    platform::Field& familia = t.FieldByName("FAMILIA");
    platform::Field& existencia = t.FieldByName("EXISTENCIA");
    int rCodigo = 0, referencia = 0, descripcion = 0, tipo = 0;
    t.RunReads([&] {
        articulos.clear();
        porCodigo = PorCodigo();
        if (!t.SelectWorkArea("GenerarEstadistica")) throw Fallo{};
        rCodigo = engine::FieldNo("R_CODIGO");
        referencia = engine::FieldNo("REFERENCIA");
        descripcion = engine::FieldNo("DESCRIPCIO");
        tipo = engine::FieldNo("TIPO");
        auto texto = [&](int n) {
            if (n <= 0 || !t.SelectWorkArea("GenerarEstadistica")) return std::string();
            return engine::SlotText(engine::FieldAddress(n));
        };
        for (; !t.Eof(); t.Next()) {
            Articulo a;
            a.codigo = static_cast<int>(codigo.AsInteger());
            a.familia = static_cast<int>(familia.AsInteger());
            a.existencia = std::llround(existencia.AsFloat() * 100.0);
            a.rCodigo = texto(rCodigo);
            a.referencia = texto(referencia);
            a.descripcion = texto(descripcion);
            a.tipo = texto(tipo);
            porCodigo.Anadir(a.codigo, static_cast<int>(articulos.size()));
            articulos.push_back(std::move(a));
        }
    });
    comprobarMotor();
    t.Close();
    return articulos;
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
void acumularVentas(engine::TDvDbf& t, FaseEstadistica fase, const PeticionEstadistica& p, const PorCodigo& porCodigo,
                    std::vector<Figuras>& figuras, const AvanceEstadistica& avance)
{
    std::vector<LineaVenta> lineas;
    int visitados = 0;
    const int total = [&] {
        AbrirEnOrden(t, "DATOS_1");
        return t.RecCount();
    }();
    if (avance) avance(fase, 0, total);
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
            const int articulo = porCodigo.Buscar(cod);
            if (articulo < 0) return;
            const std::string n = c->albaran.AsString();
            // The first tag leaves out the lines of no document number.
            if (!(valor(n) > 0)) return;
            LineaVenta l{};
            std::memset(l.clave.data(), ' ', 6);
            std::memcpy(l.clave.data(), n.data(), std::min<std::size_t>(n.size(), 6));
            derecha(l.clave.data() + 6, c->linea.AsInteger());
            l.recno = t.RecNo();
            l.articulo = articulo;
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
        figuras[static_cast<std::size_t>(l.articulo)].ventas.Anadir(mesDe(l.fecha), l.cantidad, cuatro(l.importe), precio,
                                                                    l.fecha);
    }
}

// The purchase walk: every purchase line in the order of its table's first tag, dated by
// its delivery header; a line without its header is skipped.
void acumularCompras(datamodel::TDM_TABLAS& dm, const PeticionEstadistica& p, const PorCodigo& porCodigo,
                     std::vector<Figuras>& figuras, const AvanceEstadistica& avance)
{
    engine::TDvDbf& det = dm.TB_COMPRAS_DET;
    engine::TDvDbf& cab = dm.TB_COMPRAS_CAB;
    AbrirEnOrden(det, "DATOS_1");
    AbrirEnOrden(cab, "DATOS_1");
    const int total = det.RecCount();
    if (avance) avance(FaseEstadistica::Compras, 0, total);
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
        const int articulo = porCodigo.Buscar(codigo.AsInteger());
        if (articulo < 0) continue;
        const std::int64_t cant = std::llround(cantidad.AsFloat() * 100.0);
        const double c = costo ? costo->AsFloat() : 0.0;
        // Units (two decimals) by a cost of three decimals: exact, then to four decimals.
        const std::int64_t importe = CosteMoney(cant * std::llround(c * 1000.0)).raw();
        figuras[static_cast<std::size_t>(articulo)].compras.Anadir(mesDe(fecha), cant, importe, cuatro(c), fecha);
    }
    if (avance) avance(FaseEstadistica::Compras, visitados, total);
    comprobarMotor();
}

// The new file written in one pass, without its tags: each article's own fields, then its
// figures as a post per line would have left them (every number a post writes, the dates
// it set). An article without lines keeps zeros and empty dates.
class Escritura {
public:
    explicit Escritura(const std::string& ruta)
        : carga_(ruta, reports::DeclaracionEstadistica()), compras_(ranuras("CP")), ventas_(ranuras("VT"))
    {
        for (const char* campo : {"CODIGO", "R_CODIGO", "REFERENCIA", "DESCRIPCIO", "FAMILIA", "EXISTENCIA", "TIPO"})
            propias_.push_back(ranura(campo));
    }

    void Fila(const Articulo& a, const Figuras& f)
    {
        carga_.Fila();
        carga_.Entero(propias_[0], a.codigo);
        carga_.Texto(propias_[1], a.rCodigo);
        carga_.Texto(propias_[2], a.referencia);
        carga_.Texto(propias_[3], a.descripcion);
        carga_.Entero(propias_[4], a.familia);
        carga_.Centimos(propias_[5], a.existencia);
        carga_.Texto(propias_[6], a.tipo);
        lado(f.compras, compras_);
        lado(f.ventas, ventas_);
        carga_.Anadir();
    }
    void Cerrar() { carga_.Cerrar(); }

private:
    // The slots of one side's fields ("CP" or "VT").
    struct Ranuras {
        std::array<int, 12> udsMes, impMes;
        int uds, imp, mi, fechaMi, ma, fechaMa, ult, fechaUlt, med;
    };
    int ranura(const std::string& campo)
    {
        const int n = carga_.Ranura(campo.c_str());
        if (n <= 0) throw Fallo{};
        return n;
    }
    Ranuras ranuras(const std::string& lado)
    {
        Ranuras r{};
        char nombre[16];
        for (std::size_t m = 0; m < 12; ++m) {
            std::snprintf(nombre, sizeof nombre, "UDS_%s_%02d", lado.c_str(), static_cast<int>(m + 1));
            r.udsMes[m] = ranura(nombre);
            std::snprintf(nombre, sizeof nombre, "IMP_%s_%02d", lado.c_str(), static_cast<int>(m + 1));
            r.impMes[m] = ranura(nombre);
        }
        r.uds = ranura("UDS_" + lado);
        r.imp = ranura("IMP_" + lado);
        r.mi = ranura(lado + "_MI");
        r.fechaMi = ranura("FECHA" + lado + "_MI");
        r.ma = ranura(lado + "_MA");
        r.fechaMa = ranura("FECHA" + lado + "_MA");
        r.ult = ranura("IMP_ULT_" + lado);
        r.fechaUlt = ranura("ULT_" + lado);
        r.med = ranura(lado + "_MED");
        return r;
    }
    void fecha(int ranura, double dia)
    {
        if (dia != 0) carga_.Fecha(ranura, platform::dateToStr(platform::DateTime{dia}));
    }
    // The fields a post per line would have written on one side.
    void lado(const Lado& l, const Ranuras& r)
    {
        if (!l.visto) return;
        for (std::size_t m = 0; m < 12; ++m) {
            if (!(l.meses & (1u << m))) continue;
            carga_.Centimos(r.udsMes[m], l.udsMes[m]);
            carga_.Centimos(r.impMes[m], l.impMes[m]);
        }
        carga_.Centimos(r.uds, l.uds);
        carga_.Centimos(r.imp, l.imp);
        carga_.Centimos(r.mi, l.mi);
        fecha(r.fechaMi, l.fechaMi);
        carga_.Centimos(r.ma, l.ma);
        fecha(r.fechaMa, l.fechaMa);
        carga_.Centimos(r.ult, l.ult);
        fecha(r.fechaUlt, l.fechaUlt);
        carga_.Centimos(r.med, l.med);
    }
    EscrituraTrabajo carga_;
    Ranuras compras_, ventas_;
    std::vector<int> propias_;
};

void escribir(const std::string& ruta, const std::vector<Articulo>& articulos, const std::vector<Figuras>& figuras)
{
    Escritura escritura(ruta);
    for (std::size_t i = 0; i < articulos.size(); ++i) escritura.Fila(articulos[i], figuras[i]);
    escritura.Cerrar();
}

// The engine's errors only recorded while the generation reads and writes (it checks them
// itself after each step), and put back as they were however it ends.
class ExcepcionesMotor {
public:
    ExcepcionesMotor() : antes_(engine::EngineExceptionsOff()) {}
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

ResultadoEstadistica GenerarEstadistica(datamodel::TDM_TABLAS& dm, engine::TDvDbf& tabla, const PeticionEstadistica& p,
                                        const AvanceEstadistica& avance)
{
    auto cerrarTodo = [&](bool tambienEstadistica) {
        for (engine::TDvDbf* t : {&dm.TB_CTDO_DET, &dm.TB_CDTO_DET, &dm.TB_COMPRAS_DET, &dm.TB_COMPRAS_CAB}) cerrar(*t);
        if (tambienEstadistica) cerrar(tabla);
    };
    cerrar(tabla);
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
        engine::SetErrorCode(0);
        PorCodigo porCodigo;
        const std::vector<Articulo> articulos = leerArticulos(p.dirDatos, porCodigo);
        // Each article's figures, by its place in the new file.
        std::vector<Figuras> figuras(articulos.size());
        acumularVentas(dm.TB_CTDO_DET, FaseEstadistica::Tickets, p, porCodigo, figuras, avance);
        acumularVentas(dm.TB_CDTO_DET, FaseEstadistica::Albaranes, p, porCodigo, figuras, avance);
        acumularCompras(dm, p, porCodigo, figuras, avance);
        escribir(ruta, articulos, figuras);
        comprobarMotor();
        // A missing index is built from the records as the table opens; an index that was
        // there is built again.
        const bool conIndice = platform::fileExists(engine::ChangeExtension(ruta, "mdx"));
        tabla.SetExclusive(true);
        tabla.SetHideDeletedRecs(true);
        tabla.Open();
        if (conIndice) tabla.Reindex();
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
