#pragma once
// Twin prices of an article: every price and cost is kept net and with tax. The products
// and quotients with a rate are taken in the program's fixed point (four decimals, half to
// even); the caller stores the result in its three-decimal field.
#include <QString>

#include "platform/core/money.h"

namespace masters {

// A rate or percentage as the money type holds it (21 % is 21.0000).
using Tasa = platform::Money;

// net + net x rate / 100
platform::Money ConImpuesto(platform::Money net, Tasa rate);
// gross / (1 + rate / 100)
platform::Money SinImpuesto(platform::Money gross, Tasa rate);

// The work year's tax rate of tax type 1-4; 0 for any other type.
Tasa TasaIva(long long tipo);
// The tax rate plus, when the business pays the equivalence surcharge, its surcharge rate:
// the rate of the cost with tax.
Tasa TasaCosto(long long tipo);
// The rate as the tax label shows it: shortest decimal form, decimal comma ("21", "5,5").
QString TextoTasa(Tasa rate);

}  // namespace masters
