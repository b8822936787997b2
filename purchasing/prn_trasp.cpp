/*
 * Lays out article movements between two shops as a list, with the shop names in the page header
 * and one row per movement line. A shared helper builds the header band, and the constructor adds
 * to it and to the detail. No summary is set up, so the list ends without totals. Records are read
 * when the report runs; logo and printer are settled in beforePrint.
 */
#include "purchasing/prn_trasp.h"

#include "documents/imagenes.h"
#include "documents/impresora.h"
#include "platform/qt/cabeceralistado.h"
#include "shell/menustate.h"

namespace purchasing::forms {

namespace {

// The page header's logo, date, page number and title, as the layout places and names them.
constexpr report::Sitio kSitioLogo{"QRImage1", 0, 0, 50, 20}, kSitioFecha{"QRFecha", 120, 0, 76, 5};
constexpr report::Sitio kSitioPagina{"QRPagina", 120, 6, 76, 5}, kSitioTitulo{"QRTitulo", 50, 12, 110, 8};

// Returns its argument, which lets columna give out a pointer to the label for further settings.
template <class T> T& negrita(T& e, double puntos)
{
    e.font.bold = true;
    e.font.size = puntos;
    return e;
}

// mm from the left margin.
constexpr double kCodigo = 0, kReferencia = 16, kSecundaria = 46, kDescripcion = 76, kUds = 170;

}  // namespace

Tprn_traspazo::Tprn_traspazo(report::RecordSource* lineas, const shell::TMenuState& estado)
    : Report(QStringLiteral("Movimientos de Artículos entre tiendas"))
{
    setSource(lineas);
    report::PaginaListado(*this, false);
    const report::ElementosCabecera e = report::CabeceraDeListado(
        *this, {44, kSitioLogo, kSitioFecha, kSitioPagina, 9, kSitioTitulo, false},
        QStringLiteral("Movimientos de Artículos entre tiendas"));
    report::Band& cabecera = *e.banda;
    QRImage1 = e.logo;
    negrita(cabecera.add<report::Label>(QStringLiteral("QRDe"), 0, 24, 8, 5, QStringLiteral("De")), 10);
    // The shop names are fields of the lines source, not fixed text, so the heading depends on the
    // record current when it is printed; the detail rows do not repeat them.
    negrita(cabecera.add<report::DataField>(QStringLiteral("QRTiendaO"), 9, 24, 70, 5, lineas, QStringLiteral("TIENDA_O")),
            10);
    negrita(cabecera.add<report::Label>(QStringLiteral("QRA"), 85, 24, 6, 5, QStringLiteral("a")), 10);
    negrita(cabecera.add<report::DataField>(QStringLiteral("QRTiendaD"), 92, 24, 70, 5, lineas, QStringLiteral("TIENDA_D")),
            10);
    auto columna = [&](const char* nombre, double x, double ancho, const QString& texto) {
        return &negrita(cabecera.add<report::Label>(QString::fromLatin1(nombre), x, 34, ancho, 5, texto), 10);
    };
    columna("QRCodigoT", kCodigo, 15, QStringLiteral("Código"));
    columna("QRReferenciaT", kReferencia, 29, QStringLiteral("Referencia"));
    columna("QRSecundariaT", kSecundaria, 29, QStringLiteral("Ref_Secun"));
    columna("QRDescripcionT", kDescripcion, 93, QStringLiteral("Descripción del Artículo"));
    // The heading is right-aligned like the quantities under it, and both end at 170 + 26 = 196,
    // the right end of the rule below.
    columna("QRUdsT", kUds, 26, QStringLiteral("Uds."))->align = report::Align::Right;
    cabecera.add<report::Shape>(QStringLiteral("QRLinea"), 0, 40, 196, 0.5, report::Shape::HorizontalLine);

    report::DataBand& detalle = detail();
    detalle.name = QStringLiteral("DetailBand1");
    detalle.height = 5;
    // The field name serves twice, as the data to read and as part of the element name: CODIGO
    // gives QRCODIGO.
    auto dato = [&](const char* campo, double x, double ancho) {
        return &detalle.add<report::DataField>(QStringLiteral("QR") + QString::fromLatin1(campo), x, 0, ancho, 4.5, lineas,
                                               QString::fromLatin1(campo));
    };
    dato("CODIGO", kCodigo, 15);
    dato("REFERENCIA", kReferencia, 29);
    dato("REF_SECUN", kSecundaria, 29);
    dato("DESCRIPCIO", kDescripcion, 93);
    QRCantidad = dato("CANTIDAD", kUds, 26);
    QRCantidad->align = report::Align::Right;
    // Two decimals are fixed here, so a quantity of 3 prints as 3.00 whatever the menu state
    // holds.
    QRCantidad->mask = QStringLiteral("#,###,##0.00");

    // The pointer is followed when printing starts, so the folder and printer are the current ones
    // and estado must still exist.
    const shell::TMenuState* menu = &estado;
    beforePrint = [this, menu](report::Report& r) {
        documents::CargarImagen(*QRImage1, QString::fromStdString(menu->DirAplicacion), QStringLiteral("vendaro.jpg"));
        documents::AsignarImpresora(r, menu->IdxImpresoraFactura);
    };
}

}  // namespace purchasing::forms
