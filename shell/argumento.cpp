/*
 * Maps the command-line arguments to the terminal's start options; a value that is not recognised
 * leaves the defaults.
 */
#include "shell/argumento.h"

namespace shell {

namespace {
constexpr const char* kPalabraOculta = "zdr";

std::string recortado(const std::string& s)
{
    const char* blancos = " \t\r\n";
    auto b = s.find_first_not_of(blancos);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(blancos) - b + 1);
}
}  // namespace

ArgumentoTerminal LeerArgumento(const std::vector<std::string>& argumentos)
{
    ArgumentoTerminal a;
    // With no argument or several, `arg` stays empty and every default holds.
    const std::string arg = argumentos.size() == 1 ? recortado(argumentos[0]) : std::string();
    // "3" gives '3' - '0' = 3; "7" and "12" keep variant 0.
    if (arg.size() == 1 && arg[0] >= '0' && arg[0] <= '5') a.VarianteTerminal = arg[0] - '0';
    a.FocoInsertar = arg != "N";
    a.BotonesAltaExtra = arg == kPalabraOculta;
    return a;
}

}  // namespace shell
