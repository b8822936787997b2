#include "statistics/totalesfechas.h"

#include "cash/sumascaja.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "statistics/recorridofechas.h"

namespace statistics {

using platform::Money;

namespace {

Money importe(platform::Field& f) { return Money::fromDouble(f.AsFloat()); }

std::string texto(platform::Field& f) { return platform::trimBlanks(f.AsString()); }

// One table's amount field summed over the range.
Money sumar(engine::TDvDbf& t, const char* tag, const char* campo, platform::DateTime desde, platform::DateTime hasta)
{
    Money total;
    platform::Field* f = nullptr;
    RecorrerFechas(
        t, tag, desde, hasta, [&] { total = Money(); },
        [&] {
            if (!f) f = &t.FieldByName(campo);
            total += importe(*f);
        });
    return total;
}

}  // namespace

TotalesCaja CalcularTotalesCaja(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta)
{
    TotalesCaja r;
    engine::TDvDbf& pagos = dm.TB_PAGOS;
    RecorrerFechas(
        pagos, "Datos_1", desde, hasta, [&] { r.pagosCaja = Money(); },
        [&] {
            // The till payments the daily cash record takes from the drawer in cash.
            if (cash::ClaseDePago(texto(pagos.FieldByName("PAGADO")), texto(pagos.FieldByName("EFECTIVO"))) ==
                cash::ClasePago::Efectivo)
                r.pagosCaja += importe(pagos.FieldByName("IMPORTE_EU"));
        });
    r.pendiente = sumar(dm.TB_IMPAGADOS, "Datos_3", "PTE_EU", desde, hasta);
    r.contado = sumar(dm.TB_CTDO_CAB, "Datos_2", "TOTAL_EU", desde, hasta);
    r.credito = sumar(dm.TB_CDTO_CAB, "Datos_2", "TOTAL_EU", desde, hasta);
    return r;
}

TotalesImpuestos CalcularImpuestos(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta,
                                   SeleccionVentas seleccion)
{
    TotalesImpuestos r;
    auto recorrer = [&](engine::TDvDbf& t) {
        TotalesImpuestos propios;
        RecorrerFechas(
            t, "Datos_2", desde, hasta, [&] { propios = TotalesImpuestos(); },
            [&] {
                propios.caja += importe(t.FieldByName("TOTAL_EU"));
                for (int k = 0; k < 4; ++k) {
                    const std::string n = std::to_string(k + 1);
                    propios.neto[std::size_t(k)] += importe(t.FieldByName("NETO" + n + "_EU"));
                    propios.iva[std::size_t(k)] += importe(t.FieldByName("IVA" + n + "_EU"));
                }
            });
        r.caja += propios.caja;
        for (std::size_t k = 0; k < 4; ++k) {
            r.neto[k] += propios.neto[k];
            r.iva[k] += propios.iva[k];
        }
    };
    if (seleccion != SeleccionVentas::Credito) recorrer(dm.TB_CTDO_CAB);
    if (seleccion != SeleccionVentas::Contado) recorrer(dm.TB_CDTO_CAB);
    return r;
}

TotalesVendedores CalcularVendedores(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta)
{
    TotalesVendedores r;
    auto recorrer = [&](engine::TDvDbf& t, std::array<Money, kVendedores>& slots, Money& total) {
        RecorrerFechas(
            t, "Datos_2", desde, hasta,
            [&] {
                slots = {};
                total = Money();
            },
            [&] {
                const Money m = importe(t.FieldByName("TOTAL_EU"));
                const auto op = t.FieldByName("OPERADOR").AsInteger();
                if (op >= 1 && op <= kVendedores) slots[std::size_t(op - 1)] += m;
                total += m;
            });
    };
    recorrer(dm.TB_CTDO_CAB, r.contado, r.totalContado);
    recorrer(dm.TB_CDTO_CAB, r.credito, r.totalCredito);
    return r;
}

}  // namespace statistics
