#pragma once
// The per-family summary between two dates, without a window: the sale lines of cash sales
// (tickets and simplified invoices) and of credit sales (delivery notes) added per article
// family into the work tables "v_ctdo.dbf" and "v_cdto.dbf" of the year folder, with cost,
// sales, profit and units, taken with taxes (COSTON and IMPORTE) or net (COSTO and
// IMPORTEN), and the three running totals of each kind in fixed point.
//
// Both tables are scratch, rebuilt from nothing by every computation (the last one wins
// between desktops). Each line table is walked once in date order over the range; the
// sums are kept in memory per family, exact, and written once per family rounded to the
// cent of their two-decimal fields; the tag DATOS_1 is built when the work table opens.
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

// The two work tables: the cash lines' (component temp_ctdo, its tag built when the index
// file is missing) and the credit lines' (temp_cdto, its tag built at every open).
enum class VentasFamilias { Contado, Credito };

datamodel::TableDecl DeclaracionFamilias(VentasFamilias tipo);
std::string RutaFamilias(const std::string& dirDatos, int ano, VentasFamilias tipo);

// The work table component, with its calculated fields: D_FAMILIA, the family's name in
// `familias` (the families' table, in its code order; empty when not found or closed), and
// BE, the profit in percent of the sales (empty when the sales are 0).
void ConfigurarFamilias(engine::TDvDbf& tabla, VentasFamilias tipo, const std::string& ruta, engine::TDvDbf& familias);

// One family's row, in cents.
struct FilaFamilia {
    int familia = 0;
    std::int64_t costo = 0, ventas = 0, unidades = 0;
    std::int64_t Beneficio() const { return ventas - costo; }
};

struct TotalesFamilias {
    platform::Money costo, ventas, beneficio;
};

struct ResultadoFamilias {
    std::vector<FilaFamilia> contado, credito;  // in family order
    TotalesFamilias totalContado, totalCredito;
    long lineas = 0;  // lines read from the two tables
};

// The lines of both tables between the two dates (both included) added per family. Opens
// the line tables when they are closed and leaves them open without a WHILE range.
ResultadoFamilias SumarFamilias(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta,
                                bool conImpuestos);

// Writes the rows into a new file at `ruta` (which must not exist). Every sum is checked
// against its field first: one too wide raises ErrorResumen and nothing is written.
void EscribirFamilias(const std::string& ruta, VentasFamilias tipo, const std::vector<FilaFamilia>& filas);

// The whole computation: the old work files removed (ErrorResumen when one stays), the
// lines summed, both files checked and written.
ResultadoFamilias RellenarFamilias(datamodel::TDM_TABLAS& dm, platform::DateTime desde, platform::DateTime hasta,
                                   bool conImpuestos, const std::string& rutaContado, const std::string& rutaCredito);

}  // namespace statistics
