#pragma once
// The number of a purchase (the supplier's own delivery number, typed by hand): its key text,
// whether it can be one, the purchase that already holds it, the lines of one purchase, and
// renumbering a stored purchase.
//
// Renumbering a stored purchase (F4 of the goods receipt with a new number): its lines move
// one by one onto the new number, each posted through the purchase-line rules. States: all
// lines on the old number -> some moved -> all moved -> the header posted on the new number
// at once (by the caller). A line another desktop holds stops the move, and the lines already
// moved are put back, so the purchase is whole on its old number again. A desktop that dies
// in the middle (or a header another desktop holds) leaves the lines it moved on the new
// number and the header on the old one; F4 onto the new number gathers them again.
#include <optional>
#include <string>

namespace engine {
class TDvDbf;
}

namespace purchasing {

// The number as the purchases' key text: cut or blank-padded to the field's width (15).
std::string ClaveCompra(const std::string& numero);
// Whether a number can be a purchase's (its lines' condition can quote it).
bool NumeroCompraValido(const std::string& numero);
// Why a number typed in the header (trimmed) cannot be a purchase's, as the user is told
// (UTF-8): a blank one, or one its lines' condition cannot quote; empty when it can be one.
std::string NumeroCompraRehusado(const std::string& numero);

// The purchase already numbered `numero` in `cabeceras` (a view of the purchase headers of
// its own), other than the one at record `propio` (0: none): its date as text and its
// supplier's name (ANSI); none when the number is free.
struct CompraNumerada {
    std::string fecha, nombre;
};
std::optional<CompraNumerada> CompraConNumero(engine::TDvDbf& cabeceras, const std::string& numero, int propio);
// What the user is told of that purchase when the number typed is refused as taken (UTF-8):
// its date and supplier, so the note already entered can be found.
std::string TextoCompraDuplicada(const CompraNumerada& otra);

// The lines of one purchase: the lines table's range set to the purchase numbered `numero`
// (ANSI), found first. The number goes into the condition as a quoted literal, never as
// typed; one that cannot be quoted shows no lines at all.
void LimitarLineasCompra(engine::TDvDbf& lineas, const std::string& numero);

struct Renumeracion {
    bool hecho = false;  // every line is on the new number
    int linea = 0;       // the line (LINEA) that could not be moved
    bool vuelta = true;  // not done: every line moved is back on the old number
};

// Moves the lines of `lineas` (TB_COMPRAS_DET) numbered `anterior` onto `nuevo` (ANSI,
// trimmed). The lines' range is left cleared and no line in edit; the caller sets its filter
// again.
Renumeracion CambiarNumeroLineas(engine::TDvDbf& lineas, const std::string& anterior, const std::string& nuevo);
// What the user is told of a renumbering that stopped (UTF-8): the line another desktop holds
// and where the lines were left, all back on the old number or some on the new one (F4 and
// the new number typed again gathers them). Empty when it was done.
std::string TextoRenumeracion(const Renumeracion& r);

}  // namespace purchasing
