#pragma once
// Password-protected ZIP archives of a folder: deflate, the classic PKWARE encryption every
// unzip tool knows, no Zip64, "/" between folders ("\" accepted on read).
//
// An archive is written under a temporary name beside its target and renamed over it only
// when complete, so a failed or cancelled run leaves the previous archive as it was and no
// file under the target's name. A restore first checks every entry's name (no absolute
// path, no "..", nothing that would land outside its folder, no name too long for the file
// system, no file twice, no name both a file and a folder), then writes each file under a
// temporary name beside its place and renames them all only when every entry has been read
// and checked against its CRC: a wrong password or damaged data changes no file. An entry
// is never written past its declared size. No exception leaves these calls.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform::qt {

enum class ZipResultado {
    Ok,
    Cancelado,        // the cancel flag was raised during the run
    SinArchivo,       // the archive is missing or cannot be created where asked
    NoEsZip,          // not a readable ZIP file
    ErrorEscritura,   // a file could not be written (disk full, folder missing, no rights)
    ErrorLectura,     // a file to archive could not be read
    DatosErroneos,    // damaged data (CRC or inflate error, more data than declared)
    ClaveErronea,     // the password does not open the archive (its encryption header says so)
    EntradaInsegura,  // an entry with an absolute path or ".." (nothing was written)
    NombreInvalido,   // a name too long for the file system, two entries for one file, or one name both a
                      // file and a folder (in the archive or on disk); nothing was written
    SinEntrada,       // the archive holds no entry of that name
    EntradaGrande,    // the entry is larger than the caller allows
};
const char* TextoResultado(ZipResultado r);

// Compression levels of the archiver: fastest for the daily copy, normal for the others.
inline constexpr int kZipRapido = 1;
inline constexpr int kZipNormal = 6;

struct ZipProgreso {
    // Current file (its name inside the archive) and its percentage, 0-100.
    std::function<void(const std::string& archivo, double porcentaje)> alArchivo;
    // Whole run's percentage, 0-100, by bytes.
    std::function<void(double porcentaje)> alTotal;
    // Read between blocks; when it becomes true the run stops and removes what it wrote.
    const bool* cancelar = nullptr;
};

struct ZipOpciones {
    std::string clave;       // the archive password; empty: entries not encrypted
    int nivel = kZipNormal;  // deflate level 1-9
    ZipProgreso progreso;
    // Which files (writing) or entries (extracting) take part, by their name relative to
    // the folder with "/" separators; every one when empty.
    std::function<bool(const std::string& nombre)> admitir;
    // Writing: the file a file's bytes are taken from, by its name relative to the folder
    // (a copy taken at a chosen moment); the file itself when it answers empty.
    std::function<std::string(const std::string& nombre)> leerDesde;
    // Extracting: puts the checked files (temporary file, its place) into their places,
    // all or nothing, instead of renaming them one by one; its result is the run's.
    std::function<ZipResultado(const std::vector<std::pair<std::string, std::string>>& cambios)> sustituir;
};

// Writes `archivo` with every file under `base` (its subfolders walked, hidden files
// included, links followed: a link that leads nowhere or into a loop fails the run) whose name matches one of `mascaras`
// (Windows wildcards, "*.*" matches every name), mask by mask in that order, each stored under its path relative to `base`.
ZipResultado CrearZip(const std::string& archivo, const std::string& base, const std::vector<std::string>& mascaras,
                      const ZipOpciones& opciones);

// Extracts every entry of `archivo` into `base`, creating the entries' folders and
// replacing existing files (read-only ones too). Files of `base` the archive does not hold
// are left as they are. Nothing is written through a link that leads out of `base`.
ZipResultado ExtraerZip(const std::string& archivo, const std::string& base, const ZipOpciones& opciones);

// The entries' names as stored, in archive order; empty when the file is no archive.
std::vector<std::string> EntradasZip(const std::string& archivo);

// Reads the entry named `nombre` (compared without regard to case, "\\" taken as "/") of an
// archive without password into `datos`, whole and checked against its CRC. An entry whose
// declared size passes `limite` bytes is refused before any of it is inflated, and no more
// than its declared size is ever taken. Nothing is written to disk; `datos` is left empty
// on failure.
ZipResultado LeerEntradaZip(const std::string& archivo, const std::string& nombre, std::size_t limite, std::string& datos);

// True when `nombre` (as stored in an archive) names a place inside the folder it is
// extracted to: relative, without "..", without a drive letter.
bool EntradaSegura(const std::string& nombre);

}  // namespace platform::qt
