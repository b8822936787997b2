/*
 * Lays out supplier payments as a list with two printed rows per record and a matching pair of
 * total rows. CabeceraDeListado() supplies the page header band, to which the column titles are
 * added; one loop then places the net and tax fields together with their sums, so that the columns
 * line up. Rates are turned into titles at construction, whereas the payment records are read when
 * the report runs and the logo and printer are set in beforePrint.
 */
#include "purchasing/prn_rcaja.h"

#include "documents/imagenes.h"
#include "documents/impresora.h"
#include "masters/precios.h"
#include "platform/qt/cabeceralistado.h"
#include "platform/qt/reportpage.h"
#include "shell/menustate.h"

namespace purchasing::forms {

namespace {

// The page header's logo, date, page number and title, as the layout places and names them.
constexpr report::Sitio kSitioLogo{"QRImage1", 0, 0, 40, 16}, kSitioFecha{"QRSysData1", 200, 0, 59, 4};
constexpr report::Sitio kSitioPagina{"QRSysData2", 200, 5, 59, 4}, kSitioTitulo{"QRLabel1", 50, 8, 160, 7};

const QString kImporte = QStringLiteral("#####0.00");
const QString kTotal = QStringLiteral("##,###,##0.00");

// mm from the left margin.
constexpr double kFecha = 0, kMarcas = 22, kProveedor = 32, kNombre = 47, kPrimerNeto = 140, kAnchoNeto = 22, kTotalX = 232,
                 kAnchoTotal = 27;

// Hands the element back so that columna can go on to align it and return it.
template <class T> T& negrita(T& e, double puntos)
{
    e.font.bold = true;
    e.font.size = puntos;
    return e;
}

}  // namespace

Tprn_r_Caja::Tprn_r_Caja(report::RecordSource* pagos, const std::array<platform::Money, 4>& tasas,
                         const shell::TMenuState& estado)
    : Report(QStringLiteral("Relación de Pagos por Caja"))
{
    setSource(pagos);
    report::PaginaListado(*this, true);
    const report::ElementosCabecera e = report::CabeceraDeListado(
        *this, {32, kSitioLogo, kSitioFecha, kSitioPagina, 8, kSitioTitulo, true},
        QStringLiteral("Control de Gastos (Pagos a Proveedores)"));
    report::Band& cabecera = *e.banda;
    QRImage1 = e.logo;
    auto columna = [&](const char* nombre, double x, double ancho, const QString& texto, report::Align a) -> auto&
    {
        auto& l = negrita(cabecera.add<report::Label>(QString::fromLatin1(nombre), x, 25, ancho, 5, texto), 9);
        l.align = a;
        return l;
    };
    columna("QRLabel2", kFecha, 20, QStringLiteral("Fecha"), report::Align::Left);
    columna("QRLabel3", kMarcas, 10, QStringLiteral("P/E."), report::Align::Left);
    columna("QRLabel4", kProveedor, 15, QStringLiteral("Proveedor."), report::Align::Left);
    columna("QRLabel5", kNombre, 90, QStringLiteral("Nombre / Concepto"), report::Align::Left);
    // The four titles start at 140, 162, 184 and 206 and the last ends at 228, just before the
    // total at 232. tasas[0] goes with NETO1, so the index is one less than the field's number.
    // The temporary name lasts until columna returns, and columna copies it.
    for (std::size_t n = 0; n < 4; ++n)
        TituloNeto[n] = &columna(
            QStringLiteral("QRNeto%1").arg(n + 1).toLatin1().constData(), kPrimerNeto + kAnchoNeto * static_cast<double>(n),
            kAnchoNeto, QStringLiteral("Neto ") + masters::TextoTasa(tasas[n]) + QStringLiteral("%"), report::Align::Right);
    columna("QRLabel6", kTotalX, kAnchoTotal, QStringLiteral("Total"), report::Align::Right);

    report::DataBand& detalle = detail();
    detalle.name = QStringLiteral("DetailBand1");
    detalle.height = 10;
    // y is 0 for a record's first row and 5 for its second, which together fill the band's height
    // of 10.
    auto dato = [&](const char* campo, double x, double y, double ancho, const QString& mascara, report::Align a) -> auto&
    {
        auto& d = detalle.add<report::DataField>(QStringLiteral("Dato_%1").arg(QLatin1String(campo)), x, y, ancho, 4.5,
                                                 pagos, QString::fromLatin1(campo));
        d.mask = mascara;
        d.align = a;
        return d;
    };
    dato("FECHA", kFecha, 0, 20, {}, report::Align::Left);
    dato("PAGADO", kMarcas, 0, 4, {}, report::Align::Left);
    dato("EFECTIVO", kMarcas + 4, 0, 4, {}, report::Align::Left);
    dato("PROVEEDOR", kProveedor, 0, 13, {}, report::Align::Right);
    dato("N_proveedor", kNombre, 0, 90, {}, report::Align::Left);
    dato("CONCEPTO", kNombre, 5, 90, {}, report::Align::Left);
    dato("IMPORTE_EU", kTotalX, 5, kAnchoTotal, kTotal, report::Align::Right);

    report::Band& sumas = summary();
    sumas.name = QStringLiteral("SummaryBand1");
    sumas.height = 12;
    // The added 1 leaves a gap above the sums: rows 0 and 5 land at 1 and 6. The field name also
    // makes the expression, so NETO1 becomes sum(NETO1).
    auto suma = [&](const QString& campo, double x, double y, double ancho, const QString& mascara) {
        auto& s = sumas.add<report::ExprField>(QStringLiteral("Suma_") + campo, x, 1 + y, ancho, 4.5,
                                               QStringLiteral("sum(%1)").arg(campo));
        s.mask = mascara;
        s.align = report::Align::Right;
        s.font.bold = true;
    };
    // For n = 3, x is 140 + 22 x 2 = 184, the same as the title TituloNeto[2]; NETO3 goes on the
    // first row and IVA3_EU under it.
    for (int n = 1; n <= 4; ++n) {
        const double x = kPrimerNeto + kAnchoNeto * (n - 1);
        const QString neto = QStringLiteral("NETO%1").arg(n), iva = QStringLiteral("IVA%1_EU").arg(n);
        dato(neto.toLatin1().constData(), x, 0, kAnchoNeto, kImporte, report::Align::Right);
        dato(iva.toLatin1().constData(), x, 5, kAnchoNeto, kImporte, report::Align::Right);
        suma(neto, x, 0, kAnchoNeto, kImporte);
        suma(iva, x, 5, kAnchoNeto, kImporte);
    }
    suma(QStringLiteral("IMPORTE_EU"), kTotalX, 5, kAnchoTotal, kTotal);

    // Held by address, so estado has to live as long as the report can be printed.
    const shell::TMenuState* menu = &estado;
    beforePrint = [this, menu](report::Report& r) {
        documents::CargarImagen(*QRImage1, QString::fromStdString(menu->DirAplicacion), QStringLiteral("vendaro.jpg"));
        documents::AsignarImpresora(r, menu->IdxImpresoraFactura);
    };
}

}  // namespace purchasing::forms
