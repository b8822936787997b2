#pragma once
// The working table of the transfers (TB_TRASPASO, "datos_tz.dbf" of the year folder) and
// the mark each line carries in its field NUEVO, which the set itself never uses:
//   " "  an outgoing line typed here, its stock still in this shop;
//   "S"  an outgoing line whose stock was taken out by a writing of the set that did not
//        end (a later writing sends it again without taking it out twice);
//   "E"  an incoming line read from a set, not applied yet;
//   "A"  an incoming line whose article was already updated or created (its stock in),
//        its references still to be brought.
// The table holds lines of one direction at a time: outgoing lines keep a shop from
// reading a set, incoming ones from typing or sending.
#include <cstdint>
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

inline constexpr const char* kMarcaPendiente = "";
inline constexpr const char* kMarcaSalida = "S";
inline constexpr const char* kMarcaEntrada = "E";
inline constexpr const char* kMarcaArticulo = "A";

enum class SentidoLineas { Ninguno, Salida, Entrada };

// The direction of the lines the table holds (Ninguno when it holds none).
SentidoLineas SentidoDeLineas(engine::TDvDbf& traspaso);

// What keeps the shop from starting to send (`salida`) or to receive while the table holds
// lines (UTF-8, "\r" between lines): incoming lines keep it from both, outgoing ones from
// receiving. Empty when nothing does.
std::string LineasPendientes(engine::TDvDbf& traspaso, bool salida);

// The live lines, by record number in the file's order; the table is back on the record
// it stood on.
std::vector<std::int32_t> LineasDelTraspaso(engine::TDvDbf& traspaso);

// The current line's mark ("" for none).
std::string MarcaDe(engine::TDvDbf& traspaso);

// The marks of the live lines, in the file's order; the table is back on the record it
// stood on.
std::vector<std::string> MarcasDeLineas(engine::TDvDbf& traspaso);

// Writes the current line's mark and nothing else: the data module's posting rule of the
// lines, which re-prices a line from the reference row current at that moment, does not
// run for it.
void Marcar(engine::TDvDbf& traspaso, const char* marca);

// What an outgoing line is typed with besides its article: the tariff option (0 "Pasa
// Todo" .. 7 "Pasa solo Tarifa 5"), the fixed offers passed or not, the shops' names (ANSI)
// and the operation's date.
struct EleccionTraspaso {
    int tarifa = 0;
    bool ofertas = false;
    std::string origen, destino;
    platform::DateTime fecha{};
};

// The shops a transfer goes between, "TIENDA 01" to "TIENDA 20", by their position in that
// list from 0.
inline constexpr int kTiendas = 20;
std::string NombreTienda(int posicion);

// The shop the lines were typed for (the first line's TIENDA_D) as its position in the
// list; -1 when the table holds no line or the line names none of the shops.
int TiendaDeLineas(engine::TDvDbf& traspaso);
// The shop a writing sends to: the one chosen now (`elegida`, -1 for none), else the one the
// lines were typed for (lines left from another opening), else the first.
int TiendaDestino(int elegida, engine::TDvDbf& traspaso);

// The current line takes the current article's data and the choices `e`.
void LlenarLineaTraspaso(engine::TDvDbf& traspaso, engine::TDvDbf& articulos, const EleccionTraspaso& e);

// The current line takes the current article's data and its cost, its choices left as they
// are: the article chosen in the search, before the line is taken.
void LlenarLineaElegida(engine::TDvDbf& traspaso, engine::TDvDbf& articulos);

// Removes every line: at once (Zap) and the index rebuilt when no other desktop has the
// table open, otherwise line by line. Raises when that fails.
void VaciarLineas(engine::TDvDbf& traspaso);

// The orders line entry relies on, put back however a command ends: the references on
// their reference tag without a WHILE range, the articles on their code tag, the lines on
// their date tag without a WHILE range.
class OrdenesDeEntrada {
public:
    explicit OrdenesDeEntrada(datamodel::TDM_TABLAS& dm) : dm_(dm) {}
    ~OrdenesDeEntrada();
    OrdenesDeEntrada(const OrdenesDeEntrada&) = delete;
    OrdenesDeEntrada& operator=(const OrdenesDeEntrada&) = delete;

private:
    datamodel::TDM_TABLAS& dm_;
};

// Puts those orders back now (as the guard does at its end).
void RestaurarOrdenes(datamodel::TDM_TABLAS& dm);

}  // namespace purchasing
