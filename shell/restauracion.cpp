/*
 * Restores an archive by passing through a series of gates, each of which can end the attempt
 * before a data file is replaced. A pending swap is settled, the entries' folders are checked for
 * links leading outside, and the tables are opened exclusively. Only then does ExtraerZip run; it
 * hands its finished temporaries to a callback that swaps them in together. The outcome travels in
 * one Restauracion: a busy file, an outside link or the archive result.
 */
#include "shell/restauracion.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <list>

#include "engine/check.h"
#include "platform/core/files.h"
#include "platform/core/swapjournal.h"
#include "shell/contenidocopia.h"
#include "shell/copias.h"

namespace fs = std::filesystem;

namespace shell {

namespace {

// Every table of the folder and its subfolders held exclusively while the object lives.
class TablasSolas {
public:
    // Empty on success; else the first table another desktop has open, relative to `carpeta`.
    std::string tomar(const std::string& carpeta)
    {
        std::error_code ec;
        fs::recursive_directory_iterator it(carpeta, fs::directory_options::follow_directory_symlink, ec), fin;
        for (; !ec && it != fin; it.increment(ec)) {
            if (!it->is_regular_file(ec) || !platform::wildcardMatch("*.dbf", it->path().filename().string())) continue;
            // The file joins the list before it is opened and stays there, so its lock lasts as
            // long as this object. Tables taken before a refusal are released with it too.
            platform::File& f = abiertas_.emplace_back();
            const platform::WinError e = f.open(it->path().string(), platform::fmode::kExclusiveReadWrite);
            // The relative name keeps the subfolder, as in "2024/DATOS_CJ.dbf", so the user can
            // tell one year's table from another's.
            if (e == platform::winerr::kSharingViolation) return it->path().lexically_relative(carpeta).generic_string();
            // An empty answer alone does not mean success: todas_ stays false here, and the caller
            // has to ask todas() as well.
            if (e) return {};  // a table that cannot be opened at all: the restore fails
        }
        todas_ = !ec;  // a folder that cannot be read is no folder held either
        return {};
    }
    bool todas() const { return todas_; }

private:
    std::list<platform::File> abiertas_;
    bool todas_ = false;
};

// The first folder on the way to an entry's place that is a link leading out of the
// folder, relative to it; empty when there is none.
std::string enlaceFuera(const std::string& carpeta, const std::vector<std::string>& entradas,
                        const std::function<bool(const std::string&)>& admitir)
{
    std::error_code ec;
    // The root is resolved too. If the data folder were itself reached through a link, comparing
    // resolved targets with the unresolved path would make inner links look like outside ones.
    const fs::path raiz = fs::weakly_canonical(carpeta, ec);
    for (std::string nombre : entradas) {
        std::replace(nombre.begin(), nombre.end(), '\\', '/');
        // Entries the filter leaves out will not be written, so a link on their way is no reason
        // to refuse.
        if (!admitir(nombre)) continue;
        fs::path camino;
        const fs::path partes(nombre);
        // Walks the folders and stops before the last part, the file's own name. For
        // "2023/sub/X.DBF" it looks at "2023" and then "2023/sub".
        for (auto it = partes.begin(); it != partes.end() && std::next(it) != partes.end(); ++it) {
            camino /= *it;
            const fs::path lugar = platform::findExisting((fs::path(carpeta) / camino).string());
            if (!fs::is_symlink(fs::symlink_status(lugar, ec))) continue;
            const fs::path destino = fs::weakly_canonical(lugar, ec);
            // With the root "/d", a link to "/d/old" gives "old" and passes, while one to "/e/old"
            // gives "../e/old" and is refused. A target that cannot be resolved is refused as
            // well.
            const fs::path dentro = destino.lexically_relative(raiz);
            if (ec || dentro.empty() || *dentro.begin() == "..") return camino.generic_string();
        }
    }
    return {};
}

}  // namespace

std::string TextoEnlaceFuera(const std::string& carpeta)
{
    return "No se puede restaurar la copia: la carpeta " + carpeta +
           " de los datos\res un enlace a otro lugar del disco, y la restauración solo escribe\r"
           "dentro de la carpeta de datos.\rVuelva a poner la carpeta dentro de los datos y repita la "
           "restauración.\rNo se ha modificado ningún fichero.";
}

std::string TextoRechazo(const Restauracion& r)
{
    // An empty text does not mean success: a failed archive result has no text here and must be
    // read from r.zip.
    if (!r.ocupado.empty()) return TextoTablaOcupada(r.ocupado);
    if (!r.enlace.empty()) return TextoEnlaceFuera(r.enlace);
    return {};
}

std::string TextoTablaOcupada(const std::string& tabla)
{
    return "Error de Bloqueo:\rNo se puede restaurar la copia: el fichero " + tabla +
           "\restá abierto en otro terminal.\rCierre la aplicación en los demás terminales y vuelva a "
           "intentarlo.\rNo se ha modificado ningún fichero.";
}

Restauracion RestaurarEnCarpeta(const std::string& archivo, const std::string& carpetaDada, bool soloArticulos,
                                const platform::qt::ZipOpciones& opciones)
{
    Restauracion r;
    const std::string carpeta = platform::findExisting(carpetaDada);
    // A swap another desktop left half-way is finished before anything is compared.
    if (platform::RecoverSwap(carpeta) == platform::SwapRecovery::Busy) {
        // The journal's name stands in for a table, so the user gets the same message about a file
        // open in another terminal.
        r.ocupado = platform::kSwapJournal;
        return r;
    }
    const std::function<bool(const std::string&)> admitir = soloArticulos ? EsDeArticulos : EntraEnCopia;
    r.enlace = enlaceFuera(carpeta, platform::qt::EntradasZip(archivo), admitir);
    if (!r.enlace.empty()) return r;
    // Declared before the extraction and alive until the return, so the locks cover both the
    // unpacking and the swap.
    TablasSolas tablas;
    r.ocupado = tablas.tomar(carpeta);
    if (!r.ocupado.empty()) return r;
    // Reached when no table was reported busy but the folder could not be held completely. It is
    // reported as a write error, before anything is extracted.
    if (!tablas.todas()) {
        r.zip = platform::qt::ZipResultado::ErrorEscritura;
        return r;
    }

    platform::qt::ZipOpciones o = opciones;
    // The same filter that chose the entries for the link check decides what is extracted, so an
    // admitted entry has had its folders checked.
    o.admitir = admitir;
    // The captures by reference are sound because ExtraerZip is called below, while tablas and
    // carpeta still exist. Any non-zero result of run becomes a write error.
    o.sustituir = [&](const std::vector<std::pair<std::string, std::string>>& cambios) {
        ENGINE_CHECK(tablas.todas(), "restore: every table of the folder held alone before its swap");
        platform::FileSwap swap(carpeta);
        for (const auto& [temporal, destino] : cambios) swap.add(temporal, destino);
        return swap.run() ? platform::qt::ZipResultado::ErrorEscritura : platform::qt::ZipResultado::Ok;
    };
    r.zip = platform::qt::ExtraerZip(archivo, carpeta, o);
    return r;
}

Restauracion RestaurarDatos(const TMenuState& state, const std::string& archivo, bool soloArticulos,
                            const platform::qt::ZipProgreso& progreso)
{
    // The stored backup password is just the default for the overload below, which does the work
    // for both.
    return RestaurarDatos(state, archivo, soloArticulos, progreso, state.ClaveCopias);
}

Restauracion RestaurarDatos(const TMenuState& state, const std::string& archivo, bool soloArticulos,
                            const platform::qt::ZipProgreso& progreso, const std::string& clave)
{
    platform::qt::ZipOpciones o;
    o.clave = clave;
    o.nivel = platform::qt::kZipNormal;
    o.progreso = progreso;
    return RestaurarEnCarpeta(archivo, CarpetaDatosCopias(state), soloArticulos, o);
}

}  // namespace shell
