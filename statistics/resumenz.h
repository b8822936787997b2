#pragma once
// The per-article summaries between two dates: the sale lines of cash sales (tickets and
// simplified invoices) and of credit sales (delivery notes) added per article code into
// the work table "datos_z.dbf", with one running total of the amounts of the lines taken.
// Three kinds share it: the sales summary (Z), the returns (lines with a negative
// quantity) and the gifts (lines whose amount is zero).
//
// Each line table is walked once, in date order, from the first line dated on or after
// the first date through the last date (a WHILE range on the date tag); the per-article
// sums are kept in memory in whole cents and written once per article.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/money.h"
#include "platform/core/values.h"
#include "statistics/datosz.h"

namespace datamodel {
class TDM_TABLAS;
}

namespace statistics {

enum class LineasZ { Ventas, Devoluciones, Regalos };
// The sale kinds summed: the radio group's items in order.
enum class TipoVentaZ { Todas = 0, Contado = 1, Credito = 2 };

struct PeticionZ {
    platform::DateTime desde, hasta;
    TipoVentaZ tipo = TipoVentaZ::Todas;
    LineasZ lineas = LineasZ::Ventas;
    std::optional<int> familia;  // sales summary: only this family's lines
    // Sales summary: only zero-amount lines are added, while the total keeps every line.
    bool regalo = false;
    bool tallas = false;  // the article's size and colour copied into the rows
};

struct ResultadoZ {
    platform::Money total;
    std::size_t articulos = 0;
    long lineas = 0;  // lines read from the two tables
};

// The family as typed: blank is every family; at most three digits is one family.
// False for anything else.
bool LeerFamilia(const std::string& texto, std::optional<int>& familia);
std::string TextoFamiliaMal();

// The articles' size and colour copied from their records (articles not found stay blank).
void CopiarTallasYColores(datamodel::TDM_TABLAS& dm, std::vector<ArticuloZ>& articulos);
// The same for articles kept elsewhere: `codigo(i)` of each of `cuantos`, and `poner(i,
// talla, color)` for those found.
void LeerTallasYColores(datamodel::TDM_TABLAS& dm, std::size_t cuantos, const std::function<int(std::size_t)>& codigo,
                        const std::function<void(std::size_t, std::string, std::string)>& poner);

// The whole computation after the old work files are gone: the lines of the range added per
// article and the sums written, in code order, into a new "datos_z.dbf" at `ruta`, with
// `diseno`'s fields. Opens the two line tables when they are closed and leaves them open
// without a WHILE range.
ResultadoZ RellenarDatosZ(datamodel::TDM_TABLAS& dm, const PeticionZ& peticion, const std::string& ruta, DisenoZ diseno);

}  // namespace statistics
