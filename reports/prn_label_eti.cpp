/*
 * Places four rows of text on a 33.6 mm label.
 */
#include "reports/prn_label_eti.h"

namespace reports::forms {

Tlabel_eti::Tlabel_eti(engine::TDvDbf& articulos) : EtiquetaArticulo(articulos, 33.6, 24.0)
{
    texto(QStringLiteral("PsQRDBText1"), QStringLiteral("DESCRIPCIO"), 2.1, 2.4, 97.1);
    // Both captions end where their values start: 16.4 + 15.4 and 10.6 + 21.2 give 31.8, so move
    // them together.
    rotulo(QStringLiteral("QRLabel1"), QStringLiteral("Código :"), 16.4, 8.5, 15.4);
    texto(QStringLiteral("PsQRDBText2"), QStringLiteral("CODIGO"), 31.8, 8.5, 58.5);
    rotulo(QStringLiteral("QRLabel2"), QStringLiteral("Referencia :"), 10.6, 13.8, 21.2);
    texto(QStringLiteral("PsQRDBText3"), QStringLiteral("REFERENCIA"), 31.8, 13.8, 58.5);
    precio(48.9, 84.9, 20.6, 86.5, 20.6, 20);
}

}  // namespace reports::forms
