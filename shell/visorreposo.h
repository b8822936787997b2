#pragma once
// The customer display's idle texts while no sale screen is open: three pairs of texts,
// centred on the display's 20 columns, one pair at each call in turn.
#include <string>

namespace platform::qt {
class TLineaSerie;
}

namespace shell {

struct TMenuState;

// The text preceded by half the blanks that centre it on 20 columns, the half rounded to
// even; a text of 20 characters or more gets none. Never padded on the right nor cut.
std::string CentrarVisor(const std::string& texto);

// Writes the pair `ParVisorReposo` of `LineasVisor` to the display port `PtoVisor` through
// `visor` (the main window's display line, no flow control) and moves to the next pair.
// A port that fails to open or write turns the display off for the run (`PtoVisor` becomes
// "Nada" in memory only), says so once and leaves the pair where it was. An empty or "Nada"
// port writes nothing.
void MostrarVisorReposo(TMenuState& estado, platform::qt::TLineaSerie& visor);

// The box shown when the display fails.
const char* TextoErrorVisor();

}  // namespace shell
