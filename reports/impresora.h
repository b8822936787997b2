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

// `imagen`: the logo's file in the program's folder.
void AntesDeImprimir(report::Report& listado, report::ImageElement* logo, const char* imagen = "vendaro.jpg");

// The page of a Letter listing with 10 mm margins, landscape or not: the page header on the
// first page, the footer on the last page only, nothing printed when no record passes; its
// page header `PageHeaderBand1`, `altura` mm high, with the logo `QRImage1` at the top left
// and the issue date and page number at the top right. Returns the logo.
report::ImageElement* PaginaListado(report::Report& listado, bool apaisado, double altura);
// The width between the margins of such a page, in mm.
double AnchoListado(bool apaisado);

// The issue date ("Fecha Emisión :", `QRSysData1`) and the page number ("Página ",
// `QRSysData2`) of a listing's page header, bold, right-aligned against `derecha` mm.
void FechaYPagina(report::Band& cabecera, double derecha);

}  // namespace reports
