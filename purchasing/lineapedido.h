#pragma once
// Filling a supplier-order line from the article a look-up left current: code, the order's
// date, family, reference, description, the tax slot and its rate, the article's costs with
// and without tax, and both amounts (the quantity by each cost, exactly). An order moves no
// stock and changes no article.
#include <array>
#include <cstdint>
#include <string>

namespace engine {
class TDvDbf;
}

namespace purchasing {

// `linea` in insert or edit; `cabecera`: the order with its FECHA; `articulo` on the article;
// `referencia` as the line is to carry it (ANSI); `tiposIva`: the year's rates x 10,000.
void LlenarLineaPedido(engine::TDvDbf& linea, engine::TDvDbf& cabecera, engine::TDvDbf& articulo,
                       const std::string& referencia, const std::array<std::int64_t, 4>& tiposIva);

}  // namespace purchasing
