#pragma once
// What the client and supplier selection forms share (listings and labels): their tables,
// the two items by code and by name, the search window, the messages and the captions.
// Each form sets its own caption, print button and layout on top.
#include "reports/consultaimpresa.h"

namespace reports::forms {

enum class Tercero { Cliente, Proveedor };

// `titulo`: the caption without the order added by the supplier forms' items; `cierre`:
// what follows it in those items' captions (the supplier listing adds the closing quote).
Miembro MiembroTerceros(Tercero tercero, const QString& titulo, const QString& cierre);

}  // namespace reports::forms
