#include "documents/ffactura_sumas.h"

namespace documents {

platform::Money Recargo(platform::Money base, std::int64_t tasa)
{
    // base and rate are both x 10,000: the product is x 10^8, and the percentage takes
    // another 100, so x 10^6 is divided out to come back to x 10,000.
    constexpr __int128 kDivisor = 1'000'000;
    const __int128 producto = static_cast<__int128>(base.raw()) * tasa;
    __int128 cociente = producto / kDivisor;
    __int128 resto = producto % kDivisor;
    if (resto < 0) resto = -resto;
    const bool negativo = producto < 0;
    if (resto * 2 > kDivisor || (resto * 2 == kDivisor && (cociente % 2) != 0)) cociente += negativo ? -1 : 1;
    return platform::Money::fromRaw(static_cast<std::int64_t>(cociente));
}

TSumasFactura SumarNotas(const std::vector<TImportesNota>& notas, bool recargo, const std::array<std::int64_t, 4>& tiposReq)
{
    TSumasFactura s;
    for (const TImportesNota& n : notas) {
        for (int k = 0; k < 4; ++k) {
            s.neto[k] += n.neto[k];
            s.iva[k] += n.iva[k];
        }
        s.base += n.base;
    }
    for (int k = 0; k < 4; ++k) s.req[k] = recargo ? Recargo(s.neto[k], tiposReq[k]) : platform::Money();
    s.total = s.base;
    for (int k = 0; k < 4; ++k) s.total += s.req[k] + s.iva[k];
    return s;
}

}  // namespace documents
