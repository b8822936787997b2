// Document totals: the lines a document shows are summed per tax slot in fixed point
// (value x 10,000 in a 64-bit integer, rounded half to even at each addition); the taxes,
// bases and totals are then worked out from those sums and set into the header, which
// rounds them to its cents only when it is written.
#include <array>
#include <cmath>

#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "datamodel/udatos_settings.h"

namespace datamodel {

using namespace campos;

namespace {

// acc := (value x 10,000 + acc) rounded half to even.
void accumulate(std::int64_t& acc, long double value)
{
    acc = static_cast<std::int64_t>(std::nearbyintl(value * 10000.0L + static_cast<long double>(acc)));
}

long double fromFixed(std::int64_t acc) { return static_cast<long double>(acc) / 10000.0L; }

}  // namespace

void TDM_TABLAS::RecalcularTotales(engine::TDvDbf& header, engine::TDvDbf& lines, std::int32_t& nextLine,
                                   bool discount, bool exemptClient)
{
    std::array<std::int64_t, 4> g{}, n{};
    std::int64_t d = 0;
    auto finish = [&] {
        lines.EnableControls();
        const std::array<std::int64_t, 4> tipos = MenuSettings().TiposIva();
        const std::string modo = MenuSettings().ModoPrecios();
        static const char* const kIva[] = {"IVA1", "IVA2", "IVA3", "IVA4"};
        static const char* const kCuota[] = {"IVA1_EU", "IVA2_EU", "IVA3_EU", "IVA4_EU"};
        static const char* const kBase[] = {"NETO1_EU", "NETO2_EU", "NETO3_EU", "NETO4_EU"};
        for (int s = 0; s < 4; ++s) SetD(header, kIva[s], exemptClient ? 0.0 : static_cast<double>(tipos[s]) / 10000.0);
        if (discount) SetD(header, "IMP_DTO", static_cast<double>(fromFixed(d)));
        if (modo != "C" && modo != "S") return;
        long double bases = 0, cuotas = 0, total = 0;
        for (int s = 0; s < 4; ++s) {
            const long double r = static_cast<long double>(tipos[s]) / 10000.0L;
            long double cuota = 0, base = 0;
            if (modo == "C") {
                const long double conIva = fromFixed(g[s]);
                if (!exemptClient) cuota = conIva - conIva / (1 + r / 100);
                base = conIva - cuota;
                total += conIva;
            } else {
                base = fromFixed(n[s]);
                if (!exemptClient) cuota = base * r / 100;
            }
            SetD(header, kCuota[s], static_cast<double>(cuota));
            SetD(header, kBase[s], static_cast<double>(base));
            bases += base;
            cuotas += cuota;
        }
        SetD(header, "TTBASE_EU", static_cast<double>(bases));
        SetD(header, "TOTAL_EU", static_cast<double>(modo == "C" ? total : bases + cuotas));
    };

    lines.DisableControls();
    try {
        // One run of reads for the whole walk, ended before the header is written. It may
        // run twice (another desktop wrote the lines meanwhile): the sums start from zero.
        lines.RunReads([&] {
            g = {};
            n = {};
            d = 0;
            lines.First();
            nextLine = static_cast<std::int32_t>(I(lines, "N_LINEA") + 1);
            while (!lines.Eof()) {
                const std::int64_t slot = I(lines, "T_IVA");
                if (slot >= 1 && slot <= 4) {
                    accumulate(g[slot - 1], D(lines, "IMPORTE"));
                    accumulate(n[slot - 1], D(lines, "IMPORTEN"));
                }
                if (discount) accumulate(d, static_cast<long double>(D(lines, "DTO_EU") * D(lines, "CANTIDAD")));
                lines.Next();
            }
        });
    } catch (...) {
        // The header gets what was summed so far; the error then reaches the caller.
        try {
            finish();
        } catch (...) {
        }
        throw;
    }
    finish();
}

void TDM_TABLAS::RecalcularTotalesContado()
{
    RecalcularTotales(TB_CTDO_CAB, TB_CTDO_DET, SiguienteLinea, true, false);
}

void TDM_TABLAS::RecalcularTotalesCredito()
{
    RecalcularTotales(TB_CDTO_CAB, TB_CDTO_DET, SiguienteLinea, true, S(TB_CLIENTES, "EXCENTO") == "S");
}

void TDM_TABLAS::RecalcularTotalesPedido()
{
    RecalcularTotales(TB_PED_CAB, TB_PED_DET, SiguienteLineaPedido, false, false);
}

void TDM_TABLAS::RecalcularTotalesPedidoCliente()
{
    RecalcularTotales(TB_PEDC_CAB, TB_PEDC_DET, SiguienteLineaPedidoCliente, false, false);
}

void TDM_TABLAS::SiguienteLineaCompra()
{
    SinControles(TB_COMPRAS_DET, [this] {
        TB_COMPRAS_DET.First();
        SiguienteLinea = static_cast<std::int32_t>(I(TB_COMPRAS_DET, "LINEA") + 1);
    });
}

}  // namespace datamodel
