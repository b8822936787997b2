/*
 * Writes the lines of an outgoing transfer as a set of files, checks the set by reading it back,
 * and then lowers this shop's stock. GenerarDisco runs the helpers in a fixed order: old files
 * removed, lines, references, check, stock, emptying, dated copies. The helpers report failure by
 * raising, and one catch turns any exception from those steps into the result's error text
 * together with the stage that was running. Record numbers gathered at the start serve the
 * references, the check and the stock loop, so the working lines must not be added to or removed
 * in between.
 */
#include "purchasing/traspasosalida.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <utility>
#include <vector>

#include "datamodel/_func3.h"
#include "datamodel/confirmartablas.h"
#include "datamodel/escrituradocumento.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "engine/check.h"
#include "engine/dvcommon.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "purchasing/escrituramasiva.h"
#include "purchasing/traspasoconjunto.h"
#include "purchasing/traspasolineas.h"

namespace purchasing {

using namespace datamodel::campos;

namespace {

constexpr std::size_t kAnchoCodigo = 6;        // CODIGO of the references (C 6)
constexpr std::size_t kAnchoDescripcion = 50;  // DESCRIPCIO of the set

void fallar(const std::string& porque) { throw platform::Exception(porque); }

// The engine's error of the last command, raised.
void comprobarMotor(const std::string& que)
{
    // Engine commands may leave an error code without raising. The text is taken before the code
    // is cleared, and the code is cleared so that a later check does not report the same error
    // again.
    if (engine::ErrorCode() == 0) return;
    const std::string texto = engine::LastErrorText();
    engine::SetErrorCode(0);
    fallar(que + ": " + texto);
}

void borrarSiExiste(const std::string& path)
{
    if (!platform::fileExists(path)) return;
    if (platform::deleteFile(path)) fallar("No se puede borrar " + path);
}

void copiar(const std::string& desde, const std::string& hasta)
{
    std::error_code e;
    // The error of this call is not looked at: copy_file sets e afresh, and a folder that could
    // not be made shows up there as a failed copy.
    std::filesystem::create_directories(std::filesystem::path(hasta).parent_path(), e);
    std::filesystem::copy_file(desde, hasta, std::filesystem::copy_options::overwrite_existing, e);
    if (e) fallar("No se puede copiar " + desde + " en " + hasta + ": " + e.message());
}

// A table of the set, made new in the folder and held for this writing alone.
void prepararTabla(engine::TDvDbf& t, const std::vector<std::string>& campos, const std::vector<std::string>& tags,
                   const std::string& path)
{
    // Fields, tags, language and exclusive use are all set before Open, because Open creates the
    // missing file from them.
    t.DbfFields = campos;
    t.IndexList = tags;
    // A table without tags, as the references file is, gets no index at all.
    t.CreateIndex = tags.empty() ? engine::TDvDbf::TCreateIndexType::ciNever : engine::TDvDbf::TCreateIndexType::ciAlways;
    t.TableLanguage = engine::TDvTableLanguage::tlOem;
    t.CreateIfNotFound = true;
    t.SetExclusive(true);
    t.SetDbfFileName(path);
    t.Open();
    if (!t.Active()) fallar("No se puede crear " + path);
}

// The lines' file: the working table's lines as they are, without this shop's marks.
void escribirLineas(engine::TDvDbf& traspaso, const std::string& path)
{
    engine::TDvDbf tpv;
    prepararTabla(tpv, CamposLineasConjunto(), IndicesLineasConjunto(), path);
    // Cleared first so that the check after Zap sees that command's error and not an older one.
    engine::SetErrorCode(0);
    tpv.Zap();
    comprobarMotor("No se puede vaciar " + path);
    // The lines in the order they were typed.
    traspaso.SetOrderToTag("");
    tpv.AppendFrom(traspaso.DbfFileName());
    comprobarMotor("No se pueden copiar las líneas en " + path);
    // This puts the order back when all goes well; if an earlier line raises, the OrdenesDeEntrada
    // guard in GenerarDisco does it.
    traspaso.SetOrderToTag("DATOS_1");
    // The appended records bring their marks along. Lines left at "S" by a writing that did not
    // end are blanked in the set, while the working table keeps its marks for the stock loop.
    for (tpv.First(); !tpv.Eof(); tpv.Next()) {
        if (S(tpv, "NUEVO").empty()) continue;
        tpv.Edit();
        SetS(tpv, "NUEVO", "");
        tpv.Post();
    }
    tpv.Reindex();
    datamodel::ConfirmarTablas({&tpv});
    tpv.Close();
}

// The references' file: every reference row of each line's article (by reference), once
// per line, the lines taken by article code. Returns the rows written.
int escribirReferencias(datamodel::TDM_TABLAS& dm, const std::vector<std::int32_t>& lineas, const std::string& path)
{
    engine::TDvDbf& traspaso = dm.TB_TRASPASO;
    std::vector<std::pair<std::int64_t, std::int32_t>> porCodigo;
    for (const std::int32_t n : lineas) {
        traspaso.Go(n);
        porCodigo.emplace_back(I(traspaso, "CODIGO"), n);
    }
    // Lines with the same code keep their file order. Records 1, 2, 3 with codes 7, 3, 7 become
    // (3,2), (7,1), (7,3), so the references of article 7 are written twice, once for each of its
    // lines.
    std::stable_sort(porCodigo.begin(), porCodigo.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    engine::TDvDbf tr;
    prepararTabla(tr, CamposReferenciasConjunto(), {}, path);
    engine::TDvDbf& refs = dm.TB_REFERENCIA;
    // A WHILE range left on would hide rows outside it from the search below.
    if (refs.IsWhileOn()) refs.SetWhileTo("");
    // Code and reference: an article's rows one after another, a code a prefix of the key.
    if (!refs.SetOrderToTag("DATOS_1")) fallar("Orden no válido en el fichero de Referencias");
    int escritas = 0;
    for (const auto& linea : porCodigo) {
        const std::string codigo = std::to_string(linea.first);
        // The code is padded to the full field width, so "12" is searched as "12" plus four spaces
        // and cannot stop at "123". An article without references adds no rows and is not an
        // error.
        if (!refs.Find(::PadR(codigo, kAnchoCodigo))) continue;
        // The index keeps an article's rows together, so the first different code ends them. Both
        // sides are compared without padding.
        for (; !refs.Eof() && ::AllTrim(S(refs, "CODIGO")) == codigo; refs.Next()) {
            tr.Append();
            SetS(tr, "CODIGO", S(refs, "CODIGO"));
            SetS(tr, "REFERENCIA", S(refs, "REFERENCIA"));
            // The description is cut to the width of the set's field, so longer text loses its
            // end.
            SetS(tr, "DESCRIPCIO", S(refs, "DESCRIPCIO").substr(0, kAnchoDescripcion));
            tr.Post();
            ++escritas;
        }
    }
    datamodel::ConfirmarTablas({&tr});
    tr.Close();
    refs.SetOrderToTag("Datos_2");
    return escritas;
}

// Both files read back whole, with every line and every reference row written.
void comprobarEscrito(const DatosSalida& d, std::size_t lineas, int referencias)
{
    const ComprobacionConjunto c = ComprobarConjunto(EnCarpeta(d.carpeta, kLineasConjunto),
                                                     EnCarpeta(d.carpeta, kReferenciasConjunto));
    if (!c.valido) fallar(c.error);
    // The reference count includes the rows repeated for lines that share an article, because
    // escribirReferencias counts each row it writes.
    if (static_cast<std::size_t>(c.lineas) != lineas || c.referencias != referencias)
        fallar("Los ficheros escritos no tienen todas las líneas y referencias.");
}

std::string textoLinea(engine::TDvDbf& t, std::size_t i)
{
    // The table must stand on the line being named, and i counts from 1. The reference is stored
    // in ANSI and the messages are UTF-8, hence the conversion.
    return "la línea " + std::to_string(i) + " (Referencia " + platform::ansiToUtf8(::AllTrim(S(t, "REFERENCIA"))) + ")";
}

}  // namespace

ResultadoSalida GenerarDisco(datamodel::TDM_TABLAS& dm, const DatosSalida& d,
                             const std::function<void(PasoSalida, int linea)>& antes)
{
    // This check and the two guards below stand outside the try, so a failure in them does not
    // come back as a ResultadoSalida.
    ENGINE_CHECK(dm.TB_TRASPASO.Active() && dm.TB_ARTICULOS.Active() && dm.TB_REFERENCIA.Active(),
                 "the transfer's tables are open while a set is written");
    auto paso = [&](PasoSalida p, int linea) {
        if (antes) antes(p, linea);
    };
    // Declared before the bulk command and so destroyed after it: the orders are put back once
    // that command has finished with the tables.
    const OrdenesDeEntrada ordenes(dm);
    engine::TDvDbf& traspaso = dm.TB_TRASPASO;
    engine::TDvDbf& articulos = dm.TB_ARTICULOS;
    datamodel::EscrituraDocumento escritura(dm, datamodel::EscrituraDocumento::Commits::PorLote,
                                            {&traspaso, &articulos, &dm.TB_REFERENCIA});
    ResultadoSalida r;
    // Names the stage at work. It has to be updated before a stage begins, since the catch puts it
    // in the error text.
    std::string donde = "la escritura de los ficheros";
    try {
        // A line still being typed is posted first; otherwise it would be missing from the record
        // list and from the file copied below.
        if (platform::isEditState(traspaso.State())) traspaso.Post();
        if (SentidoDeLineas(traspaso) == SentidoLineas::Entrada)
            fallar("Las líneas son de una entrada de mercancías: no se pueden enviar.");
        const std::vector<std::int32_t> lineas = LineasDelTraspaso(traspaso);
        if (lineas.empty()) fallar("No hay líneas que enviar.");

        // The index files go as well, so that no old index is left beside a newly made table.
        for (const char* nombre : {kLineasConjunto, kIndiceConjunto, kReferenciasConjunto, kIndiceReferencias})
            borrarSiExiste(EnCarpeta(d.carpeta, nombre));
        paso(PasoSalida::Lineas, 0);
        escribirLineas(traspaso, EnCarpeta(d.carpeta, kLineasConjunto));
        paso(PasoSalida::Referencias, 0);
        const int referencias = escribirReferencias(dm, lineas, EnCarpeta(d.carpeta, kReferenciasConjunto));
        paso(PasoSalida::Comprobacion, 0);
        comprobarEscrito(d, lineas.size(), referencias);

        // The stock goes out only now that the set is whole; each line once.
        if (!articulos.SetOrderToTag("Datos_a1")) fallar("Orden no válido en el fichero de Artículos");
        for (std::size_t i = 0; i < lineas.size(); ++i) {
            traspaso.Go(lineas[i]);
            // The stock of this line left in an earlier writing; the line is still part of the set
            // just written.
            if (MarcaDe(traspaso) == kMarcaSalida) continue;
            donde = textoLinea(traspaso, i + 1);
            paso(PasoSalida::Existencias, static_cast<int>(i) + 1);
            // When the code finds no article there is no stock to lower, but the line is marked
            // all the same and a later writing passes over it.
            if (articulos.FindExact(std::to_string(I(traspaso, "CODIGO")))) {
                articulos.Edit();
                // There is no floor at zero: 10 in stock less 3 gives 7, and 2 less 5 gives -3.
                SetD(articulos, "EXISTENCIA", D(articulos, "EXISTENCIA") - D(traspaso, "CANTIDAD"));
                articulos.Post();
            }
            Marcar(traspaso, kMarcaSalida);
            ENGINE_CHECK(MarcaDe(traspaso) == kMarcaSalida, "a line is marked once its stock is out");
            ++r.descontadas;
        }
        donde = "el guardado de las existencias";
        // Stock and marks are committed together before the lines are removed, because until then
        // the marks tell a later writing which stock is already out.
        escritura.Confirmar({&articulos, &traspaso});

        donde = "el vaciado de las líneas";
        paso(PasoSalida::Vaciado, 0);
        VaciarLineas(traspaso);
        donde = "las copias de la carpeta traspasos";
        paso(PasoSalida::Copias, 0);
        // The copies are taken from the files in the folder, so they do not depend on the working
        // lines, already gone by now. The references have no index to copy, as their table is made
        // without tags.
        for (const char* nombre : {kLineasConjunto, kReferenciasConjunto, kIndiceConjunto})
            copiar(EnCarpeta(d.carpeta, nombre),
                   NombreCopia(d.dirAplicacion, SentidoCopia::Salida, nombre, d.fechaTrabajo, d.tiendaDestino));
        r.hecho = true;
    } catch (...) {
        // The reason is read before Detener works on the tables again. A second failure there is
        // added on its own line and does not hide the first.
        const std::string porque = MotivoDeFallo(std::current_exception());
        const std::string tampoco = MotivoDeFallo(escritura.Detener({&articulos, &traspaso}));
        engine::SetErrorCode(0);
        r.error = "Se detuvo en " + donde + " :\r" + porque + (tampoco.empty() ? "" : "\r" + tampoco);
    }
    return r;
}

std::string TextoFalloSalida(const ResultadoSalida& r)
{
    return "Proceso de Salida CON ERRORES!!\rSe ha producido un error en la generacion del disco. Puede ser debido "
           "a\run disco defectuoso, cambie el disco y repita la operacion\r" +
           r.error;
}

}  // namespace purchasing
