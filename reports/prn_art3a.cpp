/*
 * Adds nothing to ListadoBajoMinimos but a title and a true flag.
 */
#include "reports/prn_art3a.h"

namespace reports::forms {

Tprn_Articulos3a::Tprn_Articulos3a(engine::TDvDbf& articulos)
    : ListadoBajoMinimos(articulos, QStringLiteral("Relación de Artículos bajo Mínimo"), true)
{
}

}  // namespace reports::forms
