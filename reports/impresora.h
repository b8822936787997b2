#pragma once
// What every listing of the print-selection forms does before it prints: the shop's logo and
// the invoice printer, as the cash listings do; a printer position beyond the printers
// installed here (a setting brought from another machine) prints on the default queue
// instead of failing at the print.
namespace report {
class Report;
class Band;
class ImageElement;
}  // namespace report

namespace reports {

void AntesDeImprimir(report::Report& listado, report::ImageElement* logo);

// The issue date ("Fecha Emisión :", `QRSysData1`) and the page number ("Página ",
// `QRSysData2`) of a listing's page header, bold, right-aligned against `derecha` mm.
void FechaYPagina(report::Band& cabecera, double derecha);

}  // namespace reports
