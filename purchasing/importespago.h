#pragma once
// The amounts of a till payment from its four nets: each net's tax at the rate of its
// type, and the total paid. Taken in the program's fixed point (four decimals, half to
// even); the form stores them in its two-decimal fields. No surcharge applies.
#include <array>

#include "platform/core/money.h"

namespace purchasing {

struct ImportesPago {
    std::array<platform::Money, 4> cuotas;  // IVA1_EU .. IVA4_EU
    platform::Money importe;                // IMPORTE_EU: the four nets with their taxes
};

// `tasas`: the rates of tax types 1-4 (21 % is 21.0000). A net never filled counts as 0.
ImportesPago CalcularImportes(const std::array<platform::Money, 4>& netos, const std::array<platform::Money, 4>& tasas);

}  // namespace purchasing
