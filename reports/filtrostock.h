#pragma once
// The conditions the stock listings add behind a range of articles: the below-minimum
// condition, one supplier, and the valued inventory's stock condition. Typed values reach
// the filter through engine/filtertext from their parsed value. Texts are ANSI.
#include <string>

#include "reports/tiposeleccion.h"

namespace reports {

// `filtro` in brackets, then the articles whose stock is at or under their minimum. Every
// item of the below-minimum listing lists an article exactly at its minimum.
std::string BajoMinimo(const std::string& filtro);

// `filtro` followed by " .AND. PROVEEDOR =" the supplier code typed in `codigo` (only an
// article's first supplier is tested); a code that is not a whole number is refused with the
// message that says so.
Seleccion DelProveedor(const std::string& filtro, const std::string& codigo);

// The valued inventory's stock condition: stock above a threshold, every article, or stock
// under a threshold.
enum class CondicionStock { Mayor, Todos, Menor };
std::string ConStock(const std::string& filtro, CondicionStock condicion, int umbral);

}  // namespace reports
