#pragma once
// The sixteen amounts of an invoice made of sale documents, in the documents' fixed point
// (value x 10,000 in 64 bits, half to even): per tax type the bases, the taxes and the
// equivalence surcharge, the sum of the documents' bases and the total.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/money.h"

namespace documents {

// The amounts one document brings to its invoice.
struct TImportesNota {
    std::array<platform::Money, 4> neto, iva;
    platform::Money base;  // TTBASE_EU
};

struct TSumasFactura {
    std::array<platform::Money, 4> neto, iva, req;
    platform::Money base, total;
};

// `recargo`: the invoice's client pays the surcharge; `tiposReq` the year's surcharge
// rates, percent x 10,000, by tax type 1-4.
TSumasFactura SumarNotas(const std::vector<TImportesNota>& notas, bool recargo, const std::array<std::int64_t, 4>& tiposReq);

// base x rate / 100 at four decimals, half to even.
platform::Money Recargo(platform::Money base, std::int64_t tasa);

}  // namespace documents
