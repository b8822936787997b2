#pragma once
// The sale document a screen prints for the paper of the settings (TipoPapel): "A4",
// "LETTER", "A5" or "A5s" (both A5 settings print the A5 member).
#include <memory>
#include <string>

#include "documents/albaranventa.h"

namespace documents::forms {

// The member for the paper and kind of sale; none for any other paper (nothing prints).
std::unique_ptr<TAlbaranVenta> CrearAlbaranVenta(const std::string& tipoPapel, bool credito, const TFuentesVenta& fuentes,
                                                 TEntorno entorno);

}  // namespace documents::forms
