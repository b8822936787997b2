#pragma once
// Restoring an archive over the data folder, alone and all or nothing.
//
// Between desktops, its states and what a desktop that dies in each leaves:
//   holding    every table (.dbf) of the data folder and its subfolders opened
//              exclusively by this desktop; a table another desktop has open refuses,
//              the restore stops naming it and nothing is touched. Death here: nothing
//              changed; the locks go with the process.
//   extracting every entry written and checked under a temporary name beside its place:
//              the data untouched. Death here: temporaries the next start-up removes.
//   swapping   the temporaries put in their places as one journaled swap in the data
//              folder (platform/core's swapjournal): death here leaves the journal, and
//              the next start-up or table open of any desktop completes the swap and
//              says so once.
//   done       the folders synced, the journal gone, the locks released; only then is
//              success reported.
// An articles-only restore takes only the articles' and references' files of the archive;
// no restore ever brings back a temporary file of the program. An archive with a place
// behind a link that leads out of the data folder is refused before anything is held.
#include <string>

#include "platform/qt/ziparchive.h"
#include "shell/menustate.h"

namespace shell {

struct Restauracion {
    platform::qt::ZipResultado zip = platform::qt::ZipResultado::Ok;
    std::string ocupado;  // a table another desktop holds (its name in the folder)
    std::string enlace;   // a folder of the data folder that is a link leading out of it
    bool ok() const { return ocupado.empty() && enlace.empty() && zip == platform::qt::ZipResultado::Ok; }
};

// Restores `archivo` into the data folder with the backup password, or with `clave`, the
// password typed for that archive alone.
Restauracion RestaurarDatos(const TMenuState& state, const std::string& archivo, bool soloArticulos,
                            const platform::qt::ZipProgreso& progreso);
Restauracion RestaurarDatos(const TMenuState& state, const std::string& archivo, bool soloArticulos,
                            const platform::qt::ZipProgreso& progreso, const std::string& clave);
// The same into any folder, for the tools and tests below the forms.
Restauracion RestaurarEnCarpeta(const std::string& archivo, const std::string& carpeta, bool soloArticulos,
                                const platform::qt::ZipOpciones& opciones);

// The refusal when another desktop holds a table, naming it.
std::string TextoTablaOcupada(const std::string& tabla);
// The refusal when a place of the archive lies behind a link that leads out of the data
// folder (a year folder moved to another disk and linked back): a restore writes only
// inside the data folder, whatever links it holds, so that no archive can reach a file
// elsewhere; the backup, which only reads, follows them.
std::string TextoEnlaceFuera(const std::string& carpeta);
// The text of a refusal that names its cause (one of the two above); empty otherwise.
std::string TextoRechazo(const Restauracion& r);

}  // namespace shell
