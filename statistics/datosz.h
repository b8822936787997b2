#pragma once
// "datos_z.dbf": the per-article work table of the year folder that the article summaries
// share. It is scratch: each computation deletes its .dbf and .mdx and builds it again with
// the layout of the form that computes (twelve fields with the article's size and colour,
// or the first ten), so the file always has the layout of the last form that built it.
// Nothing guards it between desktops: the last computation wins, and a desktop that still
// shows the old file keeps its own view of it.
//
// The rows are written once per article from sums kept in whole cents (the lines' amounts
// and quantities carry two decimals, so a sum in cents is what a post per line rounded to
// the field would leave), into a file without index; the two tags are then built in one
// pass when the work table opens, as the table rebuilds them at every open.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "datamodel/udatos_schema.h"
#include "statistics/escrituratrabajo.h"

namespace engine {
class TDvDbf;
}

namespace statistics {

// The layout of the file: the ten fields of every article summary, or the twelve of the
// per-article sales summary (with `talla` and `color`).
enum class DisenoZ { Diez, Doce };

datamodel::TableDecl DeclaracionDatosZ(DisenoZ diseno);
// A layout of "datos_z.dbf": the six leading fields every one has (the article's code, its
// code as text, reference, description, family and tax slot), then `sumas`.
datamodel::TableDecl DeclaracionDatosZCon(const std::vector<CampoTrabajo>& sumas);

// The six leading fields of a row, written into their slots.
class CabezaDatosZ {
public:
    explicit CabezaDatosZ(EscrituraTrabajo& carga);
    void Escribir(EscrituraTrabajo& carga, int codigo, const std::string& referencia, const std::string& descripcion,
                  int familia, int iva) const;

private:
    int codigo_, rCodigo_, referencia_, descripcion_, familia_, iva_;
};
std::string RutaDatosZ(const std::string& dirDatos, int ano);

// The work table component: OEM, shared, deleted records shown, tags rebuilt at every
// open, and the calculated TT_EU (the two amounts, a blank counting as 0).
void ConfigurarDatosZ(engine::TDvDbf& tabla, DisenoZ diseno, const std::string& ruta);

// Removes the .dbf and .mdx of the work table when they exist; false when one of them is
// there and cannot be removed (the new sums would land on its stale rows).
bool BorrarDatosZ(const std::string& ruta);

// One article of a summary, as the first line met for its code gave it, and its sums.
struct ArticuloZ {
    int codigo = 0;
    std::string referencia, descripcion;  // Windows code page
    int familia = 0;
    int iva = 0;
    bool hayContado = false, hayCredito = false;          // a column stays blank without lines of its kind
    std::int64_t importeContado = 0, importeCredito = 0;  // cents
    std::int64_t unidadesContado = 0, unidadesCredito = 0;
    std::string talla, color;
};

// Writes the articles, in the order given, as the rows of a new file at `ruta` (which must
// not exist) without its index, the engine's commits off while they go in. Every sum is
// checked against its field first: one too wide raises ErrorResumen and nothing is written.
void EscribirDatosZ(const std::string& ruta, DisenoZ diseno, const std::vector<ArticuloZ>& articulos);
// The same for `filas` articles kept elsewhere, in the order of `fila(0)`, `fila(1)`...:
// each answer is read before the next is asked for.
void EscribirDatosZ(const std::string& ruta, DisenoZ diseno, std::size_t filas,
                    const std::function<const ArticuloZ&(std::size_t)>& fila);

}  // namespace statistics
