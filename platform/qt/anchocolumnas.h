#pragma once
// How a grid's columns share its width: each column gets the room its title and its longest
// value need; the free width goes to the column of longest text, and when the columns do not
// fit the wider ones give back what they hold beyond their need, so that no column runs past
// the grid's edge while another keeps empty space.
#include <vector>

namespace platform::qt {

struct AnchoColumna {
    int necesario = 0;   // pixels its title and longest value need
    int preferido = -1;  // pixels the form asked for; -1 none
    int elastico = 0;    // how readily it takes or gives free width (its text's length); 0 never takes
};

// The widths of the columns for `disponible` pixels: never below what a column needs; when
// even those do not fit, each column keeps its need and the grid scrolls.
std::vector<int> RepartirAnchos(const std::vector<AnchoColumna>& columnas, int disponible);

}  // namespace platform::qt
