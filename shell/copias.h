#pragma once
// The shop's archives of its data folder: the automatic daily copy, the manual backup
// (whole folder as COPIA.ZIP, or the articles and references files as COPIA_ART.ZIP) and
// their restores. Every archive carries the [Seguridad] ClaveCopias password; it is passed
// to the archive layer only, never shown or logged.
#include <string>
#include <vector>

#include "platform/qt/ziparchive.h"
#include "shell/menustate.h"

namespace shell {

inline constexpr const char* kCopiaCompleta = "COPIA.ZIP";
inline constexpr const char* kCopiaArticulos = "COPIA_ART.ZIP";

// The folder every archive is made from and restored into (DirAplicacion + "Datos").
std::string CarpetaDatosCopias(const TMenuState& state);
// DirAplicacion + "COPIA", as found on disk; the manual backup's own place.
std::string CarpetaCopiaPrograma(const TMenuState& state);
// DirAplicacion + "diaria", as found on disk.
std::string CarpetaDiarias(const TMenuState& state);

const char* NombreCopia(bool soloArticulos);

// The day's automatic copy into `archivo` (full path), at the fastest level. A failure is
// silent and leaves no file of that name, so the next start tries again.
bool CopiaDiaria(const TMenuState& state, const std::string& archivo);

// The manual backup into `carpeta` (COPIA.ZIP or COPIA_ART.ZIP there), normal level.
// Both copies read the folder as one state: every table held for reading, so no desktop
// writes any of them meanwhile (its writes wait). A table that cannot be held (another
// desktop has it alone, or keeps it locked, or left a write cut short that only its
// index's next use mends) fails the copy; its name relative to the folder goes to
// `ocupada`.
platform::qt::ZipResultado HacerCopia(const TMenuState& state, const std::string& carpeta, bool soloArticulos,
                                      const platform::qt::ZipProgreso& progreso, std::string* ocupada = nullptr);
// The refusal of a backup for a table another desktop holds, naming it.
std::string TextoCopiaOcupada(const std::string& tabla);
// (The restore itself is shell/restauracion.h.)

// False when [Seguridad] ClaveCopias is empty: then no archive is made (the daily copy
// and the manual backup both refuse), since it would hold the data unencrypted.
bool ClaveCopiasDefinida(const TMenuState& state);

// Closes the data module's tables whose files a restore overwrites (the client orders'
// too: the restore needs every table alone); each form opens what it needs again.
void CerrarTablasRestauracion();

// The daily-copy hook of the start-up and the forms of the maintenance section.
void RegisterCopias();

}  // namespace shell
