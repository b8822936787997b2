#pragma once
// The page and page header the program's listings share: Letter paper with 10 mm margins,
// and a header band with the shop's logo at the top left, "Fecha Emisión :" with the
// printing date and "Página " with the page number under it at the right, and the listing's
// title centred between them. Each listing gives where its elements sit and their names
// (its own layout's), the rest is the same for all.
#include <QString>

#include "platform/qt/report.h"

namespace report {

// An element's name and where it sits in its band, mm from the band's top left.
struct Sitio {
    const char* nombre;
    double izquierda;
    double arriba;
    double ancho;
    double alto;
};

// Letter paper, 10 mm margins, the page header on the first page too, and nothing printed
// for an empty source; `apaisada` turns the page.
void PaginaListado(Report& r, bool apaisada);

// "Fecha Emisión :" with the printing date at `fecha` and "Página " with the page number at
// `pagina`, bold, `puntos` points; the page number right-aligned.
void FechaYPagina(Band& banda, const Sitio& fecha, Align alineacionFecha, const Sitio& pagina, double puntos);

struct CabeceraListado {
    double alto;  // the band's height, mm
    Sitio logo;
    Sitio fecha;
    Sitio pagina;
    double puntosFecha;  // the date's and the page number's size
    Sitio titulo;
    bool tituloSubrayado;
};

struct ElementosCabecera {
    Band* banda;
    ImageElement* logo;  // empty until the listing loads the shop's picture before printing
    Label* titulo;
};

// The report's page header band ("PageHeaderBand1"), `c.alto` mm high, with the logo, the
// date and the page number (right-aligned) and `titulo`, bold 14 pt and centred, added in
// that order; the listing adds its column titles after them.
ElementosCabecera CabeceraDeListado(Report& r, const CabeceraListado& c, const QString& titulo);

}  // namespace report
