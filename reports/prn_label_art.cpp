/*
 * Places a description and a price; the 26-point price spans 36 mm and ends at 27.82 of 33.6 mm.
 */
#include "reports/prn_label_art.h"

namespace reports::forms {

Tlabel_art::Tlabel_art(engine::TDvDbf& articulos) : EtiquetaArticulo(articulos, 33.6, 24.0)
{
    texto(QStringLiteral("PsQRDBText1"), QStringLiteral("DESCRIPCIO"), 5.0, 2.4, 95.0);
    precio(40.7, 76.7, 16.9, 78.8, 17.2, 26);
}

}  // namespace reports::forms
