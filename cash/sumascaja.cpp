#include "cash/sumascaja.h"

namespace cash {

using platform::Money;

Money Cambio(const Venta& v)
{
    const Money c = v.entrega + v.entrega1 - v.total;
    return c.raw() < 0 ? Money() : c;
}

ClaseMetodo ClaseDeMetodo(int codigo, const std::string& kind)
{
    if (codigo == 0 || kind == "S") return ClaseMetodo::Efectivo;
    return kind.empty() ? ClaseMetodo::SinRegistro : ClaseMetodo::Otros;
}

Movimiento MovimientoDeVenta(const Venta& v, const KindOf& kindOf, Reembolso reembolso)
{
    Movimiento m;
    const bool negativo = v.total.raw() < 0;
    const bool nada = v.entrega.raw() == 0 && v.entrega1.raw() == 0;
    // Nothing tendered on a return that was not left owed: the customer took the change.
    const bool devueltoSinEntrega = negativo && nada && !v.pendiente;
    m.devolucion = negativo && (v.entrega.raw() < 0 || v.entrega1.raw() < 0 || devueltoSinEntrega);
    const ClaseMetodo primera = ClaseDeMetodo(v.fcobro, kindOf(v.fcobro));
    const bool vale = devueltoSinEntrega && reembolso == Reembolso::Vale;
    m.claseDevolucion = vale ? ClaseMetodo::Otros : primera;

    // Every cash payment counts once and the change comes off once for the sale, whatever
    // the number of cash payments; with nothing tendered the change alone leaves the drawer.
    m.enCaja = devueltoSinEntrega && !vale && primera == ClaseMetodo::Efectivo;
    const Pago pagos[2] = {{v.fcobro, v.entrega}, {v.fcobro1, v.entrega1}};
    for (const Pago& p : pagos) {
        if (p.importe.raw() == 0 || ClaseDeMetodo(p.codigo, kindOf(p.codigo)) != ClaseMetodo::Efectivo) continue;
        m.caja += p.importe;
        m.enCaja = true;
    }
    if (m.enCaja) m.caja = m.caja - Cambio(v);
    return m;
}

void SumarVenta(SumasCaja& s, TipoVenta tipo, const Venta& v, const KindOf& kindOf, Reembolso reembolso,
                const std::function<void(const Pago&)>& pago)
{
    const bool contado = tipo == TipoVenta::Contado;
    (contado ? s.contado : s.credito) += v.total;

    const Movimiento m = MovimientoDeVenta(v, kindOf, reembolso);
    if (m.devolucion) {
        s.devoluciones += v.total;
        // A return whose method has no record is counted in neither half.
        if (m.claseDevolucion == ClaseMetodo::Efectivo) s.devolucionesEfectivo += v.total;
        else if (m.claseDevolucion == ClaseMetodo::Otros) s.devolucionesOtros += v.total;
    }
    if (m.enCaja) (contado ? s.recibidoContado : s.recibidoCredito) += m.caja;

    const Pago pagos[2] = {{v.fcobro, v.entrega}, {v.fcobro1, v.entrega1}};
    for (const Pago& p : pagos) {
        if (p.importe.raw() == 0) continue;
        if (pago) pago(p);
        const std::string kind = kindOf(p.codigo);
        if (kind == "V" && p.importe.raw() > 0) s.vales += p.importe;
        if (kind == "N") (contado ? s.otrosContado : s.otrosCredito) += p.importe;
    }
}

ClasePago ClaseDePago(const std::string& pagado, const std::string& efectivo)
{
    if (pagado == "N") return ClasePago::NoPagado;
    return efectivo == "S" ? ClasePago::Efectivo : ClasePago::Otros;
}

}  // namespace cash
