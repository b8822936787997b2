/*
 * Picks the layout object a sale prints with: the paper selects a pair of classes and credito
 * selects one of the two, each built from the same sources and settings.
 */
#include "documents/eleccionalbaran.h"

#include "documents/prn_alb_cdo.h"
#include "documents/prn_alb_cdo_A5.h"
#include "documents/prn_alb_cdo_folio.h"
#include "documents/prn_alb_cto.h"
#include "documents/prn_alb_cto_A5.h"
#include "documents/prn_alb_cto_folio.h"

namespace documents::forms {

std::unique_ptr<TAlbaranVenta> CrearAlbaranVenta(const std::string& tipoPapel, bool credito, const TFuentesVenta& fuentes,
                                                 TEntorno entorno)
{
    if (tipoPapel == "A4") {
        if (credito) return std::make_unique<Tprn_albaran_cdo>(fuentes, entorno);
        return std::make_unique<Tprn_albaran_cto>(fuentes, entorno);
    }
    if (tipoPapel == "LETTER") {
        if (credito) return std::make_unique<Tprn_albaran_cdo_folio>(fuentes, entorno);
        return std::make_unique<Tprn_albaran_cto_folio>(fuentes, entorno);
    }
    // Either name leads to the same pair, so "A5s" with credito false builds Tprn_albaran_cto_A5.
    if (tipoPapel == "A5" || tipoPapel == "A5s") {
        if (credito) return std::make_unique<Tprn_albaran_cdo_A5>(fuentes, entorno);
        return std::make_unique<Tprn_albaran_cto_A5>(fuentes, entorno);
    }
    // The tests are exact and case-sensitive, so "a4" or an empty setting ends here and the caller
    // must check for null.
    return nullptr;
}

}  // namespace documents::forms
