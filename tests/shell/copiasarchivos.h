#pragma once
// What the backup tests read and write around the forms: files' bytes, a folder's files
// with their bytes, and whether unzip (a separate process) opens an archive's entry with a
// password.
#include <QString>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include "tests/support/testsupport.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace shelltest {

inline std::string leer(const std::filesystem::path& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

inline void escribir(const std::filesystem::path& ruta, const std::string& bytes)
{
    std::filesystem::create_directories(ruta.parent_path());
    std::ofstream(ruta, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file of a folder (hidden ones too), by relative name, with its bytes.
inline std::map<std::string, std::string> contenido(const std::filesystem::path& raiz)
{
    std::map<std::string, std::string> m;
    for (const auto& e : std::filesystem::recursive_directory_iterator(raiz))
        if (e.is_regular_file()) m[std::filesystem::relative(e.path(), raiz).generic_string()] = leer(e.path());
    return m;
}

inline bool abreCon(const std::string& archivo, const std::string& clave, const std::string& entrada,
                    const std::string& bytes)
{
    const auto r = testsupport::runProgram({"/usr/bin/unzip", "-P", clave, "-p", archivo, entrada});
    return r.exitCode == 0 && r.output == bytes;
}

}  // namespace shelltest
