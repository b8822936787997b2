#pragma once
// The one rule that prices and values a document line: the sale screens call it to show a
// line while it is typed, and the data module calls it to store the line, so what the
// cashier sees is what is written, printed and added up. Nothing here knows of tables or
// windows: callers copy the article's, the header's and the line's fields in and the
// results back.
//
// Costs: sale and customer-order lines keep the article's cost without tax in COSTO and
// its cost with tax in COSTON (the statistics read COSTON beside IMPORTE and COSTO beside
// IMPORTEN); quote and supplier-order lines the other way round.
#include <array>
#include <cstdint>
#include <string>

namespace datamodel {

enum class ClaseLinea { Contado, Credito, Presupuesto, Pedido, PedidoCliente };

// What pricing reads of an article.
struct PreciosArticulo {
    std::int64_t tipoIva = 0;        // IVA: the tax slot, 1 to 4
    std::string descripcion;         // DESCRIPCIO
    std::array<double, 6> conIva{};  // PVP0_EU, PVP1_EU .. PVP5_EU
    std::array<double, 6> sinIva{};  // PVP_EU, PVPN1_EU .. PVPN5_EU
    double costo = 0;                // COSTO_EU, without tax
    double costoI = 0;               // COSTOI_EU, with tax
    double ofInicio = 0;             // OF_INICIO as a day number, 0 when blank
    double ofFinal = 0;              // OF_FINAL likewise
    double ofPvp = 0;                // OF_PVP, offer price without tax
    double ofPvpI = 0;               // OF_PVPI, offer price with tax
};

// What pricing reads of the document and the settings.
struct DocumentoPrecio {
    ClaseLinea clase = ClaseLinea::Contado;
    double fecha = 0;                        // the header's FECHA as a day number
    std::int64_t tarifa = 0;                 // the client's tariff 0-5 (cash sales: 0)
    bool exento = false;                     // the client's EXCENTO is "S"
    std::string modoPrecios;                 // "C" prices with tax, "S" without
    std::array<std::int64_t, 4> tiposIva{};  // the year's four rates x 10,000
    bool preciosDelArticulo = false;         // option 2: a stored line takes the article's prices
    bool costosTecleados = false;            // option 2 "N": every supplier-order line's cost is typed
};

// A line's own fields that the rule reads and writes.
struct LineaPrecio {
    std::string referencia;   // REFERENCIA as stored: "*" free line, "#" scale label or fixed price
    std::string descripcion;  // DESCRIPCIO
    double cantidad = 0;      // CANTIDAD
    double dto = 0;           // DTO, whole percent typed by the cashier
    double dtoEu = 0;         // DTO_EU, discount per unit
    double pvp = 0;           // PVP, unit price with tax
    double pvpn = 0;          // PVPN, unit price without tax
    double iva = 0;           // IVA, the slot's rate in percent
    std::int64_t tIva = 0;    // T_IVA
    bool oferta = false;      // OFERTA "S"
    double importe = 0;       // IMPORTE
    double importen = 0;      // IMPORTEN
    double costo = 0;         // COSTO
    double coston = 0;        // COSTON
    double beneficio = 0;     // BENEFICIO (quotes)
    double beneficion = 0;    // BENEFICION (quotes)
};

// The offer holds from its first to its last day; an article without both dates is never
// on offer.
bool OfertaAbierta(const PreciosArticulo& a, double fecha);

// How the screen came to the article: the reference typed or scanned (the full rule), or a
// search that fills the line for a look before the reference is left.
struct EleccionArticulo {
    bool etiqueta = false;       // a scale label put its price into PVP
    bool pruebaOferta = true;    // the offer is looked at
    bool netoDelPrecio = false;  // a tariff 1-5's net price worked out from its price with tax
};

// The article chosen on a screen: its tax slot, its description and the prices the line
// is sold at (offer, tariff, label, exempt client). Returns whether the offer was applied.
bool PrecioDeArticulo(LineaPrecio& l, const PreciosArticulo& a, const DocumentoPrecio& d, EleccionArticulo como = {});

// The discount per unit from the typed percent, on the price the amounts start from, to
// the cent (its field's two decimals) before any amount is worked from it.
void DescuentoPorUnidad(LineaPrecio& l, const DocumentoPrecio& d);

// The decimals a unit price is written with so that it multiplies out: two, or three when
// its field keeps a third one (a price such as 1,459).
int DecimalesPrecio(double precio);

// What every line goes through before it is stored (and the screen before it shows it):
// the tax slot; the article's description and prices when the document takes them from
// the article (option 2) and the line is neither free ("*") nor fixed ("#"); a free line's
// missing price; an exempt client's prices; the costs and the amounts.
void ValorarLinea(LineaPrecio& l, const PreciosArticulo& a, const DocumentoPrecio& d);

// The costs and amounts alone, from the line's prices and discount. A sale or quote line's
// amounts are worked from its figures as their fields keep them (prices with three
// decimals, the discount per unit and the quantity with two) and come out to the cent:
// the amount charged is exactly the stored unit price less the stored discount, times the
// stored quantity, and the other amount is worked from it at the line's rate.
void ImportesLinea(LineaPrecio& l, const PreciosArticulo& a, const DocumentoPrecio& d);

}  // namespace datamodel
