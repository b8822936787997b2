#pragma once
// The client-order editor's own customer pole display. It is used only when `PtoVisor`,
// trimmed, is neither empty nor "Nada": each screen of text opens the port it names (and
// leaves it open for the next), and closing the editor clears the display and closes it.
// An error opening or writing closes the port and is not reported: the order work goes on,
// and the next screen opens the port again.
#include <string>

#include "docmodel/momento.h"
#include "platform/qt/lineaserie.h"

namespace shell {
struct TMenuState;
}

namespace documents {

// One screen of the display: its upper and lower texts.
struct PantallaVisor {
    std::string arriba;
    std::string abajo;
};

// What the display tells at `momento` of order `numero` whose total box reads `total` (both
// ANSI, as their boxes show them): a new, deleted or changed order names the act and the
// total without its blanks; a line passed or deleted names the order and the amount as the
// box reads it.
PantallaVisor PantallaPedido(docmodel::Momento momento, const std::string& numero, const std::string& total);

class TVisorPedido {
public:
    explicit TVisorPedido(const shell::TMenuState& menu);
    ~TVisorPedido();
    TVisorPedido(const TVisorPedido&) = delete;
    TVisorPedido& operator=(const TVisorPedido&) = delete;

    bool Activo() const;
    // One screen: the upper and lower texts as they are (Windows code page), uncut.
    void Mostrar(const std::string& arriba, const std::string& abajo);
    // FF and the port closed; nothing without a display.
    void Cerrar();

private:
    void escribir(const std::string& bytes);
    const shell::TMenuState& menu_;
    platform::qt::TLineaSerie linea_;
};

}  // namespace documents
