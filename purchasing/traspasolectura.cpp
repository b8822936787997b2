/*
 * Brings a set from a folder into the working table, taking its lines out again if the reading
 * fails after they began to arrive. LeerDisco copies both tables to private files, checks and
 * archives those, marks the lines as incoming and appends them under the append lock, and puts the
 * references file in place last. That file is the sign of a whole reading: incoming lines without
 * it are what DescartarLecturaCortada removes. RecibirConjunto settles beforehand whether a set
 * equal to an archived copy should be read again.
 */
#include "purchasing/traspasolectura.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "datamodel/escrituradocumento.h"
#include "datamodel/udatos.h"
#include "engine/check.h"
#include "engine/dvcommon.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "purchasing/escrituramasiva.h"
#include "purchasing/traspasoconjunto.h"
#include "purchasing/traspasolineas.h"

namespace purchasing {

namespace {

void fallar(const std::string& porque) { throw platform::Exception(porque); }

void copiar(const std::string& desde, const std::string& hasta)
{
    // The result of creating the folder is overwritten by that of the copy; a folder that could
    // not be made shows up as the copy failing.
    std::error_code e;
    std::filesystem::create_directories(std::filesystem::path(hasta).parent_path(), e);
    std::filesystem::copy_file(desde, hasta, std::filesystem::copy_options::overwrite_existing, e);
    if (e) fallar("No se puede copiar " + desde + ": " + e.message());
}

// A private file beside the working table, removed however the reading ends.
std::string privado(datamodel::TDM_TABLAS& dm, const char* prefijo)
{
    // Created beside the working table because the references file is later renamed to its final
    // name in that same folder, with no second copy to make. A true result from the call means
    // failure.
    std::string path;
    if (platform::createUniqueFileBeside(dm.TB_TRASPASO.DbfFileName(), prefijo, &path))
        fallar("No se puede crear un fichero temporal junto a " + dm.TB_TRASPASO.DbfFileName());
    return path;
}

// The private copy of the lines, each marked incoming before any reaches the working
// table: no line read from a set can ever look like one typed here.
void marcarEntrada(const std::string& path)
{
    engine::TDvDbf t;
    t.DbfFields = CamposLineasConjunto();
    t.CreateIfNotFound = false;
    // The copy is walked in record order and then appended, so it needs no index.
    t.CreateIndex = engine::TDvDbf::TCreateIndexType::ciNever;
    t.TableLanguage = engine::TDvTableLanguage::tlOem;
    t.SetExclusive(true);
    t.SetDbfFileName(path);
    t.Open();
    if (!t.Active()) fallar("No se puede abrir la copia de las líneas.");
    // Whatever NUEVO held in the set is overwritten, on every line the walk visits.
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        t.FieldByName("NUEVO").SetAsString(kMarcaEntrada);
        t.Post();
    }
    t.Close();
}

// The set's file copied into the private one when the folder has it.
void traer(const std::string& carpeta, const char* nombre, const std::string& privado)
{
    // The private file already exists, empty, when this runs. Left there for a table the folder
    // lacks, it would be reported as unreadable instead of missing.
    const std::string origen = EnCarpeta(carpeta, nombre);
    if (platform::fileExists(origen)) copiar(origen, privado);
    else std::filesystem::remove(privado);  // the check then names it as missing
}

}  // namespace

std::string ReferenciasRecibidas(datamodel::TDM_TABLAS& dm)
{
    const std::string tabla = dm.TB_TRASPASO.DbfFileName();
    return EnCarpeta(std::filesystem::path(tabla).parent_path().string(), kReferenciasConjunto);
}

namespace {

// Lines read from a set, none of them applied yet.
bool soloEntradas(engine::TDvDbf& traspaso)
{
    // An empty table answers false, and so does one line with another mark, such as a line already
    // applied: those lines must not be discarded as a cut reading.
    const std::vector<std::string> marcas = MarcasDeLineas(traspaso);
    return !marcas.empty() &&
           std::all_of(marcas.begin(), marcas.end(), [](const std::string& m) { return m == kMarcaEntrada; });
}

}  // namespace

namespace {

std::string minusculas(std::string s)
{
    // Taken as unsigned char because tolower is undefined for negative values, which accented
    // letters can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// No value means the file could not be read; an empty file gives an empty string, so the two stay
// apart.
std::optional<std::string> contenido(const std::filesystem::path& path)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream s;
    s << f.rdbuf();
    if (f.bad()) return std::nullopt;
    return s.str();
}

}  // namespace

