/*
 * Places three rows on a taller label; the 48-point price starts at 14.0 and is 20.16 mm high, so
 * it ends at 34.16 of 37.6 mm.
 */
#include "reports/prn_label_super.h"

namespace reports::forms {

Tlabel_super::Tlabel_super(engine::TDvDbf& articulos) : EtiquetaArticulo(articulos, 37.6, 4.0)
{
    texto(QStringLiteral("PsQRDBText1"), QStringLiteral("DESCRIPCIO"), 4.2, 2.4, 94.5);
    rotulo(QStringLiteral("QRLabel1"), QStringLiteral("Código :"), 4.0, 7.9, 15.3);
    texto(QStringLiteral("PsQRDBText2"), QStringLiteral("CODIGO"), 19.3, 7.9, 58.5);
    precio(8.2, 76.5, 14.0, 81.0, 14.3, 48);
}

}  // namespace reports::forms
