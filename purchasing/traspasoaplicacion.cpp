#include "purchasing/traspasoaplicacion.h"

#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "datamodel/_func3.h"
#include "datamodel/escrituradocumento.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "engine/check.h"
#include "engine/dvcommon.h"
#include "engine/udvfds.h"
#include "masters/ficheroreferencias.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "purchasing/escrituramasiva.h"
#include "purchasing/numeracionarticulos.h"
#include "purchasing/tablasabiertas.h"
#include "purchasing/traspasoconjunto.h"
#include "purchasing/traspasolectura.h"
#include "purchasing/traspasolineas.h"

namespace purchasing {

using namespace datamodel::campos;

namespace {

constexpr std::size_t kAnchoReferencia = 13;

struct Rehuso {
    std::string mensaje;
};

// The fields an article takes from a line, found or new.
constexpr const char* kDeLaLinea[] = {"REFERENCIA", "REF_SECUN", "DESCRIPCIO", "FAMILIA",  "IVA",      "COSTO_EU",
                                      "COSTOI_EU",  "PVP_EU",    "PVPN1_EU",   "PVPN2_EU", "PVPN3_EU", "PVPN4_EU",
                                      "PVPN5_EU",   "PVP0_EU",   "PVP1_EU",    "PVP2_EU",  "PVP3_EU",  "PVP4_EU",
                                      "PVP5_EU",    "TALLA",     "COLOR",      "MEDIDA",   "TARA",     "ETIQUETA",
                                      "TIPO",       "DISENO",    "OF_INICIO",  "OF_FINAL", "OF_PVP",   "OF_PVPI"};

// While references are brought they keep the values given here, not the current article's.
class ReferenciasTalCual {
public:
    explicit ReferenciasTalCual(datamodel::TDM_TABLAS& dm) : dm_(dm) { dm_.ReferenciasDeTraspaso = true; }
    ~ReferenciasTalCual() { dm_.ReferenciasDeTraspaso = false; }
    ReferenciasTalCual(const ReferenciasTalCual&) = delete;
    ReferenciasTalCual& operator=(const ReferenciasTalCual&) = delete;

private:
    datamodel::TDM_TABLAS& dm_;
};

using Recibidas = std::multimap<std::string, std::pair<std::string, std::string>>;

// The received references by the sender's article code: (reference, description).
Recibidas leerRecibidas(datamodel::TDM_TABLAS& dm)
{
    Recibidas r;
    const std::string path = ReferenciasRecibidas(dm);
    if (!platform::fileExists(path)) return r;
    engine::TDvDbf t;
    t.DbfFields = CamposReferenciasConjunto();
    t.CreateIfNotFound = false;
    t.CreateIndex = engine::TDvDbf::TCreateIndexType::ciNever;
    t.TableLanguage = engine::TDvTableLanguage::tlOem;
    t.SetHideDeletedRecs(true);
    t.SetReadOnly(true);
    t.SetDbfFileName(path);
    t.Open();
    if (!t.Active()) throw Rehuso{"No se pueden leer las referencias recibidas."};
    for (t.First(); !t.Eof(); t.Next())
        r.emplace(::AllTrim(S(t, "CODIGO")), std::make_pair(::AllTrim(S(t, "REFERENCIA")), S(t, "DESCRIPCIO")));
    t.Close();
    return r;
}

std::string clave(engine::TDvDbf& linea) { return ::PadR(::AllTrim(S(linea, "REFERENCIA")), kAnchoReferencia); }

// The article of a line's reference: by main reference (the articles on their reference
// tag), else by secondary reference (the second view on its tag); the articles then stand
// on it.
bool buscarArticulo(datamodel::TDM_TABLAS& dm, const std::string& clave)
{
    if (dm.TB_ARTICULOS.FindExact(clave)) return true;
    if (!dm.TEMP_ARTICULOS.FindExact(clave)) return false;
    dm.TB_ARTICULOS.Go(dm.TEMP_ARTICULOS.RecNo());
    return true;
}

// How many new articles the lines not yet applied make (one per new reference).
int contarNuevos(datamodel::TDM_TABLAS& dm, const std::vector<std::int32_t>& lineas)
{
    std::set<std::string> nuevas;
    for (const std::int32_t n : lineas) {
        dm.TB_TRASPASO.Go(n);
        if (MarcaDe(dm.TB_TRASPASO) != kMarcaEntrada) continue;
        const std::string k = clave(dm.TB_TRASPASO);
        if (!buscarArticulo(dm, k)) nuevas.insert(k);
    }
    return static_cast<int>(nuevas.size());
}

// The line's data into the article (its stock apart).
void copiarDatos(engine::TDvDbf& a, engine::TDvDbf& linea)
{
    for (const char* f : kDeLaLinea) Copy(a, f, linea, f);
}

// A new article with the line's data and the stock a new article has: the line's quantity
// goes in afterwards, with its mark, as for an article found.
void crear(datamodel::TDM_TABLAS& dm, engine::TDvDbf& linea)
{
    engine::TDvDbf& a = dm.TB_ARTICULOS;
    a.Append();
    copiarDatos(a, linea);
    Copy(a, "PROVEEDOR", linea, "PROVEEDOR");
    a.Post();
    // Its main and secondary references, each unless a row already holds it (the rows
    // received next point such a row at this article).
    masters::MantenerReferencias(dm.TB_REFERENCIA, dm.TEMP_REFERENCIA, a, "", "");
}

// The line's data into the article current in the articles, its stock apart: the same
// values however often it is done.
void copiarALArticulo(engine::TDvDbf& a, engine::TDvDbf& linea)
{
    a.Edit();
    copiarDatos(a, linea);
    a.Post();
}

// The line's stock into the article current in the articles, with the line's mark "A":
// both or neither, through the stock journal.
void entrar(datamodel::TDM_TABLAS& dm, engine::TDvDbf& linea)
{
    dm.MoverConMarca(linea, kMarcaEntrada, kMarcaArticulo, D(linea, "CANTIDAD"),
                     [&linea](const std::string& marca) { Marcar(linea, marca.c_str()); }, {});
}

// The references received with the line's article now point at the article the line
// went to.
void traerReferencias(datamodel::TDM_TABLAS& dm, engine::TDvDbf& linea, const Recibidas& recibidas)
{
    const ReferenciasTalCual talCual(dm);
    engine::TDvDbf& refs = dm.TB_REFERENCIA;
    const std::string codigo = std::to_string(I(dm.TB_ARTICULOS, "CODIGO"));
    const auto rango = recibidas.equal_range(std::to_string(I(linea, "CODIGO")));
    for (auto it = rango.first; it != rango.second; ++it) {
        if (refs.FindExact(::PadR(it->second.first, kAnchoReferencia))) refs.Edit();
        else refs.Append();
        SetS(refs, "CODIGO", codigo);
        SetS(refs, "REFERENCIA", it->second.first);
        SetS(refs, "DESCRIPCIO", it->second.second);
        refs.Post();
    }
}

std::string textoLinea(engine::TDvDbf& t, std::size_t i)
{
    return "la línea " + std::to_string(i) + " (Referencia " + platform::ansiToUtf8(::AllTrim(S(t, "REFERENCIA"))) + ")";
}

}  // namespace

ResultadoAplicacion AplicarTraspaso(datamodel::TDM_TABLAS& dm, int ano, const std::function<void(int linea)>& antes)
{
    ENGINE_CHECK(dm.TB_TRASPASO.Active() && dm.TB_ARTICULOS.Active() && dm.TB_REFERENCIA.Active(),
                 "the transfer's tables are open while a set is applied");
    const OrdenesDeEntrada ordenes(dm);
    engine::TDvDbf& traspaso = dm.TB_TRASPASO;
    engine::TDvDbf& articulos = dm.TB_ARTICULOS;
    datamodel::EscrituraDocumento escritura(dm, datamodel::EscrituraDocumento::Commits::PorLote,
                                            {&traspaso, &articulos, &dm.TB_REFERENCIA});
    ResultadoAplicacion r;
    std::string donde = "la comprobación de las líneas";
    // After a stop, what was applied goes to disk; a refusal there is added to the message.
    auto detenido = [&](const std::string& porque) {
        const std::string tampoco = MotivoDeFallo(
            escritura.Detener({&articulos, &dm.TB_REFERENCIA, &dm.TB_CONTROL, &traspaso}));
        r.error = "Se detuvo en " + donde + " :\r" + porque + (tampoco.empty() ? "" : "\r" + tampoco);
    };
    try {
        if (platform::isEditState(traspaso.State())) traspaso.Cancel();
        // A reading cut short is no set to apply; the moves of an application cut short
        // are made before its marked lines are taken as done.
        DescartarLecturaCortada(dm);
        dm.CompletarDiarios();
        const std::vector<std::int32_t> lineas = LineasDelTraspaso(traspaso);
        const Recibidas recibidas = leerRecibidas(dm);
        const AbrirMientras control(dm.TB_CONTROL);
        const AbrirMientras secundarias(dm.TEMP_ARTICULOS, "DATOS_A6");
        const AbrirMientras temp(dm.TEMP_REFERENCIA);
        if (!articulos.SetOrderToTag("Datos_a4")) throw Rehuso{"Orden no válido en el fichero de Artículos"};
        const int nuevos = contarNuevos(dm, lineas);
        articulos.SetOrderToTag("Datos_a1");
        if (const std::optional<std::string> falta = FaltaNumeracion(nuevos, ano, dm)) throw Rehuso{*falta};
        articulos.SetOrderToTag("Datos_a4");
        dm.TB_REFERENCIA.SetOrderToTag("Datos_2");

        for (std::size_t i = 0; i < lineas.size(); ++i) {
            traspaso.Go(lineas[i]);
            donde = textoLinea(traspaso, i + 1);
            if (antes) antes(static_cast<int>(i) + 1);
            const std::string marca = MarcaDe(traspaso);
            if (marca != kMarcaEntrada && marca != kMarcaArticulo) throw Rehuso{"no es una línea de entrada."};
            const bool hallado = buscarArticulo(dm, clave(traspaso));
            if (marca == kMarcaEntrada) {
                // The data first, then the stock with the mark: a death between them
                // leaves data that the line writes again, never a second move.
                if (hallado) {
                    copiarALArticulo(articulos, traspaso);
                    ++r.actualizados;
                } else {
                    crear(dm, traspaso);
                    ++r.nuevos;
                }
                entrar(dm, traspaso);
            } else if (!hallado) {
                throw Rehuso{"su artículo ya no existe."};
            }
            ENGINE_CHECK(MarcaDe(traspaso) == kMarcaArticulo, "a line's article is done before its references");
            traerReferencias(dm, traspaso, recibidas);
            traspaso.Delete();
        }
        donde = "el guardado de los artículos";
        escritura.Confirmar({&articulos, &dm.TB_REFERENCIA, &dm.TB_CONTROL, &traspaso});
        donde = "el vaciado de las líneas";
        VaciarLineas(traspaso);
        platform::deleteFile(ReferenciasRecibidas(dm));
        r.hecho = true;
    } catch (const Rehuso& rehuso) {
        detenido(rehuso.mensaje);
    } catch (...) {
        detenido(MotivoDeFallo(std::current_exception()));
    }
    engine::SetErrorCode(0);
    return r;
}

std::string TextoFalloAplicacion(const ResultadoAplicacion& r)
{
    return "Proceso de Entrada CON ERRORES!!\r" + r.error + "\rLas líneas sin aplicar siguen en pantalla.";
}

}  // namespace purchasing
