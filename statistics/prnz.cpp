/*
 * Builds a landscape Letter report once, in the constructor: a header with logo, date, page number
 * and title, a detail band bound to the work table's fields, and a summary band whose sums stand
 * under the columns they add. The elements stay reachable as members, so the caller can retitle,
 * unbind or hide them between construction and printing. The menu state is consulted only when
 * printing starts, through the hook set last.
 */
#include "statistics/prnz.h"

#include "cash/antesimprimir.h"
#include "platform/qt/cabeceralistado.h"
#include "shell/menustate.h"
#include "statistics/estilolistado.h"

namespace statistics::forms {

namespace {

// The page header's logo, date, page number and title, as the layout places and names them.
constexpr report::Sitio kSitioLogo{"QRImage1", 1.6, 0, 30.2, 18.0}, kSitioFecha{"fehca", 224.1, 1, 31.2, 4};
// Read as left, top, width and height in mm: the title ends at 40.2 + 180.2 = 220.4, short of the
// date at 224.1, and the date and page number share a right edge near 255.
constexpr report::Sitio kSitioPagina{"pagina", 233.8, 6, 21.4, 4}, kSitioTitulo{"titulo", 40.2, 8, 180.2, 7};

const QString kMascara = QStringLiteral("###,##0.00");

}  // namespace

Tprn_z::Tprn_z(report::RecordSource* z, const shell::TMenuState& estado) : Report(QStringLiteral("Resumen del Dia (Z"))
{
    setSource(z);
    report::PaginaListado(*this, true);
    const report::ElementosCabecera e = report::CabeceraDeListado(
        *this, {34.2, kSitioLogo, kSitioFecha, kSitioPagina, 8, kSitioTitulo, true}, QStringLiteral("(Resumen del día (Z)"));
    report::Band& cabecera = *e.banda;
    QRImage1 = e.logo;
    titulo = e.titulo;
    struct Titulo {
        const char* nombre;
        double izquierda;
        const char* texto;
    };
    const Titulo titulos[] = {
        {"codigo", 1.5, "Referencia"},    {"QRLabel1", 33.6, "Artículo"},    {"QRLabel6", 100.9, "Talla"},
        {"QRLabel7", 120.4, "Color"},     {"QRLabel2", 153.6, "Uds. Fact."}, {"QRLabel4", 175.0, "Uds.Alb."},
        {"lb_iva1", 196.0, "Imp. Fact."}, {"QRLabel5", 219.8, "Imp.Alb."},   {"QRLabel3", 248.7, "Total"}};
    for (const Titulo& t : titulos) {
        auto& l = estilo(
            cabecera.add<report::Label>(QString::fromLatin1(t.nombre), t.izquierda, 28, 20, 5, QString::fromUtf8(t.texto)),
            10, true);
        // These two titles are kept because TallasYColores switches them; the names compared must
        // stay equal to those in the table above, or the pointers are never set.
        if (QLatin1String(t.nombre) == QLatin1String("QRLabel6")) QRLabel6 = &l;
        if (QLatin1String(t.nombre) == QLatin1String("QRLabel7")) QRLabel7 = &l;
    }

    report::DataBand& detalle = detail();
    detalle.name = QStringLiteral("DetailBand1");
    detalle.height = 4.2;
    auto dato = [&](const char* nombre, double izquierda, double ancho, const char* campo, bool derecha) {
        return DatoDetalle(detalle, z, nombre, izquierda, ancho, campo, derecha);
    };
    QRDBText1 = dato("QRDBText1", 1.1, 29.3, "REFERENCIA", true);
    QRDBText2 = dato("QRDBText2", 31.8, 67.8, "DESCRIPCIO", false);
    TALLA = dato("TALLA", 101.1, 17.5, "TALLA", false);
    COLOR = dato("COLOR", 120.1, 28.6, "COLOR", false);
    // CTDO and CDTO differ by two swapped letters: CTDO feeds the "Fact." columns and CDTO the
    // "Alb." ones, here and in the sums below.
    QRDBText6 = dato("QRDBText6", 154.3, 13.8, "UDS_CTDO", true);
    QRDBText5 = dato("QRDBText5", 176.2, 13.8, "UDS_CDTO", true);
    TT_CTDO = dato("TT_CTDO", 194.5, 18.5, "TT_CTDO_EU", true);
    TT_CDTO = dato("TT_CDTO", 217.0, 18.5, "TT_CDTO_EU", true);
    TT = dato("TT", 239.4, 18.5, "TT_EU", true);
    for (report::DataField* d : {QRDBText6, QRDBText5, TT_CTDO, TT_CDTO, TT}) d->mask = kMascara;

    report::Band& sumas = summary();
    sumas.name = QStringLiteral("SummaryBand1");
    sumas.height = 6.4;
    // `bajo` is the detail column the sum belongs to, so the detail fields must be created before
    // their sums.
    auto suma = [&](const char* nombre, const report::DataField* bajo, const char* expresion) {
        return SumaBajo(sumas, nombre, bajo, QString::fromLatin1(expresion), kMascara);
    };
    QUDS_CTDO = suma("QUDS_CTDO", QRDBText6, "SUM(UDS_CTDO)");
    QUDS_CDTO = suma("QUDS_CDTO", QRDBText5, "SUM(UDS_CDTO)");
    QTT_CTDO = suma("QTT_CTDO", TT_CTDO, "SUM(TT_CTDO_EU)");
    QTT_CDTO = suma("QTT_CDTO", TT_CDTO, "SUM(TT_CDTO_EU)");
    QTT = suma("QTT", TT, "SUM(TT_EU)");

    // The hook holds a pointer, not a copy: the menu state must outlive the report, and changes
    // made to it before printing are seen.
    const shell::TMenuState* menu = &estado;
    beforePrint = [this, menu](report::Report& r) { cash::AntesDeImprimir(r, QRImage1, *menu, "VENDARX.JPG"); };
}

// The description starts at 31.8 mm: at 55.4 it ends at 87.2, clear of the size column at 101.1;
// at 87.1 it ends at 118.9, over the hidden size column. The widths come from the design pixels,
// for example 461 / 1.4 / 96 × 25.4 = 87.1 mm. Either call replaces the 67.8 mm set by the
// constructor.
void Tprn_z::TallasYColores(bool mostrar)
{
    // The list's type is spelled out because labels and data fields are different classes and
    // would not deduce to one element type.
    for (report::Element* e : std::initializer_list<report::Element*>{QRLabel6, QRLabel7, TALLA, COLOR})
        e->enabled = mostrar;
    // 461 and 293 pixels at the layout's 140 % design zoom.
    QRDBText2->width = mostrar ? 55.4 : 87.1;
}

}  // namespace statistics::forms
