#pragma once
// The booking of a reviewed wholesaler delivery file: the work table "ayala.dbf" written
// into the shop's data. Phase 1 reprices the known articles and creates the new ones with
// their reference rows; phase 2 writes each delivery as a purchase (header and lines), and
// the data module's purchase-line rules raise the stock and set costs, prices and suppliers.
//
// States of a booking and what a desktop's death (or a failed write) leaves in each:
//   checking   everything that can be checked is checked, nothing written: a refusal or
//              a death leaves the shop's files as they were and the review for recovery.
//   articles   phase 1, line by line: the articles repriced or created so far, each with
//              its reference row, and the work lines that carry their codes. Booked again
//              after recovery, those lines find their articles as known ones.
//   purchases  phase 2, one delivery at a time (its header, then its lines, then one
//              commit): the deliveries before the one under way are whole purchases; the
//              one under way may hold its header and part of its lines.
// A death is resumed by the next booking of the same review (its recovery): the data
// folder's progress record (datamodel/avanceproceso.h) names the delivery under way, so
// that booking leaves the purchases before it as they are, completes that one with the
// lines it lacks (a purchase's lines are written in the plan's order, so those stored are
// its first ones) and books the rest, and its closing message says which. Any other
// purchase already among the headers is refused as booked. A line whose reference has no
// row is sought through the articles' own references too, so an article made by a booking
// that died before its reference row gets the row instead of a twin.
//   booked     every delivery written: the review may be deleted.
// The files are committed once per document (phase 1 as one, each purchase as one: its
// header, lines, articles' stock and the stock journal), not per record; the locks are taken
// and given back record by record as ever. A desktop's death leaves what was written (the
// system holds it); a power cut keeps what was committed, so at most the document under
// way is lost, in part or whole, with its lines' stock moves.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/values.h"

namespace engine {
class TDvDbf;
}
namespace datamodel {
class TDM_TABLAS;
}

namespace purchasing {

// Entries of the wholesaler list whose booking differs from the rest.
inline constexpr int kMayoristaCovaldroper = 3;
inline constexpr int kMayoristaPropio = 4;  // the program's own file layout: one delivery
inline constexpr int kMayoristaVidal = 5;
inline constexpr int kMayoristaAlsara = 6;

// What the review form hands to the booking besides its work table.
struct DatosTrasvase {
    int mayorista = -1;                  // index of the wholesaler entry
    std::string fechaFichero;            // the file's date text; empty: the booking's day
    std::vector<std::string> albaranes;  // the delivery list, sorted (engine text)
    long long proveedor = 1;             // the supplier box
    int anoTrabajo = 0;                  // the work year (its control record numbers articles)
    platform::DateTime fechaTrabajo;
    platform::DateTime hoy;  // the day of the booking
};

// The purchase number of a delivery of this wholesaler entry: "VEN-" + delivery for the own
// layout, the delivery itself for Vidal, delivery + "/1" for every other entry.
std::string NumeroCompraImportada(int mayorista, const std::string& albaran);

struct ResultadoTrasvase {
    enum class Estado { Hecho, Rehusado, Fallido };
    Estado estado = Estado::Hecho;
    // UTF-8, "\r" between lines: the refusal or the failure; when done, what a booking
    // that resumed one cut short found and completed (empty otherwise).
    std::string mensaje;
    std::vector<std::string> compras;  // purchase numbers written (engine text)
    int articulosNuevos = 0;
    int articulosActualizados = 0;
};

// Where the booking stands, for the form's phase text.
enum class FaseTrasvase { Articulos, Compras };

// Books `trabajo` (open, in the order its lines are to be booked) into the data module's
// tables. `TB_ARTICULOS` (order Datos_a1) and `TB_REFERENCIA` (order Datos_2) are open;
// the purchase and supplier tables are opened and closed here. Refusals change nothing;
// a failure after the first write reports where it stopped and what was written.
ResultadoTrasvase ContabilizarTrasvase(engine::TDvDbf& trabajo, const DatosTrasvase& datos, datamodel::TDM_TABLAS& dm,
                                       const std::function<void(FaseTrasvase)>& fase = {});

}  // namespace purchasing
