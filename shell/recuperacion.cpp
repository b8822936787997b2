/*
 * Puts a data folder in order by walking it and its subfolders several times, in a fixed sequence.
 * Half-done swaps are completed first, because their aside files look like leftovers and would be
 * lost to the clean-up. A journal that is still there afterwards makes the folder count as in use,
 * which holds the clean-up back.
 */
#include "shell/recuperacion.h"

#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/swapjournal.h"
#include "platform/qt/messagebox.h"
#include "shell/copias.h"
#include "shell/marcacierre.h"

namespace fs = std::filesystem;

namespace shell {

namespace {

// The folder and every folder below it (links followed, as the backup follows them).
std::vector<std::string> carpetasBajo(const std::string& carpeta)
{
    // The starting folder is put in by hand, since the iterator yields only what lies below it.
    std::vector<std::string> todas{carpeta};
    std::error_code ec;
    fs::recursive_directory_iterator it(carpeta, fs::directory_options::follow_directory_symlink, ec), fin;
    for (; !ec && it != fin; it.increment(ec))
        if (it->is_directory(ec)) todas.push_back(it->path().string());
    return todas;
}

int limpiarEn(const std::string& carpeta)
{
    int quitados = 0;
    std::error_code ec;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string nombre = it->path().filename().string();
        // The journal is spared by name: without it an unfinished swap could no longer be
        // completed.
        if (!it->is_regular_file(ec) || nombre == platform::kSwapJournal || !platform::IsProgramTemporary(nombre)) continue;
        if (platform::openByOther(it->path().string())) continue;  // somebody's run at work
        // deleteFile answers zero on success, so a file that could not be removed is not counted.
        if (!platform::deleteFile(it->path().string())) ++quitados;
    }
    if (quitados) platform::syncFolder(carpeta);
    return quitados;
}

}  // namespace

void RecuperarCambios(const std::string& carpetaDatos)
{
    for (const std::string& c : carpetasBajo(carpetaDatos)) platform::RecoverSwap(c);
}

// A folder without tables or journal counts as free. Nothing is locked here, so the answer holds
// only for the moment of the check.
bool NadieMasEnCarpeta(const std::string& carpetaDatos)
{
    for (const std::string& c : carpetasBajo(carpetaDatos)) {
        if (fs::exists(fs::path(c) / platform::kSwapJournal)) return false;  // a swap at work
        std::vector<platform::FoundFile> tablas;
        platform::findFiles(c, "*.dbf", tablas);
        for (const platform::FoundFile& t : tablas)
            if (platform::openByOther((fs::path(c) / t.name).string())) return false;
    }
    return true;
}

int LimpiarTemporales(const std::string& carpetaDatos, const std::vector<std::string>& otras)
{
    int quitados = 0;
    for (const std::string& c : carpetasBajo(carpetaDatos)) quitados += limpiarEn(c);
    // These folders may not exist yet and are skipped then. Their subfolders are not entered.
    for (const std::string& c : otras)
        if (platform::directoryExists(c)) quitados += limpiarEn(platform::findExisting(c));
    return quitados;
}

void RevisarCarpetaDatos(const TMenuState& state)
{
    const std::string datos = platform::findExisting(state.DirDatos);
    if (!platform::directoryExists(datos)) return;
    RecuperarCambios(datos);
    if (NadieMasEnCarpeta(datos)) LimpiarTemporales(datos, {CarpetaDiarias(state), CarpetaCopiaPrograma(state)});
    // Tested whether or not the clean-up ran, so the warning also appears while other desktops are
    // working.
    if (CierreInterrumpido(datos))
        platform::qt::MD()->MessageDlg(QString::fromStdString(AvisoCierreInterrumpido()), platform::qt::mtWarning,
                                       platform::qt::mbOK);
}

}  // namespace shell
