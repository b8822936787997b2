#pragma once
// The main window's sections as data: the captions of the twelve section buttons and, for
// each function behind a sub-button, its caption, when it shows, its handler's name, the
// access threshold, how it behaves on a network desktop and what the main window does
// around its form. The window, the dispatch and the tests all read this one table.
#include <array>
#include <optional>
#include <span>
#include <string>

#include "shell/menustate.h"

namespace shell {

inline constexpr int kSecciones = 12;
inline constexpr int kSubBotones = 8;
inline constexpr int kSeccionInformacion = 10;
inline constexpr int kSeccionCajon = 11;
inline constexpr int kSeccionFecha = 12;

enum class Visibilidad {
    Siempre,
    ConPuntos,     // only when ModoPuntos is "P"; hidden with its caption emptied otherwise
    ConImpagados,  // only when the option "pending collections" is "S"
    SoloLocal,     // only on a stand-alone desktop
};

enum class EnRed {
    Igual,    // the same on every desktop
    Aviso,    // a network desktop is advised to use the server, then the form opens
    Rechazo,  // a network desktop is told to use the server and nothing opens
};

// Which check comes first for a function refused on a network desktop.
enum class Orden { AccesoPrimero, RedPrimero };

// What the main window itself does around the function's form.
enum class Alrededor {
    Nada,
    PausaVisor,    // the idle texts of the customer display stop while the form is open
    Estadisticas,  // ContextoLlamada is 1 while the statistics chooser is open
    Recarga,       // the terminal settings are read again after the form closes
};

inline constexpr int kSinControl = -1;            // no access check
inline constexpr int kCualquierRestringido = -2;  // refused for every restricted login

struct FuncionMenu {
    int seccion = 0;
    int boton = 0;  // 1-8; 0 for the drawer and date section buttons
    const char* caption = "";
    Visibilidad visible = Visibilidad::Siempre;
    const char* handler = "";
    int umbral = kSinControl;
    EnRed red = EnRed::Igual;
    Orden orden = Orden::AccesoPrimero;
    const char* tituloRed = nullptr;  // title of the network box; nullptr: "VENDARO_LOCAL"
    const char* programa = nullptr;   // sibling program started instead of the form when present
    const char* argumento = nullptr;  // its argument; nullptr with a program: the transfer key
    Alrededor alrededor = Alrededor::Nada;
    const char* forma = "";  // the form it opens
};

// Captions of BTN_1 .. BTN_12, blanks as shown on the buttons.
const std::array<const char*, kSecciones>& CaptionsSecciones();

// Every function of the sections, section by section, sub-button by sub-button, and the
// drawer and date buttons (sub-button 0 of sections 11 and 12).
std::span<const FuncionMenu> TablaMenu();
// The row of a section's sub-button, or nullptr when the section lists nothing there.
const FuncionMenu* FuncionDe(int seccion, int boton);

// How one sub-button looks for a section: shown or hidden, and the caption it gets
// (nullopt: it keeps the caption it had).
struct AspectoBoton {
    bool visible = false;
    std::optional<std::string> caption;
};
std::array<AspectoBoton, kSubBotones> AspectoSubBotones(int seccion, const TMenuState& state);
// True when the function of that row shows for this desktop and settings.
bool FuncionVisible(const FuncionMenu& f, const TMenuState& state);
// The tower picture takes the sub-buttons' place for information, drawer and date.
bool MuestraTorre(int seccion);

// A network desktop: the network folder, trimmed, is not empty.
bool EnRedLocal(const TMenuState& state);
// A customer display is set: its port, trimmed, is neither empty nor "Nada".
bool VisorConfigurado(const TMenuState& state);

}  // namespace shell
