#pragma once
// How a document line's quantity is written for the cashier: on the screen and on the
// ticket. With decimal quantities (option 7 "S") every quantity has two decimals. Without
// them a typed quantity is whole, but a weight from the scale is not: it keeps three
// decimals (grams), so that 1,250 kg reads 1,250 and never 1 or 1,25.
#include <string>

namespace platform {
class Field;
}

namespace datamodel {

// The quantity a line can hold: its field keeps two decimals, so a weight's third one is
// rounded (half away from zero) before the line is priced, and the amount charged is the
// one of the quantity stored and printed.
double CantidadDeLinea(double cantidad);

// The decimals `cantidad` is written with.
int DecimalesCantidad(double cantidad, bool conDecimales);

// Has the quantity field show, and offer for editing, a quantity with its decimals as
// above; without decimal quantities a whole one keeps the field's own formats. `false`
// gives the field back its plain formats.
void MostrarCantidad(platform::Field& cantidad, bool conDecimales, bool activar);

}  // namespace datamodel
