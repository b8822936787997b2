/*
 * Fills and discounts quote lines through the pricing functions of datamodel. Both pricing paths
 * describe the document in a DocumentoPrecio of class Presupuesto, read the line, work on a copy
 * and give both states to EscribirLineaPrecio. CopiarArticuloLinea, which ties the line to its
 * article and date, also serves the client-order lines.
 */
#include "documents/lineapresupuesto.h"

#include "datamodel/camposlinea.h"
#include "datamodel/preciolinea.h"
#include "engine/udvfds.h"

namespace documents {

void CopiarArticuloLinea(engine::TDvDbf& linea, engine::TDvDbf& cabecera, engine::TDvDbf& articulo,
                         const std::string& referencia)
{
    linea.FieldByName("CODIGO").SetValue(articulo.FieldByName("CODIGO").Value());
    linea.FieldByName("FECHA").SetValue(cabecera.FieldByName("FECHA").Value());
    linea.FieldByName("FAMILIA").SetValue(articulo.FieldByName("FAMILIA").Value());
    linea.FieldByName("REFERENCIA").SetAsString(referencia);
}

void LlenarLineaPresupuesto(engine::TDvDbf& linea, engine::TDvDbf& cabecera, engine::TDvDbf& articulo,
                            const std::string& referencia, NetoLinea neto, const std::array<std::int64_t, 4>& tiposIva,
                            const std::string& modoPrecios)
{
    CopiarArticuloLinea(linea, cabecera, articulo, referencia);

    datamodel::DocumentoPrecio documento;
    documento.clase = datamodel::ClaseLinea::Presupuesto;
    documento.fecha = cabecera.FieldByName("FECHA").AsDateTime().value;
    documento.tarifa = cabecera.FieldByName("tarifa").AsInteger();
    documento.modoPrecios = modoPrecios;
    documento.tiposIva = tiposIva;
    const datamodel::PreciosArticulo precios = datamodel::LeerPreciosArticulo(articulo);
    const datamodel::LineaPrecio antes = datamodel::LeerLineaPrecio(linea);
    datamodel::LineaPrecio l = antes;
    datamodel::PrecioDeArticulo(l, precios, documento);
    // Stands after PrecioDeArticulo because it needs the line's price and rate, and before
    // ImportesLinea so that the amounts see the new net: pvp 121 at iva 21 gives 121 / 1.21 = 100.
    if (neto == NetoLinea::DelPrecio) l.pvpn = l.pvp / (1 + l.iva / 100);
    datamodel::ImportesLinea(l, precios, documento);
    datamodel::EscribirLineaPrecio(linea, antes, l);
}

void DescontarLineaPresupuesto(engine::TDvDbf& linea, const std::string& modoPrecios)
{
    datamodel::DocumentoPrecio documento;
    documento.clase = datamodel::ClaseLinea::Presupuesto;
    documento.modoPrecios = modoPrecios;
    const datamodel::LineaPrecio antes = datamodel::LeerLineaPrecio(linea);
    datamodel::LineaPrecio l = antes;
    // No article is read here, so the costs the line already carries are passed to ImportesLinea
    // in an otherwise default PreciosArticulo.
    datamodel::PreciosArticulo costos;
    costos.costoI = l.costo;
    costos.costo = l.coston;
    datamodel::DescuentoPorUnidad(l, documento);
    datamodel::ImportesLinea(l, costos, documento);
    datamodel::EscribirLineaPrecio(linea, antes, l);
}

}  // namespace documents
