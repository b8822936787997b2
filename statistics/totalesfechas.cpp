/*
 * Adds up document and payment amounts between two dates for the cash, tax and seller summaries.
 * RecorrerFechas drives every walk with two callbacks: the first zeroes that walk's sums and looks
 * up its fields, the second adds the current record. The field pointers are therefore null until
 * the first callback has run, and zeroing there means that a walk begun again would drop its
 * partial sums instead of counting records twice.
 */
#include "statistics/totalesfechas.h"

#include "cash/sumascaja.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "statistics/recorridofechas.h"

namespace statistics {

using platform::Money;

namespace {

// Each amount becomes fixed point before it is added, so binary fractions do not pile up over a
// long range.
Money importe(platform::Field& f) { return Money::fromDouble(f.AsFloat()); }

// Trimmed so that blanks padding a field cannot change how a payment is classified.
std::string texto(platform::Field& f) { return platform::trimBlanks(f.AsString()); }

// One table's amount field summed over the range. Fields are looked up once a walk, not
// once a record.
Money sumar(engine::TDvDbf& t, const char* tag, const char* campo, platform::DateTime desde, platform::DateTime hasta)
{
    Money total;
    platform::Field* f = nullptr;
    RecorrerFechas(
        t, tag, desde, hasta,
        [&] {
            total = Money();
            f = &t.FieldByName(campo);
        },
        [&] { total += importe(*f); });
    return total;
}

}  // namespace

TotalesCaja CalcularTotalesCaja(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta)
{
    TotalesCaja r;
    engine::TDvDbf& pagos = dm.TB_PAGOS;
    platform::Field *pagado = nullptr, *efectivo = nullptr, *cantidad = nullptr;
    // This walk is written out instead of calling sumar because each payment has to be tested
    // before it counts.
    RecorrerFechas(
        pagos, "Datos_1", desde, hasta,
        [&] {
            r.pagosCaja = Money();
            pagado = &pagos.FieldByName("PAGADO");
            efectivo = &pagos.FieldByName("EFECTIVO");
            cantidad = &pagos.FieldByName("IMPORTE_EU");
        },
        [&] {
            // The till payments the daily cash record takes from the drawer in cash.
            if (cash::ClaseDePago(texto(*pagado), texto(*efectivo)) == cash::ClasePago::Efectivo)
                r.pagosCaja += importe(*cantidad);
        });
    // The tag differs by table: "Datos_3" here, "Datos_1" for the payments and "Datos_2" for the
    // sale headers. The walk depends on it for its date order.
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
        // Each table sums into its own `propios`, added to `r` once its walk is over. If the first
        // callback zeroed `r` itself, the credit walk would wipe out the cash sales already
        // summed.
        TotalesImpuestos propios;
        platform::Field* total = nullptr;
        std::array<platform::Field*, 4> netos{}, ivas{};
        RecorrerFechas(
            t, "Datos_2", desde, hasta,
            [&] {
                propios = TotalesImpuestos();
                total = &t.FieldByName("TOTAL_EU");
                for (std::size_t k = 0; k < 4; ++k) {
                    // Slots count from 0 and field names from 1: k = 0 reads NETO1_EU and IVA1_EU.
                    const std::string n = std::to_string(k + 1);
                    netos[k] = &t.FieldByName("NETO" + n + "_EU");
                    ivas[k] = &t.FieldByName("IVA" + n + "_EU");
                }
            },
            [&] {
                propios.caja += importe(*total);
                for (std::size_t k = 0; k < 4; ++k) {
                    propios.neto[k] += importe(*netos[k]);
                    propios.iva[k] += importe(*ivas[k]);
                }
            });
        r.caja += propios.caja;
        for (std::size_t k = 0; k < 4; ++k) {
            r.neto[k] += propios.neto[k];
            r.iva[k] += propios.iva[k];
        }
    };
    // Each test excludes the opposite kind, so Todas passes both and the two tables are added
    // together.
    if (seleccion != SeleccionVentas::Credito) recorrer(dm.TB_CTDO_CAB);
    if (seleccion != SeleccionVentas::Contado) recorrer(dm.TB_CDTO_CAB);
    return r;
}

TotalesVendedores CalcularVendedores(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta)
{
    TotalesVendedores r;
    // The sums can be zeroed directly here, because the cash and credit walks are given separate
    // arrays and totals.
    auto recorrer = [&](engine::TDvDbf& t, std::array<Money, kVendedores>& porVendedor, Money& total) {
        platform::Field *importeF = nullptr, *operador = nullptr;
        RecorrerFechas(
            t, "Datos_2", desde, hasta,
            [&] {
                porVendedor = {};
                total = Money();
                importeF = &t.FieldByName("TOTAL_EU");
                operador = &t.FieldByName("OPERADOR");
            },
            [&] {
                const Money m = importe(*importeF);
                const auto op = operador->AsInteger();
                // Operator 1 goes to slot 0 and operator 20 to slot 19. The check also keeps 0 or
                // 21 from indexing outside the array, while the line below still adds their amount
                // to the total.
                if (op >= 1 && op <= kVendedores) porVendedor[std::size_t(op - 1)] += m;
                total += m;
            });
    };
    recorrer(dm.TB_CTDO_CAB, r.contado, r.totalContado);
    recorrer(dm.TB_CDTO_CAB, r.credito, r.totalCredito);
    return r;
}

}  // namespace statistics