std::string CopiaRecibidaIgual(const DatosEntrada& d)
{
    namespace fs = std::filesystem;
    // Compares the folder's lines file byte for byte with the archived receptions and returns the
    // name of the first equal one. Empty means none was found, or that the folder's file is
    // missing or cannot be read. The references are not compared.
    const std::string origen = EnCarpeta(d.carpeta, kLineasConjunto);
    if (!platform::fileExists(origen)) return {};
    const std::optional<std::string> lineas = contenido(origen);
    if (!lineas) return {};
    // Received copies are named "E_datos_tz_" + the date of the reading + ".dbf".
    const fs::path carpeta =
        fs::path(NombreCopia(d.dirAplicacion, SentidoCopia::Entrada, kLineasConjunto, d.fechaTrabajo)).parent_path();
    const std::string prefijo = minusculas(std::string("E_") + fs::path(kLineasConjunto).stem().string() + "_");
    std::vector<fs::path> copias;
    std::error_code e;
    // A folder that does not exist sets the error code, and the loop ends with no copies.
    for (fs::directory_iterator it(carpeta, e), fin; !e && it != fin; it.increment(e)) {
        const std::string nombre = minusculas(it->path().filename().string());
        if (nombre.rfind(prefijo, 0) == 0 && minusculas(it->path().extension().string()) == ".dbf" && it->is_regular_file(e))
            copias.push_back(it->path());
    }
    // Sorted so that the answer does not depend on the order the folder is listed in. The order is
    // that of the text, not of the dates: "2024_10_1" comes before "2024_9_1".
    std::sort(copias.begin(), copias.end());
    for (const fs::path& copia : copias) {
        // The size rules out most copies without reading them. One that cannot be read gives no
        // value and so never equals the set.
        const std::uintmax_t tamano = fs::file_size(copia, e);
        if (e || tamano != lineas->size()) continue;
        if (contenido(copia) == lineas) return copia.filename().string();
    }
    return {};
}

bool DescartarLecturaCortada(datamodel::TDM_TABLAS& dm)
{
    engine::TDvDbf& traspaso = dm.TB_TRASPASO;
    // Tested once without the lock, to leave quickly, and again with it: between the two, another
    // desktop may have finished its reading, and its lines are then whole and must stay.
    auto cortada = [&] { return !platform::fileExists(ReferenciasRecibidas(dm)) && soloEntradas(traspaso); };
    if (!traspaso.Active() || !cortada()) return false;
    // A desktop reading a set holds the append lock until its references are in place.
    if (!traspaso.ALock()) {
        // A lock held elsewhere is no error here; the code it left is cleared so that a later
        // check does not take it for its own.
        engine::SetErrorCode(0);
        return false;
    }
    bool quitadas = false;
    try {
        if (cortada()) {
            VaciarLineas(traspaso);
            quitadas = true;
        }
    } catch (...) {
        traspaso.UnLock();
        throw;
    }
    traspaso.UnLock();
    return quitadas;
}

