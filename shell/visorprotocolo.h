#pragma once
// The customer pole display's bytes: two lines of 20 characters. A screen of text starts
// the display afresh (ESC "@"), clears it (FF), then writes each line with ESC "QA" (upper)
// or ESC "QB" (lower) and CR. Texts go in the Windows code page as they are, neither padded
// nor cut to 20 characters.
#include <initializer_list>
#include <string>

namespace shell {

struct LineaVisor {
    char linea;         // 'A' upper, 'B' lower
    std::string texto;  // Windows code page
};

// A screen of text: the lines in the order given (a line given twice replaces itself).
std::string TramaVisor(std::initializer_list<LineaVisor> lineas);
// The display cleared (FF alone).
std::string TramaBorradoVisor();

}  // namespace shell
