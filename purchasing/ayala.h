#pragma once
// The wholesaler review's work table "ayala.dbf" (data folder): one row per delivery line
// of a wholesaler's file, reviewed against the shop's articles before it is booked. The
// rules of the review sit here, below the form: the table's shape, the marks each post
// sets, the five counts of the legend, the margin price and the list of deliveries.
//
// States of the work files and what a desktop's death leaves in each:
//   none       no review: the form starts by choosing a wholesaler and a file.
//   reading    a reader appends rows; a death leaves the rows appended so far, and the
//              next opening offers them for recovery (or deletes them on "No").
//   reviewing  lines edited and posted one by one; a death loses only the line being
//              edited, the posted ones stay and are offered for recovery.
//   booked     the booking finished: leaving deletes "ayala.dbf", "ayala.mdx" and
//              "ayala.@s@"; a death before that leaves them to be offered again.
// The index is rebuilt at every open, so a death while it was written costs nothing.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/udvfds.h"

namespace purchasing {

inline constexpr const char* kFicheroAyala = "ayala.dbf";

// Readies the work table for opening: file under `dirDatos`, the review's fields, its one
// tag DATOS_1 (unique, n_albaran+str(linea)) rebuilt at every open, ANSI text, shared,
// deleted rows shown, created when missing.
void PrepararTablaAyala(engine::TDvDbf& tabla, const std::string& dirDatos);

// Whether a review was left in the data folder.
bool ExisteRevision(const std::string& dirDatos);
// Deletes "ayala.dbf", "ayala.mdx" and "ayala.@s@", each only when present. False, with
// the file that stayed in `fallo`, when one could not be deleted.
bool BorrarRevision(const std::string& dirDatos, std::string* fallo = nullptr);

// The marks of the line being posted (VALOR2-VALOR4 from the line; VALOR1 only when the
// reference is found in `referencias`, ordered by reference: " " when its article is in
// `articulos`, ordered by code, "X" when not).
void MarcarLinea(engine::TDvDbf& linea, engine::TDvDbf& referencias, engine::TDvDbf& articulos);
// A line's reference as the references table keys it; empty when it cannot be there.
std::string ClaveReferencia(const std::string& referencia);

struct Recuento {
    int total = 0;
    int nuevas = 0;         // reference not in the references table (blank ones too)
    int sinReferencia = 0;  // blank reference
    int costos = 0;         // net cost changed
    int precios = 0;        // sale price changed
    bool operator==(const Recuento&) const = default;
};
// Which references the references table holds, as seeks answered them, kept from one count
// to the next: the legend is recounted after every edit, and a seek on a network folder is
// a round trip per index page. What stands behind the answers is the references table's
// change counter (engine/semaphore.h): they are kept while the counter and this process's
// own write sections stand where they were when the first of them was sought, and only
// within kConfirmMs of the last check, so the counter cannot have gone round meanwhile;
// anything else (another desktop's write, an own write, a table that cannot tell) drops
// them all and the references are sought again. A desktop's death leaves nothing here.
class ReferenciasConocidas {
public:
    static constexpr std::uint64_t kConfirmMs = 10000;
    // At the start of a count: keeps the answers if the table has not changed, else drops them.
    void Comprobar(engine::TDvDbf& referencias);
    // Whether `clave` (the reference padded as the tag keys it) is in the table.
    bool Existe(engine::TDvDbf& referencias, const std::string& clave);

private:
    std::unordered_map<std::string, bool> vistas_;
    bool valido_ = false;
    std::uint16_t contador_ = 0;
    std::uint64_t propias_ = 0;
    std::uint64_t confirmada_ = 0;
};

// Walks every row of `tabla` and counts the legend's five figures; the table is left on the
// row it was on. `conocidas`, when given, answers the references seen in an earlier count.
Recuento ContarMarcas(engine::TDvDbf& tabla, engine::TDvDbf& referencias, ReferenciasConocidas* conocidas = nullptr);

// A value cent rounded: taken to four decimals (half to even), half a cent added, truncated
// to two decimals.
double RedondeoCentimo(double valor);
// The new price of a line from its cost with tax and a margin in percent, cent rounded.
double PrecioConMargen(double costoConIva, double beneficio);
// The margin the article had as the panel shows it: (pvp - cost) x 100 / cost as a whole
// number (half to even) and " %"; "00 %" when the cost is 0 (no earlier margin to show).
std::string MargenAnterior(double pvpActual, double costoConIvaActual);

// The sorted list of the deliveries of a review: each text trimmed, added once (compared
// in capitals), kept in order by the texts compared in capitals and then by their bytes, so
// the order is the same on every machine.
class ListaAlbaranes {
public:
    // False when the delivery was there already (or is blank).
    bool Anadir(const std::string& albaran);
    const std::vector<std::string>& Textos() const { return textos_; }
    void Vaciar() { textos_.clear(); }

private:
    std::vector<std::string> textos_;
};

// The deliveries of every row of the work table (its n_albaran, ANSI text).
ListaAlbaranes AlbaranesDe(engine::TDvDbf& tabla);

// "Este pedido contiene " + n + " albaran/es".
std::string TextoAlbaranes(std::size_t n);

}  // namespace purchasing
