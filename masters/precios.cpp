/*
 * Converts prices between net and tax-included and supplies the rates, held as percentages, from
 * the menu's settings.
 */
#include <QString>

#include "masters/menu.h"
#include "masters/precios.h"

namespace masters {

using platform::Money;

namespace {
const Money kCien = Money::fromRaw(100 * 10000);
const Money kUno = Money::fromRaw(10000);
}  // namespace

Money ConImpuesto(Money net, Tasa rate) { return net + (net * rate).divide(kCien); }

// With 121 gross at 21: 21 / 100 is 0.21, the divisor 1.21, the net 100.
Money SinImpuesto(Money gross, Tasa rate) { return gross.divide(kUno + rate.divide(kCien)); }

Tasa TasaIva(long long tipo)
{
    if (tipo < 1 || tipo > 4) return Money();
    return Money::fromRaw(Menu().TiposIva[static_cast<std::size_t>(tipo - 1)]);
}

Tasa TasaCosto(long long tipo)
{
    Tasa rate = TasaIva(tipo);
    if (Menu().AplicaRecargo == "S" && tipo >= 1 && tipo <= 4)
        rate += Money::fromRaw(Menu().TiposReq[static_cast<std::size_t>(tipo - 1)]);
    return rate;
}

QString TextoTasa(Tasa rate)
{
    QString text = QString::fromStdString(rate.toText());  // "21.0000"
    // Without this test a text with no point, such as "100", would be cut to "1".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace masters
