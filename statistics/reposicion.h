#pragma once
// The restocking of one family between two dates, without a window: per article of the
// family, the units sold on cash-sale lines and on delivery-note lines together with
// their net cost (the lines' COSTO, the article's cost without tax copied when the line
// was posted), into the per-article work table "datos_z.dbf" of the year folder with a
// layout of its own, and the family's net cost as a running total in fixed point.
//
// The cash lines count before the delivery-note lines, each table's in date order (by date,
// then by place in the file, as its date tag holds them); an article's reference,
// description and tax slot are those of its first line. Each table is read on its family
// tag, the family's lines only. The sums are kept in memory per article as a post per line
// would leave them in the two-decimal fields, and written once per article, in code order.
#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/udatos_schema.h"
#include "platform/core/money.h"
#include "platform/core/values.h"

namespace datamodel {
class TDM_TABLAS;
}
namespace engine {
class TDvDbf;
}

namespace statistics {

datamodel::TableDecl DeclaracionReposicion();
// The work table component: OEM, shared, deleted records shown, tags rebuilt at every open.
void ConfigurarReposicion(engine::TDvDbf& tabla, const std::string& ruta);

struct ArticuloReposicion {
    int codigo = 0;
    std::string referencia, descripcion;  // Windows code page
    int familia = 0;
    int iva = 0;                           // the tax slot T_IVA: the rate itself does not fit the one-digit field
    std::int64_t costeUnidad = 0;          // the first line's COSTO in thousandths
    std::int64_t unidades = 0, coste = 0;  // cents
    long lineas = 0;
    // The unit cost the row shows, in cents: the line's own cost when there is one line,
    // else the average TT_COSTO / TT_UDS (0 without units), rounded to the field.
    std::int64_t Costo() const;
};

struct ResultadoReposicion {
    std::vector<ArticuloReposicion> articulos;  // in code order
    platform::Money total;                      // the family's net cost
    long lineas = 0;                            // lines of the family read from the two tables
};

// The lines of `familia` between the two dates (both included). Opens the line tables when
// they are closed and leaves them open without a WHILE range.
ResultadoReposicion SumarReposicion(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta,
                                    int familia);

// The rows into a new file at `ruta` (which must not exist); every sum is checked against
// its field first: one too wide raises ErrorResumen and nothing is written.
void EscribirReposicion(const std::string& ruta, const std::vector<ArticuloReposicion>& articulos);

// The computation after the old work files are gone.
ResultadoReposicion RellenarReposicion(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta,
                                       int familia, const std::string& ruta);

}  // namespace statistics
