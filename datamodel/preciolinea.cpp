// A document line's prices, costs and amounts.
#include "datamodel/preciolinea.h"

#include <cmath>
#include <string>

#include "engine/dvutils.h"
#include "platform/core/redondeo.h"

namespace datamodel {

namespace {

// Whole numbers wide enough for the product of two figures.
using Entero = __int128;

// A figure as its field keeps it, counted in units of the field's last decimal: rounded
// half away from zero on its decimal digits, as the record stores it. No field holds a
// thousand million or more; a figure beyond that (which the table refuses to store) is
// held there, so that the products below stay whole numbers.
Entero EnCampo(double v, int decimales)
{
    constexpr double kTope = 1e9;
    if (!(std::fabs(v) < kTope)) v = std::isnan(v) ? 0.0 : std::copysign(kTope, v);
    std::string t = engine::FixedText(v, decimales);
    if (const std::size_t punto = t.find('.'); punto != std::string::npos) t.erase(punto, 1);
    return std::stoll(t);
}

// n / d to the nearest whole number, halves away from zero (d > 0).
Entero Redondo(Entero n, Entero d) { return platform::CocienteRedondeado(n, d); }

double Euros(Entero centimos) { return static_cast<double>(centimos) / 100.0; }

// A sale or quote line's amount in cents: the unit price (thousandths) less the discount
// per unit (cents), times the quantity (hundredths), worked in whole numbers so that a
// half cent is a half cent and not its binary neighbour.
Entero Importe(double precio, Entero dtoEu, Entero cantidad)
{
    return Redondo((EnCampo(precio, 3) - 10 * dtoEu) * cantidad, 1000);
}

bool esVenta(ClaseLinea c) { return c == ClaseLinea::Contado || c == ClaseLinea::Credito; }
bool llevaTarifa(ClaseLinea c) { return c == ClaseLinea::Credito || c == ClaseLinea::PedidoCliente; }

// Lines of a client exempt from tax: credit sales and customer orders.
bool exentoEn(const DocumentoPrecio& d) { return d.exento && llevaTarifa(d.clase); }

void tasa(LineaPrecio& l, const PreciosArticulo& a, const DocumentoPrecio& d)
{
    // A slot outside 1-4 keeps the rate the line has; the line then counts in no slot.
    if (a.tipoIva >= 1 && a.tipoIva <= 4)
        l.iva = static_cast<double>(d.tiposIva[static_cast<std::size_t>(a.tipoIva - 1)]) / 10000.0;
    l.tIva = a.tipoIva;
}

void tarifa(LineaPrecio& l, const PreciosArticulo& a, std::int64_t t)
{
    const auto k = static_cast<std::size_t>(t);
    l.pvp = a.conIva[k];
    l.pvpn = a.sinIva[k];
}

}  // namespace

bool OfertaAbierta(const PreciosArticulo& a, double fecha)
{
    return a.ofInicio > 0 && a.ofFinal > 0 && a.ofInicio <= fecha && fecha <= a.ofFinal;
}

bool PrecioDeArticulo(LineaPrecio& l, const PreciosArticulo& a, const DocumentoPrecio& d, EleccionArticulo como)
{
    tasa(l, a, d);
    if (d.clase == ClaseLinea::Pedido) return false;  // supplier orders carry costs only
    l.descripcion = a.descripcion;
    l.oferta = false;
    const bool tarifaValida = d.tarifa >= 0 && d.tarifa <= 5;
    const std::int64_t t = d.clase == ClaseLinea::Contado ? 0 : d.tarifa;
    bool etiqueta = como.etiqueta;
    if (d.clase == ClaseLinea::Presupuesto) {
        if (tarifaValida) tarifa(l, a, t);
    } else if (t == 0) {
        // A label keeps the price it carries; otherwise the offer of the day or tariff 0.
        if (!etiqueta) {
            l.oferta = como.pruebaOferta && OfertaAbierta(a, d.fecha);
            if (l.oferta) {
                l.pvp = a.ofPvpI;
                l.pvpn = a.ofPvp;
            } else {
                tarifa(l, a, 0);
            }
        }
    } else if (tarifaValida) {
        // A client's own tariff replaces offers and label prices alike.
        tarifa(l, a, t);
        if (como.netoDelPrecio) l.pvpn = l.pvp / (1 + l.iva / 100);
        etiqueta = false;
    }
    // A label carries the price with tax; in net price mode the line needs the price
    // without it too, or the stored line would be worth nothing.
    if (etiqueta && d.modoPrecios != "C") l.pvpn = l.pvp / (1 + l.iva / 100);
    // A client exempt from tax pays the price without tax, whatever the tariff or offer.
    if (exentoEn(d)) {
        l.pvp = a.sinIva[0];
        l.pvpn = a.sinIva[0];
    }
    return l.oferta;
}

void DescuentoPorUnidad(LineaPrecio& l, const DocumentoPrecio& d)
{
    // The discount per unit is stored, printed and added up with two decimals: it takes
    // them here, before any amount is worked from it, so that the unit price the ticket
    // shows times the quantity is the amount charged. Price (thousandths) times a whole
    // percent is in hundred-thousandths.
    const double precio = d.modoPrecios == "C" ? l.pvp : l.pvpn;
    l.dtoEu = Euros(Redondo(EnCampo(precio, 3) * EnCampo(l.dto, 0), 1000));
}

int DecimalesPrecio(double precio) { return EnCampo(precio, 3) % 10 != 0 ? 3 : 2; }

void ValorarLinea(LineaPrecio& l, const PreciosArticulo& a, const DocumentoPrecio& d)
{
    tasa(l, a, d);
    const char primera = l.referencia.empty() ? '\0' : l.referencia[0];
    const bool libre = primera == '*';
    if (d.preciosDelArticulo && !libre && primera != '#') PrecioDeArticulo(l, a, d);
    if (libre && esVenta(d.clase)) {
        // A free line's price was typed in the price mode; the other is worked out.
        if (d.modoPrecios == "C") l.pvpn = l.pvp / (1 + l.iva / 100);
        else if (d.modoPrecios == "S") l.pvp = l.pvpn + l.pvpn * l.iva / 100;
    }
    if (exentoEn(d)) {
        if (d.clase == ClaseLinea::PedidoCliente) {
            l.pvp = a.sinIva[0];
            l.pvpn = a.sinIva[0];
        } else if (d.modoPrecios == "C") {
            l.pvpn = l.pvp;
        } else if (d.modoPrecios == "S") {
            l.pvp = l.pvpn;
        }
    }
    ImportesLinea(l, a, d);
}

void ImportesLinea(LineaPrecio& l, const PreciosArticulo& a, const DocumentoPrecio& d)
{
    const double q = l.cantidad;
    // Sale and quote amounts start from the figures their fields keep (prices with three
    // decimals, the discount per unit and the quantity with two): the line as stored
    // multiplies out, and the other amount is worked from the one charged, to the cent.
    const Entero cantidad = EnCampo(q, 2);
    const Entero dto = EnCampo(l.dtoEu, 2);
    const Entero tasa = 10000 + EnCampo(l.iva, 2);  // 1 + IVA / 100, in ten-thousandths
    switch (d.clase) {
    case ClaseLinea::Contado:
    case ClaseLinea::Credito:
        l.dtoEu = Euros(dto);
        l.costo = a.costo;
        l.coston = a.costoI;
        if (exentoEn(d)) {
            // No tax: both amounts are what the client pays.
            l.importe = Euros(Importe(l.pvp, dto, cantidad));
            l.importen = l.importe;
        } else if (d.modoPrecios == "C") {
            const Entero importe = Importe(l.pvp, dto, cantidad);
            l.importe = Euros(importe);
            l.importen = tasa > 0 ? Euros(Redondo(importe * 10000, tasa)) : l.importe;
        } else {
            const Entero importen = Importe(l.pvpn, dto, cantidad);
            l.importen = Euros(importen);
            l.importe = Euros(Redondo(importen * tasa, 10000));
        }
        break;
    case ClaseLinea::Presupuesto:
        l.dtoEu = Euros(dto);
        l.costo = a.costoI;
        l.coston = a.costo;
        l.importe = Euros(Importe(l.pvp, dto, cantidad));
        l.importen = Euros(Importe(l.pvpn, dto, cantidad));
        // Amounts of two decimals less costs of six at most (quantities and costs of three):
        // the difference taken exact at six decimals.
        l.beneficio = platform::Redondear(l.importe - platform::ProductoExacto(q, l.costo), 6);
        l.beneficion = platform::Redondear(l.importen - platform::ProductoExacto(q, l.coston), 6);
        break;
    case ClaseLinea::Pedido:
        // The order screen lets the cost of a free line ("*"), or of every line under
        // option 2 "N", be typed: that cost is what the supplier is expected to charge, so
        // it stays and its twin is worked out at the line's rate (the box shows the cost
        // with tax in mode "C", without it otherwise). Other lines cost what the article does.
        if (d.costosTecleados || (!l.referencia.empty() && l.referencia[0] == '*')) {
            if (d.modoPrecios == "C") l.coston = l.costo / (1 + l.iva / 100);
            else l.costo = l.coston + l.coston * l.iva / 100;
        } else {
            l.costo = a.costoI;
            l.coston = a.costo;
        }
        // The exact products, for the fields to round as they store them.
        l.importe = platform::ProductoExacto(q, l.costo);
        l.importen = platform::ProductoExacto(q, l.coston);
        break;
    case ClaseLinea::PedidoCliente:
        l.costo = a.costo;
        l.coston = a.costoI;
        l.importe = platform::ProductoExacto(q, l.pvp);
        l.importen = platform::ProductoExacto(q, l.pvpn);
        break;
    }
}

}  // namespace datamodel
