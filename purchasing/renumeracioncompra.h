#pragma once
// Renumbering a stored purchase (F4 of the goods receipt with a new number): its lines move
// one by one onto the new number, each posted through the purchase-line rules. States: all
// lines on the old number -> some moved -> all moved -> the header posted on the new number
// at once (by the caller). A line another desktop holds stops the move, and the lines already
// moved are put back, so the purchase is whole on its old number again. A desktop that dies
// in the middle (or a header another desktop holds) leaves the lines it moved on the new
// number and the header on the old one; F4 onto the new number gathers them again.
#include <string>

namespace engine {
class TDvDbf;
}

namespace purchasing {

struct Renumeracion {
    bool hecho = false;  // every line is on the new number
    int linea = 0;       // the line (LINEA) that could not be moved
    bool vuelta = true;  // not done: every line moved is back on the old number
};

// Moves the lines of `lineas` (TB_COMPRAS_DET) numbered `anterior` onto `nuevo` (ANSI,
// trimmed). The lines' range is left cleared and no line in edit; the caller sets its filter
// again.
Renumeracion CambiarNumeroLineas(engine::TDvDbf& lineas, const std::string& anterior, const std::string& nuevo);

}  // namespace purchasing
