/*
 * Formats scaled integer rates as text with integer arithmetic alone, so no floating-point
 * rounding can creep in; both label functions build on TextoTasa.
 */
#include "documents/etiquetasimpuesto.h"

namespace documents {

QString TextoTasa(std::int64_t tasa)
{
    const bool negativa = tasa < 0;
    // Negating in unsigned arithmetic keeps the lowest 64-bit value from overflowing.
    const std::uint64_t v = negativa ? 0 - static_cast<std::uint64_t>(tasa) : static_cast<std::uint64_t>(tasa);
    // The padding to four digits keeps leading zeros: 500 gives "0500", trimmed to "05", and so
    // "0,05"; 210000 gives "0000", trimmed to nothing, and so no comma.
    QString decimales = QStringLiteral("%1").arg(v % 10000, 4, 10, QChar(u'0'));
    while (decimales.endsWith(u'0')) decimales.chop(1);
    QString texto = QString::number(v / 10000);
    if (!decimales.isEmpty()) texto += u',' + decimales;
    return negativa ? u'-' + texto : texto;
}

QString EtiquetaImpuesto(char regimen, std::int64_t tasa)
{
    QString prefijo;
    switch (regimen) {
    case 'P': prefijo = QStringLiteral("Iva "); break;
    case 'I': prefijo = QStringLiteral("IGIC "); break;
    case 'C': prefijo = QStringLiteral("IPSI "); break;
    default: return {};
    }
    return prefijo + TextoTasa(tasa) + u'%';
}

QString EtiquetaBase(std::int64_t tasa) { return QStringLiteral("Neto ") + TextoTasa(tasa) + u'%'; }

}  // namespace documents
