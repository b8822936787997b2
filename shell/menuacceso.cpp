/*
 * Turns a menu row plus the login and network state into one Decision. AccesoDenegado judges the
 * threshold, Decidir combines its answer with the row's network rule, and the text functions
 * supply the wording of the network boxes.
 */
#include "shell/menuacceso.h"

namespace shell {

bool AccesoDenegado(int umbral, bool restringido, int nivel)
{
    if (!restringido || umbral == kSinControl) return false;
    if (umbral == kCualquierRestringido) return true;
    // Lower levels open more: with threshold 1, level 2 is refused and level 1 passes.
    return nivel > umbral;
}

Decision Decidir(const FuncionMenu& f, const TMenuState& state)
{
    const bool denegado = AccesoDenegado(f.umbral, state.Restringido, state.NivelSeguridad);
    const bool red = EnRedLocal(state);
    switch (f.red) {
    case EnRed::Igual: return denegado ? Decision::RechazoAcceso : Decision::Abrir;
    case EnRed::Aviso:
        if (denegado) return Decision::RechazoAcceso;
        return red ? Decision::AvisarYAbrir : Decision::Abrir;
    case EnRed::Rechazo:
        // The order matters only when both refusals apply: it chooses which one the user gets.
        if (f.orden == Orden::RedPrimero) {
            if (red) return Decision::RechazoRed;
            return denegado ? Decision::RechazoAcceso : Decision::Abrir;
        }
        if (denegado) return Decision::RechazoAcceso;
        return red ? Decision::RechazoRed : Decision::Abrir;
    }
    // Reached only by a network rule outside the enumeration, which is refused.
    return Decision::RechazoAcceso;
}

std::string TextoAvisoRed()
{
    return "Es preferible que ejecute este proceso desde el servidor central.\r"
           "La velocidad y seguridad en el proceso sera mucho\r"
           "mayor que desde este terminal.";
}

std::string TextoRechazoRed()
{
    return "Ejecute este proceso desde el servidor central.\r"
           "La velocidad y seguridad en el proceso sera mucho\r"
           "mayor que desde este terminal.";
}

std::string TituloRed(const FuncionMenu& f) { return f.tituloRed ? f.tituloRed : "VENDARO_LOCAL"; }

}  // namespace shell
