#pragma once
// What the printed orders and quotes build alike: bold texts, the header that the title band
// and the later pages' header both carry (the logo, the title, the document's number, the
// date line, the page number, the column titles and the rule under them), a party's block of
// fields (the shop, the client, the supplier), and the last touches before printing (the
// shop's pictures, the date line on both headers, the printer).
#include <QString>
#include <span>
#include <vector>

#include "platform/qt/report.h"

namespace shell {
struct TMenuState;
}

namespace documents {

template <class T> T& Negrita(T& e, double puntos)
{
    e.font.bold = true;
    e.font.size = puntos;
    return e;
}

// A column title, bold at 10 points.
struct ColumnaDocumento {
    const char* nombre;
    double x, ancho;
    QString texto;
    bool imprime = true;
    bool derecha = false;
};

// The header's layout; the element names get the band's suffix ("1" on the title, "2" on
// the later pages).
struct CabeceraDocumento {
    QString titulo;
    const char* nombreEtiqueta;  // the caption before the number
    QString etiqueta;
    double anchoEtiqueta;
    const char* nombreNumero;  // the number's field of the document's header
    QString campoNumero;
    double anchoNumero;
    double xFecha, anchoFecha;
    double anchoPagina;
    double anchoLinea;
    std::vector<ColumnaDocumento> columnas;
};

// The elements of a header that are filled just before printing.
struct MarcasCabecera {
    report::ImageElement* logo = nullptr;
    report::Label* fecha = nullptr;
};

MarcasCabecera PonerCabecera(report::Band& banda, const CabeceraDocumento& cabecera, report::RecordSource* documento,
                             const QString& sufijo, double yNumero, double yColumnas);

// A field of a source, named after the field and its place.
void PonerDato(report::Band& banda, report::RecordSource* fuente, const char* campo, double x, double y, double ancho);

// A row of a party's block: one field, or two side by side.
struct FilaDatos {
    const char* campo;
    const char* segundo = nullptr;
};

// The rows from `y` down, 5 mm apart: a single field `ancho` wide; a pair as 22 mm, then the
// second field 24 mm further on, `anchoSegundo` wide.
void PonerBloque(report::Band& banda, report::RecordSource* fuente, std::span<const FilaDatos> filas, double x, double y,
                 double ancho, double anchoSegundo);

// The shop's logo on both headers and the tax-number picture, the date line of the document
// on both headers, and the invoices' printer.
void PrepararDocumento(report::Report& r, const shell::TMenuState& menu, const report::RecordSource* control,
                       const report::RecordSource* documento, const MarcasCabecera& titulo, const MarcasCabecera& pagina,
                       report::ImageElement& cif);

}  // namespace documents
