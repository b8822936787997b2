/*
 * Reads the reference in stages: trimmed field, then scale label, then open line. The early
 * returns leave `lineaAbierta` false, so only a reference to look up can open the line.
 */
#include "sales/referenciatecleada.h"

#include "datamodel/etiquetabascula.h"
#include "engine/dvutils.h"

namespace sales {

namespace {

// Trailing blanks only (cash screen) or blanks and control characters at both ends.
std::string recorte(const std::string& s, bool soloFinal)
{
    // For blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // empty.
    return soloFinal ? s.substr(0, s.find_last_not_of(' ') + 1) : engine::TrimBoth(s);
}

}  // namespace

ReferenciaLeida LeerReferenciaTecleada(const std::string& campo, const std::string& tecleado, const LecturaReferencia& l)
{
    ReferenciaLeida r;
    r.buscar = recorte(campo, l.recorteSoloFinal);
    if (r.buscar.empty()) return r;
    if (l.bascula) {
        const datamodel::EtiquetaBascula etiqueta = datamodel::LeerEtiquetaBascula(tecleado);
        if (etiqueta.esEtiqueta && !etiqueta.precioValido) {
            r.paso = PasoReferencia::NoExiste;
            return r;
        }
        if (etiqueta.esEtiqueta) {
            r.etiqueta = true;
            r.precio = etiqueta.precio;
            r.buscar = etiqueta.referencia;
        }
    }
    r.paso = PasoReferencia::Buscar;
    const bool libre = !tecleado.empty() && tecleado[0] == '*';
    // A setting that is neither 'S' nor 'N' frees the prices with `preciosLibresSalvoS` and not
    // without it.
    const bool preciosLibres = l.preciosLibresSalvoS ? l.preciosFijos != 'S' : l.preciosFijos == 'N';
    r.lineaAbierta = libre || preciosLibres;
    return r;
}

}  // namespace sales
