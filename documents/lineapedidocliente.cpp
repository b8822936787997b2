/*
 * Prices client-order lines in two ways that share one template. llenar copies the article's
 * identity into the line, reads the line's prices, sets slot, rate and description, lets a
 * callback settle the prices, and writes the result back. LlenarLineaPedidoCliente passes it
 * PreciosPedidoCliente, while LlenarBusquedaPedidoCliente passes a rule of its own that knows
 * exempt clients. EtiquetaPedidoCliente stands apart and only judges the typed text.
 */
#include "documents/lineapedidocliente.h"

#include "datamodel/_func3.h"
#include "datamodel/camposlinea.h"
#include "datamodel/preciolinea.h"
#include "datamodel/udatos_campos.h"
#include "documents/lineapresupuesto.h"
#include "engine/udvfds.h"
#include "masters/consultaprecio.h"
#include "platform/core/values.h"

namespace documents {

namespace {

void tarifa(datamodel::LineaPrecio& l, const datamodel::PreciosArticulo& a, std::int64_t t)
{
    if (t < 0 || t > 5) return;  // an unknown tariff leaves the prices as they are
    // The range check above also guards these reads: a negative t cast to size_t would become a
    // huge index.
    l.pvp = a.conIva[static_cast<std::size_t>(t)];
    l.pvpn = a.sinIva[static_cast<std::size_t>(t)];
}

// The slot, its rate and the description; then the caller's prices; the line read before
// and written after.
template <class Precios> void llenar(engine::TDvDbf& linea, engine::TDvDbf& cabecera, engine::TDvDbf& articulo,
                                     const std::string& referencia, const std::array<std::int64_t, 4>& tiposIva,
                                     Precios precios)
{
    CopiarArticuloLinea(linea, cabecera, articulo, referencia);
    const datamodel::PreciosArticulo a = datamodel::LeerPreciosArticulo(articulo);
    // Read after CopiarArticuloLinea has set its fields; antes then stays untouched, so that
    // EscribirLineaPrecio receives the line both before and after the change.
    const datamodel::LineaPrecio antes = datamodel::LeerLineaPrecio(linea);
    datamodel::LineaPrecio l = antes;
    l.referencia = referencia;
    l.descripcion = a.descripcion;
    // Slots count from 1 and the array from 0, so slot 2 takes tiposIva[1]. The rates come
    // multiplied by 10000: 210000 gives 21.0. With a slot outside 1 to 4 the line keeps its rate,
    // though tIva still takes the slot.
    if (a.tipoIva >= 1 && a.tipoIva <= 4)
        l.iva = static_cast<double>(tiposIva[static_cast<std::size_t>(a.tipoIva - 1)]) / 10000.0;
    l.tIva = a.tipoIva;
    precios(l, a);
    datamodel::EscribirLineaPrecio(linea, antes, l);
}

}  // namespace

datamodel::EtiquetaBascula EtiquetaPedidoCliente(const std::string& tecleado)
{
    // rfind with position 0 can match only at the start of the text, so this is a prefix test.
    if (tecleado.rfind("11111", 0) != 0) return {};
    const datamodel::EtiquetaBascula e = datamodel::LeerEtiquetaBascula(tecleado);
    return e.esEtiqueta && e.precioValido ? e : datamodel::EtiquetaBascula{};
}

void PreciosPedidoCliente(datamodel::LineaPrecio& l, const datamodel::PreciosArticulo& a, double fecha, std::int64_t t,
                          bool bascula)
{
    // An offer needs both dates above zero; an article with just one of them set is priced as
    // having no offer.
    const bool oferta = a.ofInicio > 0 && a.ofFinal > 0 &&
                        masters::OfertaVigente(platform::DateTime{a.ofInicio}, platform::DateTime{a.ofFinal},
                                               platform::DateTime{fecha});
    if (oferta) {
        if (t == 0 && !bascula) {
            l.pvp = a.ofPvpI;
            l.pvpn = a.ofPvp;
        }
    } else if (t != 0 || !bascula) {
        // Without an offer, only tariff 0 on a scale line is passed over; with t = 3 the tariff
        // replaces even a scale label's price.
        tarifa(l, a, t);
    }
    l.costo = a.costoI;
    l.coston = a.costo;
    // The amounts come last because they multiply the prices settled above, including prices the
    // line already had: pvp 2.50 with cantidad 4 gives 10.00.
    l.importe = l.pvp * l.cantidad;
    l.importen = l.pvpn * l.cantidad;
}

void LlenarLineaPedidoCliente(engine::TDvDbf& linea, engine::TDvDbf& cabecera, engine::TDvDbf& articulo,
                              const std::string& referencia, bool bascula, const std::array<std::int64_t, 4>& tiposIva)
{
    const double fecha = cabecera.FieldByName("FECHA").AsDateTime().value;
    const std::int64_t t = cabecera.FieldByName("TARIFA").AsInteger();
    // The lambda captures locals by reference, which holds because llenar calls it before
    // returning and does not keep it.
    llenar(linea, cabecera, articulo, referencia, tiposIva,
           [&](datamodel::LineaPrecio& l, const datamodel::PreciosArticulo& a) {
               PreciosPedidoCliente(l, a, fecha, t, bascula);
           });
}

void LlenarBusquedaPedidoCliente(engine::TDvDbf& linea, engine::TDvDbf& cabecera, engine::TDvDbf& articulo,
                                 engine::TDvDbf& clientes, const std::string& referencia,
                                 const std::array<std::int64_t, 4>& tiposIva, const std::string& modoPrecios)
{
    // The order of the && matters: EXCENTO is read only after SobreCliente has returned true for
    // the order's CLIENTE.
    const bool exento = datamodel::campos::SobreCliente(clientes, cabecera.FieldByName("CLIENTE").AsInteger()) &&
                        ::AllTrim(clientes.FieldByName("EXCENTO").AsString()) == "S";
    const std::int64_t t = cabecera.FieldByName("TARIFA").AsInteger();
    llenar(linea, cabecera, articulo, referencia, tiposIva,
           [&](datamodel::LineaPrecio& l, const datamodel::PreciosArticulo& a) {
               if (exento) {
                   // An exempt client gets the net price of tariff 0 whatever the order's TARIFA
                   // says, and the return keeps the ordinary rule below from overwriting it.
                   l.pvp = l.pvpn = a.sinIva[0];
                   l.costo = l.coston = a.costo;
                   l.importe = l.importen = l.pvp * l.cantidad;
                   return;
               }
               tarifa(l, a, t);
               l.costo = a.costoI;
               l.coston = a.costo;
               if (modoPrecios == "C") l.importe = l.pvp * l.cantidad;
               l.importen = l.pvpn * l.cantidad;
           });
}

}  // namespace documents
