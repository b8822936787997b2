#include "purchasing/contabilizacion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <set>

#include "datamodel/_func3.h"
#include "datamodel/avanceproceso.h"
#include "datamodel/escrituradocumento.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "datamodel/udatos_settings.h"
#include "engine/check.h"
#include "engine/filtertext.h"
#include "engine/udvfds.h"
#include "masters/ficheroreferencias.h"
#include "masters/precios.h"
#include "masters/referenciaperdida.h"
#include "platform/core/codepage.h"
#include "platform/core/diskfull.h"
#include "platform/core/exceptions.h"
#include "platform/core/money.h"
#include "purchasing/ayala.h"
#include "purchasing/escrituramasiva.h"
#include "purchasing/numeracionarticulos.h"
#include "purchasing/tablasabiertas.h"

namespace purchasing {

using namespace datamodel::campos;
using platform::Money;

namespace {

constexpr std::size_t kAnchoCompra = 15;      // N_ALBARAN of the purchases
constexpr std::size_t kAnchoReferencia = 13;  // REFERENCIA of articles, references and lines
constexpr double kCantidadMaxima = 9999.99;   // CANTIDAD N 7.2
constexpr double kCantidadMinima = -999.99;

const std::string kSinReferencia = "Error de Importación : \rHay ";
const std::string kImportacion = "Error de Importación : \r";
const std::string kContabilizado =
    "Albaran Contabilizado : \rEsta compra ya ha sido contabilidad. Si desea repetir la operación\r"
    "deberá borrarla previamente.";
const std::string kErrorTrasvase = "Error en Trasvase : \rSe ha producido un error durante el trasvase.";
const std::string kEnCurso =
    "Trasvase en curso : \rOtro puesto está contabilizando una importación en este momento.\r"
    "Espere a que termine; no se ha contabilizado nada.";

// The stages the progress record names (datamodel/avanceproceso.h).
constexpr std::int32_t kFaseArticulos = 1;
constexpr std::int32_t kFaseCompras = 2;

std::string U(const std::string& ansi) { return platform::ansiToUtf8(ansi); }

bool editando(engine::TDvDbf& t) { return platform::isEditState(t.State()); }

// A delivery of the list with the purchase it becomes and the work lines it holds.
struct Compra {
    std::string albaran;
    std::string numero;
    std::vector<std::int32_t> lineas;
};

// What the checks found, so the writing needs to decide nothing.
struct Plan {
    std::vector<std::int32_t> lineas;  // the work table's records, in its order
    std::vector<Compra> compras;       // in the list's order
    platform::DateTime fecha;
};

struct Rehuso {
    std::string mensaje;
};

// The purchase a work line goes under: the delivery of the list it names (compared in
// capitals, as the list keeps them), or the one delivery of the own layout.
std::size_t compraDeLinea(const Plan& plan, int mayorista, const std::string& albaran)
{
    if (mayorista == kMayoristaPropio) return 0;
    const std::string clave = ::Upper(::AllTrim(albaran));
    for (std::size_t i = 0; i < plan.compras.size(); ++i)
        if (::Upper(plan.compras[i].albaran) == clave) return i;
    throw Rehuso{kImportacion + "La línea del albarán \"" + U(::AllTrim(albaran)) +
                 "\" no pertenece a ningún albarán de la lista.\rVuelva a leer el fichero antes de contabilizarlo."};
}

std::string textoFecha(const std::string& texto)
{
    return "Error de Fecha : \rLa fecha del fichero \"" + U(texto) + "\" no es una fecha válida.";
}

platform::DateTime fechaCompras(const DatosTrasvase& d)
{
    if (d.mayorista == kMayoristaPropio || d.mayorista == kMayoristaAlsara) return d.fechaTrabajo;
    const std::string texto = ::AllTrim(d.fechaFichero);
    // A delivery restored by recovery has no file date: it is dated with the booking's day.
    if (texto.empty()) return d.hoy;
    platform::DateTime fecha;
    if (!platform::tryStrToDate(texto, fecha)) throw Rehuso{textoFecha(texto)};
    return fecha;
}

void comprobarNumero(const Compra& c)
{
    auto rehusar = [&](const std::string& porque) {
        throw Rehuso{kImportacion + "El albarán \"" + U(c.albaran) + "\" no se puede registrar como la compra \"" +
                     U(c.numero) + "\" :\r" + porque};
    };
    if (c.numero.size() > kAnchoCompra) rehusar("El número de compra tiene más de 15 caracteres.");
    if (!engine::FilterTextLiteral(c.numero)) rehusar(U(engine::FilterTextRefusedMessage()));
}

// Lines without a reference, the delivery list, the purchase numbers and the date.
Plan planear(engine::TDvDbf& trabajo, const DatosTrasvase& d)
{
    Plan plan;
    int sinReferencia = 0;
    for (trabajo.First(); !trabajo.Eof(); trabajo.Next()) {
        plan.lineas.push_back(trabajo.RecNo());
        if (::AllTrim(S(trabajo, "REFERENCIA")).empty()) ++sinReferencia;
    }
    // Nothing to book is no booking done: the user is told, and nothing is written.
    if (plan.lineas.empty())
        throw Rehuso{kImportacion + "La importación no tiene ninguna línea de albarán: no hay nada que contabilizar."};
    if (sinReferencia > 0)
        throw Rehuso{kSinReferencia + std::to_string(sinReferencia) + " articulo/s sin referencia." + "\r" +
                     "Antes de realizar el proceso debe rellenarlas"};
    if (!plan.lineas.empty() && d.albaranes.empty())
        throw Rehuso{kImportacion +
                     "La importación no tiene ningún albarán: sus líneas no se pueden registrar.\r"
                     "Vuelva a leer el fichero antes de contabilizarlo."};
    for (const std::string& a : d.albaranes) {
        const std::string albaran = ::AllTrim(a);
        plan.compras.push_back({albaran, NumeroCompraImportada(d.mayorista, albaran), {}});
        comprobarNumero(plan.compras.back());
    }
    for (const std::int32_t r : plan.lineas) {
        trabajo.Go(r);
        plan.compras[compraDeLinea(plan, d.mayorista, S(trabajo, "N_ALBARAN"))].lineas.push_back(r);
    }
    plan.fecha = fechaCompras(d);
    return plan;
}

// A purchase number already among the purchase headers (the whole number, not a prefix);
// but those a booking of this same review wrote, up to the one it died in (`retomar`).
void comprobarContabilizadas(const Plan& plan, engine::TDvDbf& cabeceras, std::optional<std::size_t> retomar)
{
    if (plan.compras.empty()) return;
    AbrirMientras abierta(cabeceras, "DATOS_1");
    for (std::size_t k = 0; k < plan.compras.size(); ++k)
        if (!(retomar && k <= *retomar) && cabeceras.FindExact(::PadR(plan.compras[k].numero, kAnchoCompra)))
            throw Rehuso{kContabilizado};
}

// What a booking works on, for its progress record: the wholesaler, the supplier, and
// every purchase with its lines as the work table names them (fields phase 1 leaves as
// they are, so a booking resumed after it has the same fingerprint).
std::uint64_t huellaDe(const Plan& plan, engine::TDvDbf& trabajo, const DatosTrasvase& d)
{
    datamodel::Huella h;
    h << static_cast<std::int64_t>(d.mayorista) << static_cast<std::int64_t>(d.proveedor);
    for (const Compra& c : plan.compras) {
        h << c.numero << static_cast<std::int64_t>(c.lineas.size());
        for (const std::int32_t r : c.lineas) {
            trabajo.Go(r);
            h << static_cast<std::int64_t>(r) << I(trabajo, "LINEA") << S(trabajo, "REFERENCIA") << D(trabajo, "CANTIDAD");
        }
    }
    return h.valor();
}

// The lines stored under a purchase number: a booking writes a purchase's lines in its
// plan's order, so these are its first ones.
std::size_t lineasGuardadas(engine::TDvDbf& lineas, const std::string& numero)
{
    const std::string clave = ::PadR(numero, kAnchoCompra);
    const std::optional<std::string> literal = engine::FilterTextLiteral(clave);
    if (!literal) return 0;  // refused by comprobarNumero before
    AbrirMientras orden(lineas, "DATOS_1");
    std::size_t n = 0;
    lineas.SetWhileTo("");
    lineas.Find(clave);
    try {
        lineas.SetWhileTo("N_albaran==" + *literal);
        for (lineas.First(); !lineas.Eof(); lineas.Next()) ++n;
    } catch (...) {
        platform::guarded([&] { lineas.SetWhileTo(""); });
        throw;
    }
    lineas.SetWhileTo("");
    return n;
}

// The lines' values against the fields they go to, and the articles of known references.
int comprobarLineas(const Plan& plan, engine::TDvDbf& trabajo, datamodel::TDM_TABLAS& dm)
{
    std::set<std::string> nuevas;
    for (const std::int32_t r : plan.lineas) {
        trabajo.Go(r);
        const std::string referencia = ::AllTrim(S(trabajo, "REFERENCIA"));
        if (referencia.size() > kAnchoReferencia)
            throw Rehuso{kImportacion + "La referencia \"" + U(referencia) + "\" tiene más de 13 caracteres."};
        const double cantidad = D(trabajo, "CANTIDAD");
        if (cantidad > kCantidadMaxima || cantidad < kCantidadMinima)
            throw Rehuso{kImportacion + "La cantidad " + platform::formatFloat("0.##", cantidad) + " de la referencia \"" +
                         U(referencia) + "\" no cabe en la línea de compra."};
        const std::string clave = ::PadR(referencia, kAnchoReferencia);
        if (!dm.TB_REFERENCIA.FindExact(clave)) {
            nuevas.insert(clave);
            continue;
        }
        const std::string codigo = ::AllTrim(S(dm.TB_REFERENCIA, "CODIGO"));
        if (!dm.TB_ARTICULOS.FindExact(codigo))
            throw Rehuso{kImportacion + "La referencia \"" + U(referencia) + "\" es del artículo " + U(codigo) +
                         ",\rque no existe en la tabla de Articulos."};
    }
    return static_cast<int>(nuevas.size());
}

void comprobarNumeracion(int nuevos, int ano, datamodel::TDM_TABLAS& dm)
{
    if (const std::optional<std::string> falta = FaltaNumeracion(nuevos, ano, dm)) throw Rehuso{kImportacion + *falta};
}

double sinImpuestoAlCentimo(double bruto, long long tipo)
{
    return RedondeoCentimo(masters::SinImpuesto(Money::fromDouble(bruto), masters::TasaIva(tipo)).toDouble());
}

// Phase 1 for one line whose reference is known: the article takes the line's prices and
// costs, the line the article's code, label and earlier net price.
void repreciar(engine::TDvDbf& trabajo, engine::TDvDbf& articulos)
{
    const double pvpni = sinImpuestoAlCentimo(D(trabajo, "PVP_N_EU"), I(articulos, "IVA"));
    const std::int64_t codigo = I(articulos, "CODIGO");
    const double pvpAnterior = D(articulos, "PVP_EU");
    const std::string etiqueta = S(articulos, "ETIQUETA");
    articulos.Edit();
    Copy(articulos, "PVP0_EU", trabajo, "PVP_N_EU");
    SetD(articulos, "PVP_EU", pvpni);
    Copy(articulos, "COSTO_EU", trabajo, "COSTO_EU");
    Copy(articulos, "COSTOI_EU", trabajo, "COSTOI_EU");
    articulos.Post();
    trabajo.Edit();
    SetI(trabajo, "CODIGO", codigo);
    SetD(trabajo, "PVPOI_EU", pvpAnterior);
    SetS(trabajo, "ETIQUETA", etiqueta);
    SetD(trabajo, "PVPNI_EU", pvpni);
    trabajo.Post();
}

// Phase 1 for one line whose reference is new: an article numbered by the data module,
// its reference row, and the line with its code.
void crearArticulo(engine::TDvDbf& trabajo, const DatosTrasvase& d, datamodel::TDM_TABLAS& dm)
{
    engine::TDvDbf& a = dm.TB_ARTICULOS;
    a.Append();
    SetS(a, "REFERENCIA", ::AllTrim(S(trabajo, "REFERENCIA")));
    Copy(a, "DESCRIPCIO", trabajo, "DESCRIPCIO");
    Copy(a, "IVA", trabajo, "IVA");
    SetI(a, "FAMILIA", d.mayorista == kMayoristaCovaldroper ? 1 : 999);
    SetI(a, "PROVEEDOR", d.proveedor);
    for (const char* tarifa : {"PVP0_EU", "PVP1_EU", "PVP2_EU", "PVP3_EU", "PVP4_EU", "PVP5_EU"})
        Copy(a, tarifa, trabajo, "PVP_N_EU");
    Copy(a, "PVP_EU", trabajo, "PVPNI_EU");
    Copy(a, "COSTO_EU", trabajo, "COSTO_EU");
    Copy(a, "COSTOI_EU", trabajo, "COSTOI_EU");
    a.Post();
    masters::MantenerReferencias(dm.TB_REFERENCIA, dm.TEMP_REFERENCIA, a, "", "");
    const std::int64_t codigo = I(a, "CODIGO");
    const double pvpni = sinImpuestoAlCentimo(D(a, "PVP0_EU"), I(a, "IVA"));
    trabajo.Edit();
    SetI(trabajo, "CODIGO", codigo);
    SetD(trabajo, "PVPOI_EU", 0);
    SetD(trabajo, "PVPNI_EU", pvpni);
    trabajo.Post();
}

void escribirLinea(engine::TDvDbf& l, engine::TDvDbf& trabajo, const std::string& numero)
{
    l.Append();
    SetS(l, "N_ALBARAN", numero);
    Copy(l, "LINEA", trabajo, "LINEA");
    Copy(l, "CODIGO", trabajo, "CODIGO");
    SetS(l, "REFERENCIA", ::AllTrim(S(trabajo, "REFERENCIA")));
    SetS(l, "DESCRIPCIO", ::Upper(S(trabajo, "DESCRIPCIO")));
    Copy(l, "CANTIDAD", trabajo, "CANTIDAD");
    Copy(l, "COSTO_EU", trabajo, "COSTO_EU");
    Copy(l, "COSTOI_EU", trabajo, "COSTOI_EU");
    Copy(l, "VENTAO_EU", trabajo, "PVP_O_EU");
    Copy(l, "VENTAF_EU", trabajo, "PVPNI_EU");
    Copy(l, "VENTAFI_EU", trabajo, "PVP_N_EU");
    l.Post();
}

std::string lista(const std::vector<std::string>& compras)
{
    if (compras.empty()) return "ninguna";
    std::string t;
    for (const std::string& c : compras) t += (t.empty() ? "" : ", ") + U(c);
    return t;
}

// What a booking resumed after a death in `enCurso` did: the purchases it found whole, and
// the one it found with part of its lines and completed (UTF-8 texts, the numbers with
// their counts).
std::string textoRecuperacion(const std::string& enCurso, const std::vector<std::string>& enteras,
                              const std::vector<std::string>& completadas)
{
    auto lista = [](const std::vector<std::string>& textos) {
        std::string t;
        for (const std::string& c : textos) t += (t.empty() ? "" : ", ") + c;
        return t;
    };
    std::string t = "Recuperación del Trasvase : \rEl trasvase anterior de esta importación se interrumpió en la compra " +
                    U(enCurso) + ".";
    if (!completadas.empty())
        t += "\rLa compra " + lista(completadas) +
             " había quedado a medias: se ha completado con las líneas que le faltaban.";
    else t += "\rSe ha continuado desde ella sin repetir nada de lo registrado.";
    if (!enteras.empty()) t += "\rYa estaban registradas enteras y no se han repetido: " + lista(enteras) + ".";
    return t;
}

// The booking's checks and its two phases, its progress record taken, with the tables they
// open closed again on return: what a booking that resumed one cut short says (empty for any other) once every
// purchase is whole; none after a refusal or a failure, which `r` reports.
std::optional<std::string> escribir(engine::TDvDbf& trabajo, const DatosTrasvase& datos, datamodel::TDM_TABLAS& dm,
                                    const std::function<void(FaseTrasvase)>& fase, datamodel::AvanceProceso& registro,
                                    ResultadoTrasvase& r)
{
    AbrirMientras control(dm.TB_CONTROL);
    Plan plan;
    std::uint64_t huella = 0;
    // The purchase a booking of this same review died in: those before it are whole.
    std::optional<std::size_t> retomar;
    try {
        plan = planear(trabajo, datos);
        huella = huellaDe(plan, trabajo, datos);
        if (const auto& a = registro.Anterior(); a && a->huella == huella && a->fase == kFaseCompras && a->indice >= 0 &&
                                                 static_cast<std::size_t>(a->indice) < plan.compras.size())
            retomar = static_cast<std::size_t>(a->indice);
        comprobarContabilizadas(plan, dm.TB_COMPRAS_CAB, retomar);
        comprobarNumeracion(comprobarLineas(plan, trabajo, dm), datos.anoTrabajo, dm);
    } catch (const Rehuso& rehuso) {
        r.estado = ResultadoTrasvase::Estado::Rehusado;
        r.mensaje = rehuso.mensaje;
        return std::nullopt;
    }

    // Each document (the articles, then each purchase) is committed once it is whole.
    datamodel::EscrituraDocumento escritura(
        dm, datamodel::EscrituraDocumento::Commits::PorDocumento,
        {&trabajo, &dm.TB_ARTICULOS, &dm.TB_REFERENCIA, &dm.TB_COMPRAS_CAB, &dm.TB_COMPRAS_DET});
    AbrirMientras temp(dm.TEMP_REFERENCIA);
    std::string donde, enCurso;
    std::vector<std::string> enteras, completadas;
    try {
        // Before anything else, the article a booking that died (of whatever review) made
        // without its reference row gets it.
        if (const auto& a = registro.Anterior(); a && !a->referencia.empty())
            masters::CompletarReferenciaPerdida(dm.TB_ARTICULOS, dm.TB_REFERENCIA, a->referencia);
        // Phase 1 was committed whole before the purchases began: a booking resumed there
        // goes on from them.
        if (!retomar) {
            if (fase) fase(FaseTrasvase::Articulos);
            for (std::size_t i = 0; i < plan.lineas.size(); ++i) {
                trabajo.Go(plan.lineas[i]);
                const std::string referencia = ::AllTrim(S(trabajo, "REFERENCIA"));
                donde = "la línea " + std::to_string(I(trabajo, "LINEA")) + " (Referencia " + U(referencia) + ")";
                // A reference without its row is sought through the articles too: one an
                // earlier booking made is completed and found, never made a second time.
                if (!dm.TB_REFERENCIA.FindExact(::PadR(referencia, kAnchoReferencia)) &&
                    !masters::CompletarReferenciaPerdida(dm.TB_ARTICULOS, dm.TB_REFERENCIA, referencia)) {
                    registro.Anotar({huella, kFaseArticulos, static_cast<std::int64_t>(i), 0, 0, referencia});
                    crearArticulo(trabajo, datos, dm);
                    ++r.articulosNuevos;
                } else if (dm.TB_ARTICULOS.FindExact(::AllTrim(S(dm.TB_REFERENCIA, "CODIGO")))) {
                    repreciar(trabajo, dm.TB_ARTICULOS);
                    ++r.articulosActualizados;
                }
            }
            escritura.Confirmar({&dm.TB_ARTICULOS, &dm.TB_REFERENCIA, &dm.TB_CONTROL, &trabajo});
        }

        if (fase) fase(FaseTrasvase::Compras);
        AbrirMientras proveedores(dm.TB_PROVEEDORES);
        AbrirMientras lineas(dm.TB_COMPRAS_DET);
        AbrirMientras cabeceras(dm.TB_COMPRAS_CAB);
        for (std::size_t k = 0; k < plan.compras.size(); ++k) {
            const Compra& c = plan.compras[k];
            if (retomar && k < *retomar) {
                enteras.push_back(U(c.numero));
                continue;
            }
            donde = "el albarán " + U(c.albaran) + " (compra " + U(c.numero) + ")";
            enCurso = c.numero;
            // Named before its header: the next booking of this review completes it.
            registro.Anotar({huella, kFaseCompras, static_cast<std::int64_t>(k), 0, 0, ""});
            engine::TDvDbf& cab = dm.TB_COMPRAS_CAB;
            std::size_t hechas = 0;
            bool cabecera = false;
            if (retomar && k == *retomar) {
                AbrirMientras orden(cab, "DATOS_1");
                cabecera = cab.FindExact(::PadR(c.numero, kAnchoCompra));
            }
            if (cabecera) {
                hechas = std::min(lineasGuardadas(dm.TB_COMPRAS_DET, c.numero), c.lineas.size());
                (hechas == c.lineas.size() ? enteras : completadas)
                    .push_back(U(c.numero) + " (" + std::to_string(hechas) + " de " + std::to_string(c.lineas.size()) +
                               " líneas)");
            } else {
                cab.Append();
                SetS(cab, "N_ALBARAN", c.numero);
                SetI(cab, "PROVEEDOR", datos.proveedor);
                SetFecha(cab, "FECHA", plan.fecha);
                cab.Post();
            }
            for (std::size_t n = hechas; n < c.lineas.size(); ++n) {
                trabajo.Go(c.lineas[n]);
                escribirLinea(dm.TB_COMPRAS_DET, trabajo, c.numero);
            }
            escritura.Confirmar({&dm.TB_COMPRAS_CAB, &dm.TB_COMPRAS_DET, &dm.TB_ARTICULOS, &dm.TB_PROVEEDORES});
            r.compras.push_back(c.numero);
            enCurso.clear();
        }
        return retomar ? textoRecuperacion(plan.compras[*retomar].numero, enteras, completadas) : "";
    } catch (...) {
        // Named before the commits below, which may note the full disk again.
        const std::string porque = MotivoDeFallo(std::current_exception());
        if (const std::exception_ptr e = escritura.Detener(
                {&dm.TB_ARTICULOS, &dm.TB_REFERENCIA, &dm.TB_CONTROL, &trabajo, &dm.TB_COMPRAS_CAB, &dm.TB_COMPRAS_DET}))
            platform::handleException(e);
        platform::takeDiskFull();
        r.estado = ResultadoTrasvase::Estado::Fallido;
        r.mensaje = kErrorTrasvase + "\rSe detuvo en " + donde + " :\r" + porque +
                    "\rArtículos nuevos: " + std::to_string(r.articulosNuevos) +
                    ", actualizados: " + std::to_string(r.articulosActualizados) +
                    ".\rCompras registradas enteras: " + lista(r.compras) + "." +
                    (enCurso.empty() ? std::string() : "\rLa compra " + U(enCurso) + " puede haber quedado a medias.");
    }
    return std::nullopt;
}

}  // namespace

std::string NumeroCompraImportada(int mayorista, const std::string& albaran)
{
    const std::string a = ::AllTrim(albaran);
    if (mayorista == kMayoristaPropio) return "VEN-" + a;
    if (mayorista == kMayoristaVidal) return a;
    return a + "/1";
}

ResultadoTrasvase ContabilizarTrasvase(engine::TDvDbf& trabajo, const DatosTrasvase& datos, datamodel::TDM_TABLAS& dm,
                                       const std::function<void(FaseTrasvase)>& fase)
{
    ENGINE_CHECK(dm.TB_ARTICULOS.Active() && dm.TB_REFERENCIA.Active(), "the booking's article tables are open");
    ResultadoTrasvase r;
    if (editando(trabajo)) trabajo.Post();
    datamodel::AvanceProceso registro(MenuSettings().DirDatos(), datamodel::kAvanceTrasvase);
    // The tables are closed, and their files committed, before the record is cleared: a
    // death anywhere before that is resumed by the next booking of this review.
    // Taken first: another desktop's booking under way may hold the tables' locks.
    if (!registro.Tomar()) {
        r.estado = ResultadoTrasvase::Estado::Rehusado;
        r.mensaje = kEnCurso;
        return r;
    }
    platform::takeDiskFull();  // a note an earlier operation left is not this booking's
    const std::optional<std::string> recuperacion = escribir(trabajo, datos, dm, fase, registro, r);
    if (recuperacion) {
        // Booked whole: a later booking of this review is refused as booked. A record the
        // disk refuses to clear is met again by it, which finds every purchase whole.
        platform::guarded([&] { registro.Terminar(); });
        r.mensaje = *recuperacion;
    }
    return r;
}

}  // namespace purchasing
