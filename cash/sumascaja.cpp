#include "cash/sumascaja.h"

namespace cash {

using platform::Money;

Money Cambio(const Venta& v)
{
    const Money c = v.entrega + v.entrega1 - v.total;
    return c.raw() < 0 ? Money() : c;
}

namespace {

void SumarDevolucion(SumasCaja& s, TipoVenta tipo, const Venta& v, const std::string& kindFirst)
{
    if (!(v.total.raw() < 0 && (v.entrega.raw() < 0 || v.entrega1.raw() < 0))) return;
    s.devoluciones += v.total;
    if (tipo == TipoVenta::Contado) {
        (v.fcobro != 0 ? s.devolucionesOtros : s.devolucionesEfectivo) += v.total;
        return;
    }
    // A credit sale whose first method has no record is counted in neither half.
    if (kindFirst == "S") s.devolucionesEfectivo += v.total;
    else if (!kindFirst.empty()) s.devolucionesOtros += v.total;
}

}  // namespace

void SumarVenta(SumasCaja& s, TipoVenta tipo, const Venta& v, const KindOf& kindOf,
                const std::function<void(const Pago&)>& pago)
{
    const bool contado = tipo == TipoVenta::Contado;
    (contado ? s.contado : s.credito) += v.total;

    const Pago pagos[2] = {{v.fcobro, v.entrega}, {v.fcobro1, v.entrega1}};
    const std::string kinds[2] = {kindOf(v.fcobro), kindOf(v.fcobro1)};
    SumarDevolucion(s, tipo, v, kinds[0]);

    // Cash received: every payment in cash (code 0, or a method of kind "S") counts once,
    // and the change comes off once for the sale, whatever the number of cash payments.
    Money efectivo;
    bool hayEfectivo = false;
    for (int i = 0; i < 2; ++i) {
        const Pago& p = pagos[i];
        if (p.importe.raw() == 0) continue;
        if (pago) pago(p);
        if (kinds[i] == "V" && p.importe.raw() > 0) s.vales += p.importe;
        if (kinds[i] == "N") (contado ? s.otrosContado : s.otrosCredito) += p.importe;
        if (kinds[i] == "S" || p.codigo == 0) {
            efectivo += p.importe;
            hayEfectivo = true;
        }
    }
    if (hayEfectivo) (contado ? s.recibidoContado : s.recibidoCredito) += efectivo - Cambio(v);
}

ClasePago ClaseDePago(const std::string& pagado, const std::string& efectivo)
{
    if (pagado == "N") return ClasePago::NoPagado;
    return efectivo == "S" ? ClasePago::Efectivo : ClasePago::Otros;
}

}  // namespace cash
