#pragma once
// The article import from a spreadsheet's first sheet: row 1 holds titles, every row after
// it up to the last used row names an article by its reference (A) with its description
// (B), tax rate in percent (C), cost (D), sale price (E), stock (F) and whether D and E
// include tax (G "S"/"N"). A known reference updates its article's stock and prices; a new
// one makes an article and its reference row.
//
// The sheet is outside input: every row is read and checked before any table is opened, so
// a sheet that cannot be imported whole changes nothing. New codes come from the data
// module's numbering (the work year's counter taken under the control record's lock as each
// article is appended): two desktops adding articles meanwhile never share a code and the
// counter never moves back. A post another desktop's lock refuses stops the import there;
// the rows before it stay imported.
//
// An import that dies (the desktop killed, the power gone) is resumed by the next run of
// the same sheet with the same operation from the row it was writing, without writing the
// rows before it again: the data folder's progress record (datamodel/avanceproceso.h)
// names that row before its first write, with the stock its article had or the reference
// of the article it makes. An article made without its reference row gets it from the
// next run of any sheet, and a row whose reference has no row is sought through the
// articles' own references too, so that no reference ever names two articles.
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/money.h"

namespace platform::qt {
class HojaCalculo;
}

namespace masters {

// A sheet row as the import takes it (texts in the engine's ANSI, trimmed).
struct ArticuloXls {
    int fila = 0;
    std::string referencia, descripcion;
    platform::Money tasa, costo, pvp, stock;
    char impuestos = 0;  // 'S' prices with tax, 'N' net, 0 no prices
};

// The four prices a row brings, each 0 when it brings none.
struct PreciosXls {
    platform::Money costo, costoi, pvp, pvp0;
};
PreciosXls Precios(const ArticuloXls& a);

// The first tax type of 4, 3, 2, 1 whose rate is `tasa` exactly; 0 when none is.
long long TipoIvaDeTasa(platform::Money tasa);

// The rows of the sheet to import, or the message that refuses the sheet naming the row
// and column at fault: a text in a number column, a reference too long for its field, a
// row with data and no reference, a reference a row before it has, an "Inc.Impuestos"
// other than "S" or "N", prices given with a rate no tax type has. An empty number cell
// reads 0; a wholly empty row is no article.
struct HojaComprobada {
    std::vector<ArticuloXls> filas;
    QString error;
};
HojaComprobada ComprobarHoja(const platform::qt::HojaCalculo& hoja);

enum class OperacionXls { Anadir = 0, Actualizar = 1 };

struct ResultadoXls {
    int nuevos = 0, actualizados = 0;
    // The row whose post was refused (the import stopped there), or the table that would not open.
    std::optional<int> filaFallida;
    bool sinTablas = false;
    bool ocupada = false;     // another desktop's import holds the progress record
    bool discoLleno = false;  // the stop was a write the disk refused for want of room
    // The sheet refused before anything was written: a row would make an article sold at
    // 0,00. The message names the row, its column and the cause.
    QString rehuso;
    // The sheet row an interrupted import of this sheet was resumed from.
    std::optional<int> reanudada;
};

// The import over the data module's articles and references (opened shared when closed and
// closed again after). A sheet with a row that would make a new article without a sale
// price (no "Inc.Impuestos", or no price) is refused whole before the first write. The
// rows are written with every commit off and committed a batch at a time, the progress
// record with each batch. `avance` hears each row's sheet number as it is done.
ResultadoXls ImportarArticulos(const std::vector<ArticuloXls>& filas, OperacionXls operacion,
                               const std::function<void(int fila)>& avance);

// The closing message with the counts.
QString TextoFinImportacion(int nuevos, int actualizados);
// The message of an import stopped at a row (or refused before its first, `rehuso` too).
QString TextoImportacionDetenida(const ResultadoXls& r);
// The closing message of an import that got to its end, saying so when it resumed one.
QString TextoResultadoXls(const ResultadoXls& r);

}  // namespace masters
