#pragma once
// The per-client summaries between two dates: one client's delivery-note lines, either added
// per article code into "datos_z.dbf" in the per-article layout, or copied one row a line
// into the same file in a layout of its own (the note, its date, the article, units and
// amount). Both keep the running totals of units and amount of the lines taken.
//
// The client's headers are reached through the client tag and their lines through the
// note tag by the exact note key, so a line whose header is missing belongs to no client and
// is never counted, and no other client's document is read. The lines of the range are
// taken in date order (lines of one day in the order they were written). The rows are kept
// in memory in whole cents and written once: the per-article sums in the order their
// article was first met, as a post per line would have left them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/money.h"
#include "platform/core/values.h"
#include "statistics/datosz.h"

namespace datamodel {
class TDM_TABLAS;
}
namespace engine {
class TDvDbf;
}

namespace statistics {

enum class DisenoCliente { PorArticulo, PorLinea };

struct PeticionCliente {
    platform::DateTime desde, hasta;
    int cliente = 0;
    DisenoCliente diseno = DisenoCliente::PorArticulo;
    bool tallas = false;  // per article: the article's size and colour copied into the rows
};

struct ResultadoCliente {
    platform::Money unidades, importe;
    std::size_t filas = 0;
};

// One row of the per-line layout.
struct LineaCliente {
    int albaran = 0;
    platform::DateTime fecha{};
    int codigo = 0;
    std::string referencia, descripcion;  // Windows code page
    int familia = 0, iva = 0;
    std::int64_t precio = 0, unidades = 0;  // cents
};

// The per-line layout of "datos_z.dbf": the six leading fields, PRECIO, UDS, ALBARAN, FECHA.
datamodel::TableDecl DeclaracionLineasCliente();
// The work table component over that layout.
void ConfigurarLineasCliente(engine::TDvDbf& tabla, const std::string& ruta);

// A delivery-note number as a whole number; false when the text is not one.
bool LeerAlbaran(const std::string& texto, int& numero);
// The text that stops the per-line summary on a note number that is not a whole number.
std::string TextoAlbaranMal(const std::string& albaran, platform::DateTime fecha);

// The whole computation after the old work files are gone: the client's lines of the range
// written into a new "datos_z.dbf" at `ruta`. Opens the line and header tables when they
// are closed and leaves them open without a WHILE range.
ResultadoCliente RellenarCliente(datamodel::TDM_TABLAS& dm, const PeticionCliente& peticion, const std::string& ruta);

}  // namespace statistics
