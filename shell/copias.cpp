#include "shell/copias.h"

#include <filesystem>
#include <memory>
#include <set>

#include "datamodel/diarioexistencias.h"
#include "datamodel/udatos.h"
#include "engine/lecturaconjunta.h"
#include "engine/semaphore.h"
#include "platform/core/files.h"
#include "shell/contenidocopia.h"

namespace fs = std::filesystem;

namespace shell {

namespace {

std::string unir(const std::string& carpeta, const std::string& nombre)
{
    if (carpeta.empty() || carpeta.back() == '/') return carpeta + nombre;
    return carpeta + "/" + nombre;
}

platform::qt::ZipOpciones opciones(const TMenuState& state, int nivel, const platform::qt::ZipProgreso& progreso)
{
    platform::qt::ZipOpciones o;
    o.clave = state.ClaveCopias;
    o.nivel = nivel;
    o.progreso = progreso;
    return o;
}

// The data folder's tables and below it (links followed, as the archive follows them).
std::vector<std::string> tablasDe(const std::string& datos)
{
    std::vector<std::string> tablas;
    std::error_code ec;
    fs::recursive_directory_iterator it(datos, fs::directory_options::follow_directory_symlink, ec), fin;
    for (; !ec && it != fin; it.increment(ec))
        if (it->is_regular_file(ec) && platform::wildcardMatch("*.dbf", it->path().filename().string()) &&
            EntraEnCopia(it->path().filename().string()))
            tablas.push_back(it->path().string());
    return tablas;
}

bool esSemaforo(const std::string& nombre) { return platform::wildcardMatch("*.@S@", fs::path(nombre).filename().string()); }

// The stock journal's bytes as they stand now, in a private file: the journal is written
// outside the tables' write sections, so it is read once, at the moment the tables are
// held, and not again while the archive is written. Empty when the folder has none.
class DiarioCopiado {
public:
    explicit DiarioCopiado(const std::string& datos)
    {
        const std::string diario = platform::findExisting(datos + "/" + datamodel::kDiarioExistencias);
        platform::File f;
        if (!platform::fileExists(diario) || f.open(diario, platform::fmode::kSharedRead) != 0) return;
        const std::int64_t largo = f.size();
        std::string bytes(static_cast<std::size_t>(largo > 0 ? largo : 0), '\0');
        if (largo < 0 || (largo > 0 && f.readAt(0, bytes.data(), bytes.size()) != 0)) {
            fallo_ = true;
            return;
        }
        platform::File copia;
        if (platform::createUniqueTempFile("VND", &ruta_) != 0) {
            fallo_ = true;
            return;
        }
        guarda_ = std::make_unique<platform::TempFileGuard>(ruta_);
        fallo_ = copia.open(ruta_, platform::fmode::kExclusiveReadWrite) != 0 ||
                 (!bytes.empty() && copia.writeAt(0, bytes.data(), bytes.size()) != 0);
    }
    bool fallo() const { return fallo_; }
    const std::string& ruta() const { return ruta_; }

private:
    std::string ruta_;
    std::unique_ptr<platform::TempFileGuard> guarda_;
    bool fallo_ = false;
};

// The archive of the data folder as one state: every table held for reading (no desktop
// writes any of them until the archive is written), the stock journal read at that
// moment. Semaphore files are the desktops' at work, not data, and stay out; but one
// still marking a writer that died in its section (nobody has that index open) goes with
// its table, so that the index is mended wherever it is opened next. The stock journal
// goes too: what it still owes, of a dead desktop or of a live one caught between a line
// and its article, is exactly what the held tables lack, and in the restored shop nobody
// holds a claim, so the first desktop that opens a lines table completes or drops it.
platform::qt::ZipResultado copiaConjunta(const TMenuState& state, const std::string& archivo,
                                         const std::vector<std::string>& mascaras, platform::qt::ZipOpciones o,
                                         std::string* ocupada)
{
    const std::string datos = CarpetaDatosCopias(state);
    engine::LecturaConjunta lectura;
    if (const std::string tabla = lectura.Hold(tablasDe(datos)); !tabla.empty()) {
        if (ocupada) *ocupada = fs::path(tabla).lexically_relative(datos).generic_string();
        return platform::qt::ZipResultado::ErrorLectura;
    }
    std::set<std::string> enmiendas;
    for (const std::string& s : lectura.SemaforosConEnmienda())
        enmiendas.insert(fs::path(s).lexically_relative(datos).generic_string());
    const DiarioCopiado diario(datos);
    if (diario.fallo()) return platform::qt::ZipResultado::ErrorLectura;
    o.admitir = [&](const std::string& nombre) {
        return EntraEnCopia(nombre) && (!esSemaforo(nombre) || enmiendas.count(nombre));
    };
    o.leerDesde = [&](const std::string& nombre) {
        return platform::wildcardMatch(datamodel::kDiarioExistencias, nombre) ? diario.ruta() : std::string();
    };
    return platform::qt::CrearZip(archivo, datos, mascaras, o);
}

// A finished archive's name made durable before success is reported: a medium pulled or
// a power cut right after the message still holds it.
platform::qt::ZipResultado asentada(platform::qt::ZipResultado r, const std::string& archivo)
{
    if (r != platform::qt::ZipResultado::Ok) return r;
    return platform::syncFolder(std::filesystem::path(archivo).parent_path().string())
               ? platform::qt::ZipResultado::ErrorEscritura
               : r;
}

}  // namespace

std::string CarpetaDatosCopias(const TMenuState& state)
{
    return platform::findExisting(unir(state.DirAplicacion, "Datos"));
}
std::string CarpetaCopiaPrograma(const TMenuState& state)
{
    return platform::findExisting(unir(state.DirAplicacion, "COPIA"));
}
std::string CarpetaDiarias(const TMenuState& state) { return platform::findExisting(unir(state.DirAplicacion, "diaria")); }

const char* NombreCopia(bool soloArticulos) { return soloArticulos ? kCopiaArticulos : kCopiaCompleta; }

bool CopiaDiaria(const TMenuState& state, const std::string& archivo)
{
    if (!ClaveCopiasDefinida(state)) return false;
    return asentada(
               copiaConjunta(state, archivo, MascarasCopia(false), opciones(state, platform::qt::kZipRapido, {}), nullptr),
               archivo) == platform::qt::ZipResultado::Ok;
}

platform::qt::ZipResultado HacerCopia(const TMenuState& state, const std::string& carpeta, bool soloArticulos,
                                      const platform::qt::ZipProgreso& progreso, std::string* ocupada)
{
    if (!ClaveCopiasDefinida(state)) return platform::qt::ZipResultado::SinArchivo;
    const std::string archivo = unir(carpeta, NombreCopia(soloArticulos));
    return asentada(copiaConjunta(state, archivo, MascarasCopia(soloArticulos),
                                  opciones(state, platform::qt::kZipNormal, progreso), ocupada),
                    archivo);
}

std::string TextoCopiaOcupada(const std::string& tabla)
{
    return "Error de Bloqueo:\rNo se puede hacer la copia de seguridad: el fichero " + tabla +
           "\restá ocupado en otro terminal (una ordenación, un cierre o una grabación sin terminar).\r"
           "Vuelva a intentarlo cuando haya terminado.\rNo se ha hecho ninguna copia.";
}

bool ClaveCopiasDefinida(const TMenuState& state) { return !state.ClaveCopias.empty(); }

void CerrarTablasRestauracion()
{
    datamodel::TDM_TABLAS* dm = datamodel::DM_TABLAS;
    if (!dm) return;
    for (engine::TDvDbf* t :
         {&dm->TB_CONTABLE,  &dm->TB_FAMILIAS, &dm->TB_FPAGOS,    &dm->TB_PAGOS,   &dm->TB_CLIENTES,    &dm->TB_PROVEEDORES,
          &dm->TB_ARTICULOS, &dm->TB_CTDO_CAB, &dm->TB_CTDO_DET,  &dm->TB_CONTROL, &dm->TB_FAC_CDTO,    &dm->TB_FAC_CTDO,
          &dm->TB_CDTO_CAB,  &dm->TB_CDTO_DET, &dm->TB_PED_CAB,   &dm->TB_PED_DET, &dm->TB_COMPRAS_CAB, &dm->TB_COMPRAS_DET,
          &dm->TB_PRE_CAB,   &dm->TB_PRE_DET,  &dm->TB_IMPAGADOS, &dm->TB_PAGADOS, &dm->TB_REFERENCIA,  &dm->TB_CAJA,
          &dm->TB_PEDC_CAB,  &dm->TB_PEDC_DET})
        t->Close();
}

}  // namespace shell
