/*
 * Turns the outcome of a purchase delete into the user's notice, choosing the reason by result and
 * putting the purchase number before it.
 */
#include "purchasing/borradocompra.h"

namespace purchasing {

std::string AvisoCompraNoBorrada(docmodel::Borrado r, const std::string& motivo, const std::string& numero)
{
    std::string error;
    switch (r) {
    case docmodel::Borrado::Bloqueado:
        error = "Otro puesto tiene bloqueada la compra.\rNo se ha borrado ninguna línea.";
        break;
    case docmodel::Borrado::Rehusado:
        error = motivo.empty() ? "Otro puesto tiene bloqueada una línea de la compra.\rLas líneas ya borradas han "
                                 "devuelto sus existencias."
                               : motivo;
        break;
    // Returning here skips the common heading below, so an empty text tells the caller there is no
    // notice to show.
    case docmodel::Borrado::Hecho:
    case docmodel::Borrado::NoHay: return {};
    }
    return "No se ha podido borrar la compra : " + numero + "\r" + error;
}

}  // namespace purchasing
