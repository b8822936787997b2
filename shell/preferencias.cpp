// The terminal's preferences object (see preferencias.h).
#include "shell/preferencias.h"

#include "datamodel/_func3.h"
#include "platform/core/inifile.h"

namespace shell {

TPreferencias* Preferencias = nullptr;

TPreferencias::TPreferencias(const std::string& carpeta, const std::string& nombre)
    : ini_(std::make_unique<platform::IniFile>(carpeta + nombre))
{
    General.Asignar(ini_->ReadString("TPV", "General", ""));
    CodigoCajon = ini_->ReadString("ASCII", "P_Cajon", "");
    if (::AllTrim(General.Texto()).empty()) General.Asignar(kOpcionesPorDefecto);
    // A shorter string is completed before any reader sees it, and written back so.
    General.Asignar(CompletarOpciones(General.Texto()));
    // Written every time, so the key is in the file from the first start on.
    ini_->WriteString("TPV", "General", General.Texto());
    if (::AllTrim(CodigoCajon).empty()) {
        // The code written is the code of this run too: the drawer opens from the first start.
        CodigoCajon.assign(1, '0');
        ini_->WriteString("ASCII", "P_Cajon", CodigoCajon);
    }
}

TPreferencias::~TPreferencias() = default;

}  // namespace shell