ResultadoLectura LeerDisco(datamodel::TDM_TABLAS& dm, const DatosEntrada& d, const std::function<void(PasoEntrada)>& antes)
{
    ENGINE_CHECK(dm.TB_TRASPASO.Active(), "the working table is open while a set is read");
    auto paso = [&](PasoEntrada p) {
        if (antes) antes(p);
    };
    engine::TDvDbf& traspaso = dm.TB_TRASPASO;
    datamodel::EscrituraDocumento escritura(dm, datamodel::EscrituraDocumento::Commits::PorLote, {&traspaso});
    ResultadoLectura r;
    // Set once the table is found empty under the lock. Until then the lines there may be another
    // desktop's, and the handler below must not empty the table.
    bool anadiendo = false;
    try {
        // Goes first, as the remains of a cut reading would otherwise be refused as pending lines.
        DescartarLecturaCortada(dm);
        if (!LineasDelTraspaso(traspaso).empty()) fallar("Hay líneas pendientes en pantalla.");
        paso(PasoEntrada::Copia);
        const platform::TempFileGuard lineas(privado(dm, "tz"));
        platform::TempFileGuard referencias(privado(dm, "tr"));
        traer(d.carpeta, kLineasConjunto, lineas.path());
        traer(d.carpeta, kReferenciasConjunto, referencias.path());
        // The private copies are checked, not the folder's files, so what passes the check is what
        // is archived and appended even if the folder changes or is removed meanwhile.
        const ComprobacionConjunto c = ComprobarConjunto(lineas.path(), referencias.path());
        if (!c.valido) fallar(c.error);

        paso(PasoEntrada::Archivo);
        // Archived before marcarEntrada changes the private copy: CopiaRecibidaIgual compares
        // these bytes with a set's own file, and a copy with rewritten marks could differ from it.
        copiar(lineas.path(), NombreCopia(d.dirAplicacion, SentidoCopia::Entrada, kLineasConjunto, d.fechaTrabajo));
        copiar(referencias.path(),
               NombreCopia(d.dirAplicacion, SentidoCopia::Entrada, kReferenciasConjunto, d.fechaTrabajo));
        const std::string indice = EnCarpeta(d.carpeta, kIndiceConjunto);
        if (platform::fileExists(indice))
            copiar(indice, NombreCopia(d.dirAplicacion, SentidoCopia::Entrada, kIndiceConjunto, d.fechaTrabajo));

        paso(PasoEntrada::Marcas);
        marcarEntrada(lineas.path());

        paso(PasoEntrada::Lineas);
        if (!traspaso.ALock()) fallar("El fichero de Movimientos está bloqueado por otro puesto.");
        // Failures under the lock are noted here and thrown after the unlock; exceptions are
        // caught apart, so both ways release the lock.
        std::string error;
        try {
            const std::string recibidas = ReferenciasRecibidas(dm);
            // Another desktop may have read a set since the table was found empty.
            if (!LineasDelTraspaso(traspaso).empty()) error = "Hay líneas pendientes en pantalla.";
            if (error.empty()) {
                anadiendo = true;
                // References some reading or application left behind belong to no line: they
                // must not make the lines about to come look whole before they are.
                if (platform::fileExists(recibidas) && platform::deleteFile(recibidas))
                    error = "No se puede borrar " + recibidas;
            }
            if (error.empty()) {
                // Cleared first, so that the code read after the append belongs to the append.
                engine::SetErrorCode(0);
                traspaso.AppendFrom(lineas.path());
                if (engine::ErrorCode() != 0) error = "No se pueden copiar las líneas: " + engine::LastErrorText();
                engine::SetErrorCode(0);
            }
            if (error.empty()) {
                // The lines are committed before the references are renamed. The other way round,
                // a death in between could leave part of the lines with the references in place,
                // and they would pass for a whole reading.
                escritura.Confirmar({&traspaso});
                // Last, and under the lock: the references in place say the lines are all there.
                if (platform::renameFile(referencias.path(), recibidas)) error = "No se puede guardar " + recibidas;
                else referencias.release();
            }
        } catch (...) {
            traspaso.UnLock();
            throw;
        }
        traspaso.UnLock();
        if (!error.empty()) fallar(error);

        const std::vector<std::int32_t> llegadas = LineasDelTraspaso(traspaso);
        // The count comes from the check: if 12 live lines were checked and 11 are found, the
        // reading fails and the table is emptied.
        if (llegadas.size() != static_cast<std::size_t>(c.lineas)) fallar("No se han copiado todas las líneas.");
        for (const std::int32_t n : llegadas) {
            traspaso.Go(n);
            if (MarcaDe(traspaso) != kMarcaEntrada) fallar("Una línea copiada no está marcada como entrada.");
        }
        traspaso.First();
        r.lineas = c.lineas;
        r.hecho = true;
    } catch (...) {
        // The reason is taken before the cleaning up, which resets the engine's error code.
        r.error = MotivoDeFallo(std::current_exception());
        escritura.CancelarEdiciones();
        engine::SetErrorCode(0);
        if (anadiendo) {
            // The table held no line before: it is emptied again, and the references go.
            platform::guarded([&] { VaciarLineas(traspaso); });
            platform::guarded([&] { platform::deleteFile(ReferenciasRecibidas(dm)); });
        }
    }
    return r;
}

std::string TextoFalloLectura(const ResultadoLectura& r)
{
    return "Proceso de Entrada CON ERRORES!!\rSe ha producido un error en la recuperacion de datos.\rEl disco parece "
           "estar defectuoso!\r" +
           r.error;
}

std::string PreguntaRecibidaIgual(const std::string& carpeta, const std::string& copia)
{
    return "Este traspaso ya se ha recibido:\rlos datos de " + carpeta + " son los de la copia " + copia +
           " de traspasos.\rSi lo recibe otra vez las existencias subirán otra vez.\r¿Desea recibirlo otra vez?";
}

bool RecibirConjunto(const DatosEntrada& d, const std::function<bool(const std::string& pregunta)>& confirmar)
{
    std::string copia;
    platform::guarded([&] { copia = CopiaRecibidaIgual(d); });
    // With no equal copy the shop is not asked and the answer is yes; otherwise the answer is
    // whatever confirmar returns.
    return copia.empty() || confirmar(PreguntaRecibidaIgual(d.carpeta, copia));
}

}  // namespace purchasing
