/*
 * Adds nothing to ListadoBajoMinimos but a title and a false flag.
 */
#include "reports/prn_art3.h"

namespace reports::forms {

Tprn_Articulos3::Tprn_Articulos3(engine::TDvDbf& articulos)
    : ListadoBajoMinimos(articulos, QStringLiteral("Relación de Articulos bajo mínimos"), false)
{
}

}  // namespace reports::forms
