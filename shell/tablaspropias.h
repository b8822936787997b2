#pragma once
// Table components of a maintenance tool's own over the articles and references files:
// declared as the data module declares those files, opened shared with deleted records
// hidden, and with no record rule attached, so a bulk change runs no stock movement,
// cascade delete or numbering. A refused record lock is waited for as the module waits.
#include <string>

#include "engine/udvfds.h"
#include "shell/menustate.h"

namespace shell {

class TablasArticulos {
public:
    TablasArticulos();
    ~TablasArticulos();
    TablasArticulos(const TablasArticulos&) = delete;
    TablasArticulos& operator=(const TablasArticulos&) = delete;

    // Sets the file names (the articles' "datos_a.dbf" and, with `referencias`, the
    // references' file as `ficheroReferencias` spells it) and opens them; on a failure
    // both are closed and false is answered.
    bool Abrir(const TMenuState& state, bool referencias, const std::string& ficheroReferencias = "datos_r.dbf");
    void Cerrar();

    engine::TDvDbf TB_ARTICULOS;
    engine::TDvDbf TB_REFERENCIA;
};

// The error box of a tool whose files do not open.
const char* ErrorFicherosText();

}  // namespace shell
