/*
 * Turns a table of sale lines into a purchase, updating or creating the article of each line on
 * the way. The file is read whole into memory and checked, together with the purchase number and
 * the references, before the first write, so a refusal leaves the articles and purchases as they
 * were. Articles are then written and confirmed, and after them the purchase header and its lines.
 * That order matters: a purchase line looks up its article code through the reference table, which
 * the article step fills for new references. Refusals travel as exceptions and failures are
 * caught, both ending as a state and a message in the result.
 */
#include "purchasing/importmyr.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <set>
#include <vector>

#include "datamodel/_func3.h"
#include "datamodel/escrituradocumento.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "engine/filtertext.h"
#include "engine/udvfds.h"
#include "masters/ficheroreferencias.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "purchasing/ayala.h"
#include "purchasing/escrituramasiva.h"
#include "purchasing/numeracionarticulos.h"
#include "purchasing/tablasabiertas.h"

namespace purchasing {

using namespace datamodel::campos;

namespace {

constexpr std::size_t kAnchoCompra = 15;
constexpr std::size_t kAnchoReferencia = 13;
constexpr double kMayorPrecio = 999999.999;  // N 10.3 of the costs and prices
// One digit fewer than the maximum, because the minus sign takes one of the field's ten positions.
constexpr double kMenorPrecio = -99999.999;

const std::string kErrores = "Operación con Errores :\rNo se ha podido realizar la importación\r";
const std::string kProtegido = kErrores + "Compruebe que el fichero no esta protegido!";

// Field values, file names and the purchase number pass through here before joining a message.
std::string U(const std::string& ansi) { return platform::ansiToUtf8(ansi); }

// One record of the file, read whole before anything is written.
struct LineaMYR {
    std::int32_t registro = 0;
    long long linea = 0, familia = 0, tipoIva = 0;
    std::string referencia, descripcio;
    double cantidad = 0, costo = 0, pvp = 0;
};

// Thrown to stop the import before it writes, with the message ready for the user. It does not
// derive from std::exception, so a handler for that type does not catch it.
struct Rehuso {
    std::string mensaje;
};

// All fifteen must be present for the file to count as sale lines, although leerFichero reads the
// values of only eight.
const char* const kCampos[] = {"N_ALBARAN", "N_LINEA", "FECHA", "CODIGO", "FAMILIA",  "REFERENCIA", "DESCRIPCIO", "CANTIDAD",
                               "T_IVA",     "IVA",     "DTO",   "DTO_EU", "COSTO_EU", "PVP_EU",     "IMPORTE_EU"};

void prepararFichero(engine::TDvDbf& t, const std::string& ruta)
{
    t.DbfFields = {"N_ALBARAN,C,6,0",   "N_LINEA,N,4,0",     "FECHA,D,8,0",    "CODIGO,N,6,0", "FAMILIA,N,3,0",
                   "REFERENCIA,C,13,0", "DESCRIPCIO,C,64,0", "CANTIDAD,N,7,2", "T_IVA,N,1,0",  "IVA,N,2,0",
                   "DTO,N,2,0",         "DTO_EU,N,9,2",      "COSTO_EU,N,9,2", "PVP_EU,N,9,2", "IMPORTE_EU,N,11,2"};
    t.TableLanguage = engine::TDvTableLanguage::tlOem;
    // A wrong path has to fail on opening instead of producing a new empty table.
    t.CreateIfNotFound = false;
    t.CreateIndex = engine::TDvFileDataSet::TCreateIndexType::ciNever;
    t.SetReadOnly(true);
    t.SetExclusive(false);
    t.SetHideDeletedRecs(true);  // a deleted sale line is no line of the purchase
    t.SetDbfFileName(ruta);
}

// A NaN fails both comparisons and so does not fit.
bool cabe(double v) { return v <= kMayorPrecio && v >= kMenorPrecio; }

// The file's live records, each checked against what it becomes.
std::vector<LineaMYR> leerFichero(const std::string& ruta)
{
    engine::TDvDbf t;
    prepararFichero(t, ruta);
    try {
        t.Open();
    } catch (...) {
        throw Rehuso{kProtegido};
    }
    if (!t.Active()) throw Rehuso{kProtegido};
    // A table without one of the sale lines' fields opens well: it is named, not taken for
    // a protected file.
    std::string faltan;
    int cuantos = 0;
    for (const char* campo : kCampos)
        if (!t.FindField(campo)) {
            // The separator goes in before every name but the first, giving for example "DTO,
            // PVP_EU".
            faltan += (faltan.empty() ? "" : ", ") + std::string(campo);
            ++cuantos;
        }
    if (cuantos > 0) {
        platform::guarded([&] { t.Close(); });
        throw Rehuso{kErrores + "El fichero " + U(::FileNameNoExt(ruta)) + " no es un fichero de líneas de venta :\r" +
                     (cuantos == 1 ? "Le falta el campo " : "Le faltan los campos ") + faltan + "."};
    }
    std::vector<LineaMYR> lineas;
    std::int32_t registro = 0;
    // Captures registro by reference, so the message names the record reached when it is called,
    // not when it is defined.
    auto malo = [&](const std::string& porque) {
        return Rehuso{kErrores + "El registro " + std::to_string(registro) + " del fichero " + U(::FileNameNoExt(ruta)) +
                      " no es válido :\r" + porque};
    };
    try {
        for (t.First(); !t.Eof(); t.Next()) {
            registro = t.RecNo();
            LineaMYR l;
            l.registro = registro;
            l.linea = I(t, "N_LINEA");
            l.familia = I(t, "FAMILIA");
            l.tipoIva = I(t, "T_IVA");
            l.referencia = ::AllTrim(S(t, "REFERENCIA"));
            l.descripcio = S(t, "DESCRIPCIO");
            l.cantidad = D(t, "CANTIDAD");
            l.costo = D(t, "COSTO_EU");
            l.pvp = D(t, "PVP_EU");
            // The reference is the key by which the article is found or created, so a line without
            // one cannot be placed.
            if (l.referencia.empty()) throw malo("No tiene referencia.");
            // A cost of the declared width N 9,2 is at most 999999.99 and fits as it stands; its
            // product with kFactorMYR may not, and that is the value checked.
            if (!cabe(RedondeoCentimo(l.costo * kFactorMYR))) throw malo("Su costo no cabe en el artículo.");
            lineas.push_back(l);
        }
    } catch (const Rehuso&) {
        // A refusal already names its record, so it goes on unchanged; the next handler gives
        // other errors, such as a failed field read, that same form.
        platform::guarded([&] { t.Close(); });
        throw;
    } catch (const std::exception& e) {
        platform::guarded([&] { t.Close(); });
        throw malo(e.what());
    }
    t.Close();
    return lineas;
}

// The references whose rows lead to a missing article refuse the file; the new ones must
// be numbered.
void comprobarArticulos(const std::vector<LineaMYR>& lineas, int ano, datamodel::TDM_TABLAS& dm)
{
    // A set, because a new reference repeated in the file creates one article: three lines of the
    // same unknown reference need one number, not three.
    std::set<std::string> nuevas;
    for (const LineaMYR& l : lineas) {
        const std::string clave = ::PadR(l.referencia, kAnchoReferencia);
        if (!dm.TB_REFERENCIA.FindExact(clave)) {
            nuevas.insert(clave);
            continue;
        }
        const std::string codigo = ::AllTrim(S(dm.TB_REFERENCIA, "CODIGO"));
        // Caught here because actualizarArticulo would pass over such a line without a word.
        if (!dm.TB_ARTICULOS.FindExact(codigo))
            throw Rehuso{kErrores + "La referencia \"" + U(l.referencia) + "\" es del artículo " + U(codigo) +
                         ",\rque no existe en la tabla de Articulos."};
    }
    // Checked for the whole count at once, so that numbering does not run out with some of the
    // articles already written.
    if (const std::optional<std::string> falta = FaltaNumeracion(static_cast<int>(nuevas.size()), ano, dm))
        throw Rehuso{kErrores + *falta};
}

// Fills the cost and price fields of the current record; the caller must have called Edit or
// Append and must post afterwards. The cost is multiplied by the factor for COSTOI_EU, while the
// price is divided by it for PVP_EU, and the six tariffs all take the price as read.
void precios(engine::TDvDbf& a, const LineaMYR& l)
{
    SetD(a, "COSTO_EU", l.costo);
    SetD(a, "COSTOI_EU", RedondeoCentimo(l.costo * kFactorMYR));
    for (const char* tarifa : {"PVP0_EU", "PVP1_EU", "PVP2_EU", "PVP3_EU", "PVP4_EU", "PVP5_EU"}) SetD(a, tarifa, l.pvp);
    SetD(a, "PVP_EU", RedondeoCentimo(l.pvp / kFactorMYR));
}

// A known reference has only its costs and prices changed, keeping its description, family and
// stock. An unknown one gets a new article. When a reference comes twice in the file, the later
// line's prices remain.
void actualizarArticulo(const LineaMYR& l, datamodel::TDM_TABLAS& dm)
{
    engine::TDvDbf& a = dm.TB_ARTICULOS;
    if (dm.TB_REFERENCIA.FindExact(::PadR(l.referencia, kAnchoReferencia))) {
        if (!a.FindExact(::AllTrim(S(dm.TB_REFERENCIA, "CODIGO")))) return;
        a.Edit();
        precios(a, l);
        a.Post();
        return;
    }
    a.Append();
    SetS(a, "DESCRIPCIO", l.descripcio);
    SetS(a, "REFERENCIA", l.referencia);
    precios(a, l);
    // Family and tax type are fixed for a new article; the values read from the file go to the
    // purchase line instead.
    SetI(a, "FAMILIA", 1);
    SetI(a, "IVA", 1);
    // Stock starts at zero here, and the quantity read is written to the purchase line by
    // escribirLinea.
    for (const char* c : {"STOCK_M", "EXISTENCIA", "STOCK_I"}) SetD(a, c, 0);
    SetI(a, "PROVEEDOR", 1);
    a.Post();
    // Runs after the post, from the article just saved, so that later lines and escribirLinea find
    // the reference.
    masters::MantenerReferencias(dm.TB_REFERENCIA, dm.TEMP_REFERENCIA, a, "", "");
}

// Writes one purchase line under the header's number. The code comes from the reference table, not
// from the file's own CODIGO, and is left unset if the reference has no row.
void escribirLinea(const LineaMYR& l, const std::string& numero, datamodel::TDM_TABLAS& dm)
{
    engine::TDvDbf& d = dm.TB_COMPRAS_DET;
    const bool conCodigo = dm.TB_REFERENCIA.FindExact(::PadR(l.referencia, kAnchoReferencia));
    const std::string codigo = conCodigo ? ::AllTrim(S(dm.TB_REFERENCIA, "CODIGO")) : std::string();
    d.Append();
    SetS(d, "N_ALBARAN", numero);
    SetI(d, "LINEA", l.linea);
    if (conCodigo) SetI(d, "CODIGO", std::atoll(codigo.c_str()));
    SetS(d, "DESCRIPCIO", l.descripcio);
    SetD(d, "COSTO_EU", l.costo);
    SetD(d, "COSTOI_EU", RedondeoCentimo(l.costo * kFactorMYR));
    SetS(d, "REFERENCIA", l.referencia);
    SetD(d, "CANTIDAD", l.cantidad);
    SetI(d, "FAMILIA", l.familia);
    SetD(d, "VENTAFI_EU", l.pvp);
    SetD(d, "VENTAO_EU", RedondeoCentimo(l.pvp / kFactorMYR));
    SetD(d, "VENTAF_EU", RedondeoCentimo(l.pvp / kFactorMYR));
    SetI(d, "IVA", l.tipoIva);
    d.Post();
}

}  // namespace

// The file's name without extension becomes the purchase number: "A123.DBF" gives "A123", and a
// name of twenty characters keeps its first fifteen.
std::string NumeroCompraDeFichero(const std::string& ruta)
{
    const std::string numero = ::AllTrim(::FileNameNoExt(ruta));
    return numero.substr(0, std::min(numero.size(), kAnchoCompra));
}

ResultadoMYR ImportarCompraMYR(const std::string& ruta, const std::string& numero, platform::DateTime fechaTrabajo,
                               int anoTrabajo, datamodel::TDM_TABLAS& dm)
{
    ResultadoMYR r;
    // Held until the function returns, covering both the numbering check and the creation of
    // articles.
    AbrirMientras control(dm.TB_CONTROL);
    std::vector<LineaMYR> lineas;
    try {
        // Tested first, so a number that cannot stand in a filter text is refused without opening
        // the file.
        if (!engine::FilterTextLiteral(numero)) throw Rehuso{kErrores + U(engine::FilterTextRefusedMessage())};
        lineas = leerFichero(ruta);
        {
            AbrirMientras cabeceras(dm.TB_COMPRAS_CAB, "DATOS_1");
            // The key is padded to the field's width, as the exact search is made on the full
            // width.
            if (dm.TB_COMPRAS_CAB.FindExact(::PadR(numero, kAnchoCompra))) {
                r.estado = ResultadoMYR::Estado::Duplicado;
                r.mensaje = "Venta Registrada :\rEl albaran de Compra nº " + U(numero) + "\r" +
                            "Ya esta registrado en la base de datos";
                return r;
            }
        }
        comprobarArticulos(lineas, anoTrabajo, dm);
    } catch (const Rehuso& rehuso) {
        r.estado = ResultadoMYR::Estado::Rehusado;
        r.mensaje = rehuso.mensaje;
        return r;
    }

    // The articles are committed as one batch, then the purchase as one document.
    datamodel::EscrituraDocumento escritura(dm, datamodel::EscrituraDocumento::Commits::PorDocumento,
                                            {&dm.TB_ARTICULOS, &dm.TB_REFERENCIA, &dm.TB_COMPRAS_CAB, &dm.TB_COMPRAS_DET});
    AbrirMientras temp(dm.TEMP_REFERENCIA);
    // These two tell the handler below how far the work got: enCurso is the line in hand, or null
    // for the header, and compra turns true once the purchase has begun.
    const LineaMYR* enCurso = nullptr;
    bool compra = false;
    try {
        for (const LineaMYR& l : lineas) {
            enCurso = &l;
            actualizarArticulo(l, dm);
        }
        // Confirmed apart from the purchase, so a failure further on leaves the articles updated,
        // as the failure message says.
        escritura.Confirmar({&dm.TB_ARTICULOS, &dm.TB_REFERENCIA, &dm.TB_CONTROL});
        AbrirMientras proveedores(dm.TB_PROVEEDORES);
        AbrirMientras lineasCompra(dm.TB_COMPRAS_DET);
        engine::TDvDbf& cab = dm.TB_COMPRAS_CAB;
        // Cleared so that an error while writing the header is not blamed on the last article
        // line.
        enCurso = nullptr;
        compra = true;
        cab.Append();
        // The purchase carries the working date, not the FECHA of the sale lines.
        SetFecha(cab, "FECHA", fechaTrabajo);
        SetS(cab, "N_ALBARAN", numero);
        SetI(cab, "PROVEEDOR", 1);
        cab.Post();
        for (const LineaMYR& l : lineas) {
            enCurso = &l;
            escribirLinea(l, numero, dm);
        }
        escritura.Confirmar({&dm.TB_COMPRAS_CAB, &dm.TB_COMPRAS_DET, &dm.TB_ARTICULOS, &dm.TB_PROVEEDORES});
    } catch (...) {
        const std::string porque = MotivoDeFallo(std::current_exception());
        // An error from the stopping itself is reported separately, and the result still gives the
        // original cause.
        if (const std::exception_ptr e = escritura.Detener(
                {&dm.TB_ARTICULOS, &dm.TB_REFERENCIA, &dm.TB_CONTROL, &dm.TB_COMPRAS_CAB, &dm.TB_COMPRAS_DET}))
            platform::handleException(e);
        r.estado = ResultadoMYR::Estado::Fallido;
        r.mensaje = "Operación con Errores :\rLa importación se detuvo en " +
                    (enCurso ? "la línea " + std::to_string(enCurso->linea) + " (Referencia " + U(enCurso->referencia) + ")"
                             : std::string("la cabecera de la compra")) +
                    " :\r" + porque + "\r" +
                    (compra ? "Los artículos están actualizados; la compra " + U(numero) + " puede haber quedado a medias."
                            : std::string("Los artículos anteriores a esa línea ya están actualizados; la compra no se ha "
                                          "registrado."));
    }
    return r;
}

}  // namespace purchasing
