#pragma once
// The discount an operator may give: a run logged in with an operator key (restricted)
// gives at most the terminal's maximum, whatever is typed; a discount equal to the
// maximum stands as typed.
#include <string>

namespace sales {

// `maximo` is the setting's text (a whole number; blanks around it are ignored, and a
// text that is no whole number reads as 0).
double DescuentoPermitido(double tecleado, bool restringido, const std::string& maximo);

}  // namespace sales
