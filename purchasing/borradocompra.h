#pragma once
// What the goods receipt tells the user of a purchase it could not delete. The header is held
// first, so a purchase another desktop holds loses no line; the lines go next, each putting
// its stock back, so a line lock refused part-way leaves some lines gone and their stock in.
#include <string>

#include "docmodel/lineasencurso.h"

namespace purchasing {

// The notice after the delete of purchase `numero` (UTF-8) ended in `r`: the header held, or
// a line refused in the engine's words `motivo` (UTF-8; none: what such a refusal leaves).
// Empty when there is nothing to tell (deleted, or nothing stored to delete).
std::string AvisoCompraNoBorrada(docmodel::Borrado r, const std::string& motivo, const std::string& numero);

}  // namespace purchasing
