#pragma once
// Tprn_impagados: "Relación de Impagados", the pending sales as the table shows them, with
// the sum of what is pending; Tprn_pagados: "Relación de Cobros realizados", the
// collections, with the sum collected.
#include <memory>

#include "documents/listadocobros.h"

namespace documents::forms {

std::unique_ptr<TListadoCobros> Tprn_impagados(engine::TDvDbf& pendientes);
std::unique_ptr<TListadoCobros> Tprn_pagados(engine::TDvDbf& cobrados);

}  // namespace documents::forms
