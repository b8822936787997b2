/*
 * Matches variant and paper exactly to choose an invoice layout, and words the notice for a pair
 * without one; the notice function does not test the pair itself.
 */
#include "documents/eleccionfactura.h"

namespace documents {

DisenoFactura ElegirDisenoFactura(int variante, const std::string& tipoPapel)
{
    if (variante == 0 && tipoPapel == "A4") return DisenoFactura::A4;
    if (variante == 0 && tipoPapel == "LETTER") return DisenoFactura::Carta;
    if (variante == 1 && tipoPapel == "A4") return DisenoFactura::Preimpresa;
    // The variant is not tested here: 3 with "A5s" gives A5, while 1 with "LETTER" falls through
    // to Ninguno.
    if (tipoPapel == "A5" || tipoPapel == "A5s") return DisenoFactura::A5;
    return DisenoFactura::Ninguno;
}

std::string TextoSinDisenoFactura(int variante, const std::string& tipoPapel)
{
    return "No se puede Imprimir : \rNingún diseño de factura sirve para el papel \"" + tipoPapel +
           "\" con la variante de terminal " + std::to_string(variante) + ".";
}

}  // namespace documents
