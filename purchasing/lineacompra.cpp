/*
 * Keeps the net and with-tax prices of a purchase line in step on its record. Fields are read and
 * written as Money through leer and poner, and pareja tells SeguirPareja which price is the twin
 * and whether tax is added or taken out. DescontarCosto changes only the costs, so VentaConMargen
 * has to run after it for the sale prices to follow the discounted cost. MargenAlSalir touches no
 * record and only decides which margin, if any, is to be applied. Nothing here posts the record;
 * that is left to the caller.
 */
#include "purchasing/lineacompra.h"

#include "datamodel/_func3.h"
#include "datamodel/udatos_campos.h"
#include "engine/udvfds.h"
#include "masters/precios.h"
#include "purchasing/preciocompra.h"

namespace purchasing {

using datamodel::campos::D;
using datamodel::campos::I;
using datamodel::campos::S;
using platform::Money;

namespace {

Money leer(engine::TDvDbf& linea, const char* campo) { return Money::fromDouble(D(linea, campo)); }
void poner(engine::TDvDbf& linea, const char* campo, Money valor) { linea.FieldByName(campo).SetAsFloat(valor.toDouble()); }
// Money's raw value carries four decimals, so tax type 2 is read as 20000 and divided back to 2.
long long tipoIva(engine::TDvDbf& linea) { return leer(linea, "IVA").raw() / 10000; }

// A box's text without the blanks around it.
std::string recortado(const std::string& texto)
{
    const char* const blancos = " \t\n\r\v\f";
    const std::size_t desde = texto.find_first_not_of(blancos);
    // An all-blank text has no first character to cut from, and substr would throw at npos.
    if (desde == std::string::npos) return {};
    return texto.substr(desde, texto.find_last_not_of(blancos) - desde + 1);
}

// Each price's twin, and whether the twin takes the tax added (net -> with tax) or out.
struct Pareja {
    PrecioCompra gemelo;
    bool anadir;
};
Pareja pareja(PrecioCompra p)
{
    switch (p) {
    case PrecioCompra::Costo: return {PrecioCompra::CostoConImpuesto, true};
    case PrecioCompra::CostoConImpuesto: return {PrecioCompra::Costo, false};
    case PrecioCompra::Venta: return {PrecioCompra::VentaConImpuesto, true};
    case PrecioCompra::VentaConImpuesto: break;
    }
    return {PrecioCompra::Venta, false};
}

}  // namespace

void LlenarLineaCompra(engine::TDvDbf& det, engine::TDvDbf& a, const std::string& referencia, bool conPrecios)
{
    det.FieldByName("CODIGO").SetAsInteger(I(a, "CODIGO"));
    det.FieldByName("FAMILIA").SetAsInteger(I(a, "FAMILIA"));
    det.FieldByName("REFERENCIA").SetAsString(referencia);
    det.FieldByName("DESCRIPCIO").SetAsString(S(a, "DESCRIPCIO"));
    det.FieldByName("COSTO_EU").SetAsFloat(D(a, "COSTO_EU"));
    // Without prices, the line's tax type, cost with tax and sale prices keep the values they had.
    if (!conPrecios) return;
    det.FieldByName("IVA").SetAsInteger(I(a, "IVA"));
    det.FieldByName("COSTOI_EU").SetAsFloat(D(a, "COSTOI_EU"));
    // VENTAO_EU and VENTAFI_EU start out equal; the second changes when SeguirPareja or
    // VentaConMargen works the sale price again, and the first stays as the old price.
    det.FieldByName("VENTAO_EU").SetAsFloat(D(a, "PVP0_EU"));
    det.FieldByName("VENTAF_EU").SetAsFloat(D(a, "PVP_EU"));
    det.FieldByName("VENTAFI_EU").SetAsFloat(D(a, "PVP0_EU"));
}

const char* CampoPrecio(PrecioCompra p)
{
    switch (p) {
    case PrecioCompra::Costo: return "COSTO_EU";
    case PrecioCompra::CostoConImpuesto: return "COSTOI_EU";
    case PrecioCompra::Venta: return "VENTAF_EU";
    case PrecioCompra::VentaConImpuesto: break;
    }
    return "VENTAFI_EU";
}

bool SeguirPareja(engine::TDvDbf& linea, PrecioCompra p, Money alEntrar)
{
    const Pareja par = pareja(p);
    const Money valor = leer(linea, CampoPrecio(p));
    if (valor == alEntrar && leer(linea, CampoPrecio(par.gemelo)).raw() != 0) return false;
    const masters::Tasa tasa = EsVenta(p) ? masters::TasaIva(tipoIva(linea)) : masters::TasaCosto(tipoIva(linea));
    // The value goes back through Money as well, so the field holds exactly the amount its twin is
    // worked from.
    poner(linea, CampoPrecio(p), valor);
    poner(linea, CampoPrecio(par.gemelo),
          par.anadir ? masters::ConImpuesto(valor, tasa) : masters::SinImpuesto(valor, tasa));
    return true;
}

void DescontarCosto(engine::TDvDbf& linea, Money dto)
{
    // The discount is applied once, to the net cost; the cost with tax is worked again from the
    // result, not discounted by itself.
    const Money costo = ConDescuento(leer(linea, "COSTO_EU"), dto);
    poner(linea, "COSTO_EU", costo);
    poner(linea, "COSTOI_EU", masters::ConImpuesto(costo, masters::TasaIva(tipoIva(linea))));
}

void VentaConMargen(engine::TDvDbf& linea, long long margen)
{
    // The margin is added the way a tax is, as a percentage on the cost: 10.00 with a margin of 30
    // gives 13.00, and 15.73 with a 21 percent tax.
    const Money venta = masters::ConImpuesto(leer(linea, "COSTO_EU"), Money::fromRaw(margen * 10000));
    poner(linea, "VENTAF_EU", venta);
    poner(linea, "VENTAFI_EU", masters::ConImpuesto(venta, masters::TasaIva(tipoIva(linea))));
}

MargenTecleado MargenAlSalir(const std::string& tecleado, const std::string& mostrado, const std::string& dto)
{
    const std::optional<long long> margen = LeerMargen(tecleado);
    if (!margen) return {};
    const std::optional<Money> descuento = LeerPorcentaje(dto);
    // A discount text that cannot be read counts as no discount and does not make the margin
    // invalid.
    const bool conDto = descuento && descuento->raw() != 0;
    // With no discount, " 30 " typed over a shown "30" leaves the prices alone. With a discount of
    // 5 the same 30 is applied again, because the cost under it has moved, and even a margin of 0
    // is applied.
    if (!conDto && (*margen == 0 || recortado(tecleado) == recortado(mostrado))) return {.valido = true};
    return {.valido = true, .aplicar = margen};
}

long long MargenDeLinea(engine::TDvDbf& linea) { return MargenLinea(leer(linea, "COSTO_EU"), leer(linea, "VENTAF_EU")); }

std::array<RanuraProveedor, 3> RanurasProveedor(engine::TDvDbf& a)
{
    // The three lists are matched by position, so slot 0 takes DPROVEEDOR, CT_1 and CT_1I; a
    // change in one list needs the same change in the others.
    static const char* const nombres[] = {"DPROVEEDOR", "DPROVEEDOR1", "DPROVEEDOR2"};
    static const char* const costos[] = {"CT_1", "CT_2", "CT_3"};
    static const char* const costosI[] = {"CT_1I", "CT_2I", "CT_3I"};
    std::array<RanuraProveedor, 3> r;
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = {::AllTrim(S(a, nombres[i])), D(a, costos[i]), D(a, costosI[i])};
    return r;
}

}  // namespace purchasing
