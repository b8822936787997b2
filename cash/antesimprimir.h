#pragma once
// What every listing of the cash and statistics forms does before it prints: the shop's
// logo ("vendaro.jpg", or the picture the layout names) from the program's folder when the
// file is there, and the invoice printer unless the setting leaves the default printer.
namespace report {
class Report;
class ImageElement;
}  // namespace report
namespace shell {
struct TMenuState;
}

namespace cash {

void AntesDeImprimir(report::Report& listado, report::ImageElement* logo, const shell::TMenuState& estado,
                     const char* imagen = "vendaro.jpg");

}  // namespace cash
