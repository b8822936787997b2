#pragma once
// Before a bulk command creates articles: whether the data module can number them. A new
// article takes the work year's counter N_ARTICULO + 1; without the year's control record
// it would take no code at all, and a counter behind the articles' codes would give an
// article the code of another.
#include <optional>
#include <string>

namespace datamodel {
class TDM_TABLAS;
}

namespace purchasing {

// Why `nuevos` new articles cannot be numbered (UTF-8, "\r" between lines); none when they
// can. `TB_CONTROL` and `TB_ARTICULOS` (order by code) are open.
std::optional<std::string> FaltaNumeracion(int nuevos, int ano, datamodel::TDM_TABLAS& dm);

}  // namespace purchasing
