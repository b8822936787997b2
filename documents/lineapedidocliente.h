#pragma once
// Filling a client-order line from the article a look-up left current. Orders carry no
// discount. The typed or scanned reference prices the line by the order's date and the
// client's tariff: within the article's offer only a tariff-0 order that is no scale line
// takes the offer prices (any other keeps the prices it has); outside it tariff 0 takes the
// article's own prices unless a scale label priced the line, and tariffs 1 to 5 theirs. The
// article search fills without offer or label: an exempt client pays the net price both
// ways. The order-line rule of the data module values the line again when it is posted.
#include <array>
#include <cstdint>
#include <string>

#include "datamodel/etiquetabascula.h"

namespace datamodel {
struct LineaPrecio;
struct PreciosArticulo;
}  // namespace datamodel
namespace engine {
class TDvDbf;
}

namespace documents {

// A reference typed or scanned into an order's line read as a scale label: an order takes
// the "11111" labels only, and only with a valid price; any other text (another scale's
// label, a label whose price is not a number) is no label, looked up as it was typed.
datamodel::EtiquetaBascula EtiquetaPedidoCliente(const std::string& tecleado);

// The prices of the typed reference's rule; `bascula`: a scale label priced the line.
void PreciosPedidoCliente(datamodel::LineaPrecio& l, const datamodel::PreciosArticulo& a, double fecha, std::int64_t tarifa,
                          bool bascula);

// `linea` in insert or edit; `cabecera` with FECHA and the calculated TARIFA; `articulo` on
// the article; `referencia` as the line is to carry it (ANSI).
void LlenarLineaPedidoCliente(engine::TDvDbf& linea, engine::TDvDbf& cabecera, engine::TDvDbf& articulo,
                              const std::string& referencia, bool bascula, const std::array<std::int64_t, 4>& tiposIva);

// The article search's fill. The order's own client (`cabecera`'s CLIENTE, sought in
// `clientes`) decides whether it is exempt from tax: no client (0) or one the table lacks
// never is, whatever record the clients table stands on.
void LlenarBusquedaPedidoCliente(engine::TDvDbf& linea, engine::TDvDbf& cabecera, engine::TDvDbf& articulo,
                                 engine::TDvDbf& clientes, const std::string& referencia,
                                 const std::array<std::int64_t, 4>& tiposIva, const std::string& modoPrecios);

}  // namespace documents
