#pragma once
// Tool-tip hints for the whole application, switched by position 19 of the option string.
#include "shell/opciones.h"

namespace shell {

// On: every widget shows its hint. Off: no hint shows anywhere, whatever the widget.
void AyudaEnLinea(bool activada);
// The switch as the option string says it ("S" on, anything else off).
inline void AyudaEnLinea(const TOpciones& opciones) { AyudaEnLinea(opciones.Si(Opcion::AyudaEnLinea)); }
bool AyudaEnLineaActivada();

}  // namespace shell
