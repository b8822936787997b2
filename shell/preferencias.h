#pragma once
// The terminal's preferences object: the option string of [TPV] General and the drawer code
// of [ASCII] P_Cajon of "Vendaro.INI". One instance lives for the whole run.
#include <memory>
#include <string>

#include "shell/opciones.h"

namespace platform {
class IniFile;
}

namespace shell {

class TPreferencias {
public:
    // Opens the file of that name in the folder `carpeta` (the program's folder), reads both
    // keys and writes back what the first start must leave in the file.
    TPreferencias(const std::string& carpeta, const std::string& nombre);
    ~TPreferencias();

    platform::IniFile& Ini() { return *ini_; }
    TOpciones General;
    std::string CodigoCajon;

private:
    std::unique_ptr<platform::IniFile> ini_;
};

// The run's preferences object (created by the start-up), nullptr before.
extern TPreferencias* Preferencias;

}  // namespace shell
