/*
 * Lays out a credit invoice and fills it in while it prints. The constructor places each band
 * once, at fixed positions, and keeps pointers to the elements that depend on the menu or on the
 * current record; the beforePrint handlers set those just before their band is printed. The number
 * block exists twice, with index 0 in the title of the first page and 1 in the header of the
 * following ones. Ajustar() and TextosResumen() change a report already constructed, so they
 * belong between construction and printing, and TextosDeFactura() works out the two texts that the
 * second one takes.
 */
#include "documents/facturadirecta.h"
#include "datamodel/opciones.h"

#include "documents/etiquetasimpuesto.h"
#include "documents/imagenes.h"
#include "documents/impresora.h"
#include "documents/lineafecha.h"
#include "documents/numerofactura.h"
#include "platform/core/money.h"
#include "platform/qt/reportformat.h"

namespace documents::forms {

namespace {
// Step from one row of the address blocks to the next; the heights of their frames are worked out
// from it as well.
constexpr double kFila = 4.5;
const QColor kGris(128, 128, 128);
const QString kMascaraImporte = QStringLiteral("##,###,##0.00");

// Sets only the two price titles; the others keep the defaults of TTitulosColumnas.
TTitulosColumnas titulos()
{
    TTitulosColumnas t;
    t.precio = QStringLiteral("PVP");
    t.precioFinal = QStringLiteral("PVF");
    return t;
}

// The height follows the type size: 8 points give 4.2 and anything larger gives 5. rotulo() uses
// the same rule and the same right alignment, so a label and its amount line up when they share
// position and width.
report::DataField& importe(report::Band& b, const QString& nombre, double l, double t, double w, report::RecordSource* s,
                           const QString& campo, double puntos = 8)
{
    auto& f = Campo(b, nombre, l, t, w, puntos > 8 ? 5 : 4.2, s, campo, puntos, true);
    f.align = report::Align::Right;
    f.mask = kMascaraImporte;
    return f;
}

report::Label& rotulo(report::Band& b, const QString& nombre, double l, double t, double w, const QString& texto,
                      double puntos = 8)
{
    auto& r = Texto(b, nombre, l, t, w, puntos > 8 ? 5 : 4.2, texto, puntos, true);
    r.align = report::Align::Right;
    return r;
}
}  // namespace

TFacturaDirecta::TFacturaDirecta(const TModeloDirecta& modelo, const TFuentesFactura& fuentes, TEntorno entorno)
    : Report(QStringLiteral("Factura de Crédito")), modelo_(modelo), fuentes_(fuentes), entorno_(entorno)
{
    // The lines drive the detail band, and antesLinea() reads them without a test, so this source
    // must not be null. The other sources may be, and the loop below skips those.
    setSource(fuentes_.lineas);
    for (report::RecordSource* s : {fuentes_.notas, fuentes_.factura, fuentes_.clientes, fuentes_.control})
        if (s) addSource(s);
    page.setPaper(report::Paper::Letter);
    page.setMargins(10, 10, 10, 10);
    // The first page has the title band with its own number block; the page header would repeat it
    // there.
    pageHeaderOnFirstPage = false;
    footerMode = report::FooterMode::EveryPage;
    construirTitulo();
    construirCabecera();
    construirLineas();
    // Only one of the two footers is built. With the plain total the tax labels are never created,
    // so code that touches them must allow for that.
    if (modelo_.resumenImpuestos) construirPieResumen();
    else construirPieTotal();
    report::Band& o = overlay();
    o.name = QStringLiteral("imagenes_pagina");
    tira_ = &o.add<report::ImageElement>(QStringLiteral("Imagen_cif"), 3.4, 15.9, 3.2, 254.3);
    // Images and printer are left until printing starts, so constructing the report does not load
    // them. The handler holds this, so the report must stay at the same address.
    beforePrint = [this](report::Report&) { alEmpezar(); };
}

void TFacturaDirecta::construirTitulo()
{
    report::Band& b = titleBand();
    b.name = QStringLiteral("QRBand1");
    b.height = 89.5;
    logo1_ = &b.add<report::ImageElement>(QStringLiteral("QRImage1"), 0, 0, 60, 24);
    auto& t = Texto(b, QStringLiteral("QRLabel3"), 100, 0, 90, 8, QStringLiteral("Factura "), 16, true);
    t.font.color = kGris;
    t.align = report::Align::Right;
    // The company block always prints here.
    report::RecordSource* c = fuentes_.control;
    // Six rows and a margin: 6 * 4.5 + 2 = 29, so the frame runs from 26 to 55.
    b.add<report::Shape>(QStringLiteral("marco_empresa"), 0, 26, 95, 6 * kFila + 2);
    // y advances inside the calls below, so their order sets the rows: a call with y += kFila
    // opens a new row and one with plain y stays on the current one. It goes from 27 to 49.5 for
    // the telephone and the fax, and FACT_1 then falls at 49.5 + 4.5 + 2 = 56, just under the
    // frame.
    double y = 27;
    auto emp = [&](const QString& f, double l, double top, double w) {
        Campo(b, QStringLiteral("emp_") + f, l, top, w, 4.2, c, f, 8, true).font.italic = true;
    };
    emp(QStringLiteral("EMPRESA"), 2, y, 91);
    emp(QStringLiteral("CIF"), 2, y += kFila, 91);
    emp(QStringLiteral("DOMICILIO"), 2, y += kFila, 91);
    emp(QStringLiteral("POBLACION"), 2, y += kFila, 91);
    emp(QStringLiteral("COD_POSTAL"), 2, y += kFila, 14);
    emp(QStringLiteral("PROVINCIA"), 17, y, 76);
    emp(QStringLiteral("TELEFONO"), 2, y += kFila, 40);
    emp(QStringLiteral("FAX"), 45, y, 40);
    Campo(b, QStringLiteral("FACT_1"), 0, y + kFila + 2, 95, 4.2, c, QStringLiteral("FACT_1"), 7);
    Campo(b, QStringLiteral("FACT_2"), 0, y + 2 * kFila + 2, 95, 4.2, c, QStringLiteral("FACT_2"), 7);

    report::RecordSource* s = fuentes_.clientes;
    // Seven rows here: 7 * 4.5 + 2 = 33.5, so the frame ends at 59.5, and the last row, at 54 with
    // a height of 4.2, stays inside.
    b.add<report::Shape>(QStringLiteral("marco_cliente"), 100, 26, 90, 7 * kFila + 2);
    y = 27;
    // Returns the field so that the caller can go on setting it, as the postal code does with its
    // mask of five digits.
    auto cli = [&](const QString& f, double l, double top, double w) -> report::DataField& {
        return Campo(b, QStringLiteral("cli_") + f, 100 + l, top, w, 4.2, s, f, 8, true);
    };
    cli(QStringLiteral("NOMBRE"), 2, y, 86);
    cli(QStringLiteral("DPTO"), 2, y += kFila, 86);
    cli(QStringLiteral("NIF"), 2, y += kFila, 86);
    cli(QStringLiteral("DOMICILIO"), 2, y += kFila, 86);
    cli(QStringLiteral("LOCALIDAD"), 2, y += kFila, 86);
    cli(QStringLiteral("CODPOSTAL"), 2, y += kFila, 14).mask = QStringLiteral("00000");
    cli(QStringLiteral("PROVINCIA"), 17, y, 71);
    cli(QStringLiteral("TELEFONO"), 2, y += kFila, 40);
    cli(QStringLiteral("FAX"), 45, y, 40);

    b.add<report::Shape>(QStringLiteral("marco_numero"), 0, 70, 190, 7);
    // The label runs from 2 to 62 and the number field lies over it, from 24 to 48. antesNumero()
    // therefore switches the field off when the number is not to be printed apart from the label.
    etiquetaNumero_[0] = &Texto(b, QStringLiteral("lb_factura"), 2, 71, 60, 5, QStringLiteral("Factura nº"), 10, true);
    numero_[0] = &Campo(b, QStringLiteral("C_FACTURA"), 24, 71, 24, 5, fuentes_.factura, QStringLiteral("C_FACTURA"), 10,
                        true);
    numero_[0]->align = report::Align::Right;
    // This caption, like the date's, only holds the place: antesNumero() replaces both before the
    // band prints.
    serie_[0] = &Texto(b, QStringLiteral("lb_serie"), 64, 71, 14, 5, QStringLiteral("CR"), 10, true);
    fecha_[0] = &Texto(b, QStringLiteral("LB_FEC"), 80, 71.5, 80, 4.2, QStringLiteral("Fecha :"));
    auto& pag = b.add<report::SystemData>(QStringLiteral("pagina"), 160, 71.5, 28, 4.2, report::SystemData::PageNumber,
                                          QStringLiteral("Página "));
    pag.align = report::Align::Right;
    AnadirTitulosColumnas(b, 83, titulos(), {});
    b.beforePrint = [this](report::BandEvent&) { antesNumero(0); };
}

// Repeats the logo, the number block and the column titles for the pages after the first, without
// the company and client blocks. The names of its elements differ from those of the title band,
// for the column titles through the suffix "2".
void TFacturaDirecta::construirCabecera()
{
    report::Band& b = pageHeader();
    b.name = QStringLiteral("QRBand3");
    b.height = 57.1;
    logo2_ = &b.add<report::ImageElement>(QStringLiteral("QRImage2"), 0, 0, 60, 24);
    auto& t = Texto(b, QStringLiteral("QRLabel10"), 100, 0, 90, 8, QStringLiteral("Factura "), 16, true);
    t.font.color = kGris;
    t.align = report::Align::Right;
    b.add<report::Shape>(QStringLiteral("marco_numero2"), 0, 37, 190, 7);
    etiquetaNumero_[1] = &Texto(b, QStringLiteral("lb_factura2"), 2, 38, 60, 5, QStringLiteral("Factura nº"), 10, true);
    numero_[1] = &Campo(b, QStringLiteral("C_FACTURA2"), 24, 38, 24, 5, fuentes_.factura, QStringLiteral("C_FACTURA"), 10,
                        true);
    numero_[1]->align = report::Align::Right;
    serie_[1] = &Texto(b, QStringLiteral("lb_serie2"), 64, 38, 14, 5, QStringLiteral("CR"), 10, true);
    fecha_[1] = &Texto(b, QStringLiteral("lb_fec1"), 80, 38.5, 80, 4.2, QStringLiteral("Fecha :"));
    auto& pag = b.add<report::SystemData>(QStringLiteral("pagina2"), 160, 38.5, 28, 4.2, report::SystemData::PageNumber,
                                          QStringLiteral("Página "));
    pag.align = report::Align::Right;
    AnadirTitulosColumnas(b, 50, titulos(), QStringLiteral("2"));
    b.beforePrint = [this](report::BandEvent&) { antesNumero(1); };
}

void TFacturaDirecta::construirLineas()
{
    // The pointers to the columns are kept because Ajustar() changes their fields and masks, and
    // antesLinea() switches them on and off for each line.
    columnas_ = ConstruirDetalle(detail(), fuentes_.lineas);
    columnas_.cantidad->mask = QStringLiteral("##,##0");
    columnas_.pvf->mask = QStringLiteral("##,###,##0.000");
    columnas_.importe->mask = kMascaraImporte;
    detail().beforePrint = [this](report::BandEvent&) { antesLinea(); };
    // One heading with the sale's number, before its first line.
    report::Band& h = detail().heading();
    h.name = QStringLiteral("QRBand5");
    h.height = 5.1;
    auto& l = Texto(h, QStringLiteral("lb_nota"), 0, 0.3, 45, 4.5, QStringLiteral("Albaran de Credito nº "), 10, true);
    l.font.italic = true;
    auto& n = Campo(h, QStringLiteral("C_ALBARAN"), 46, 0.3, 40, 4.5, fuentes_.notas, QStringLiteral("C_ALBARAN"), 10, true);
    n.font.italic = true;
}

// The footer for invoices without a tax summary: the total, and under it the payment text, which
// comes from the client's record and not from the invoice.
void TFacturaDirecta::construirPieTotal()
{
    report::Band& b = pageFooter();
    b.name = QStringLiteral("QRBand_pie");
    b.height = 16;
    rotulo(b, QStringLiteral("lb_total"), 100, 2, 55, QStringLiteral("Total Factura...:"), 10);
    importe(b, QStringLiteral("TOTAL_EU"), 157, 2, 33, fuentes_.factura, QStringLiteral("TOTAL_EU"), 10);
    auto& p = Campo(b, QStringLiteral("D_FPAGO"), 0, 9, 150, 4.5, fuentes_.clientes, QStringLiteral("D_FPAGO"), 9, true);
    p.font.italic = true;
}

void TFacturaDirecta::construirPieResumen()
{
    report::Band& b = pageFooter();
    b.name = QStringLiteral("QRBand_pie");
    b.height = 42;
    report::RecordSource* f = fuentes_.factura;
    b.add<report::Shape>(QStringLiteral("marco_rejilla"), 0, 2, 190, 30);
    rotulo(b, QStringLiteral("lb_importe"), 0, 3, 28, QStringLiteral("Importe"));
    importe(b, QStringLiteral("IMPORTE_EU"), 0, 7.2, 28, f, QStringLiteral("IMPORTE_EU"));
    rotulo(b, QStringLiteral("lb_imp_dto"), 0, 12, 28, QStringLiteral("Imp. Dto."));
    // Starts empty, as does lbBase_: the invoice holds no field for these two figures, and their
    // text arrives through TextosResumen().
    lbDto_ = &rotulo(b, QStringLiteral("lb_dto"), 0, 16.2, 28, {});
    rotulo(b, QStringLiteral("lb_imp_base"), 0, 21, 28, QStringLiteral("Importe Base"));
    lbBase_ = &rotulo(b, QStringLiteral("lb_neto"), 0, 25.2, 28, {});
    // One column for each of the four tax slots, at x = 30, 61, 92 and 123; the last ends at 152,
    // before the total at 156. The arrays count from 0 and the fields from 1, so k = 0 prints
    // NETO1_EU, IVA1_EU and REQ1_EU.
    for (int k = 0; k < 4; ++k) {
        const double x = 30 + k * 31;
        const QString n = QString::number(k + 1);
        lbNeto_[k] = &rotulo(b, QStringLiteral("lb_neto") + n, x, 3, 29, QStringLiteral("neto1"));
        neto_[k] = &importe(b, QStringLiteral("NETO%1_EU").arg(n), x, 7.2, 29, f, QStringLiteral("NETO%1_EU").arg(n));
        lbIva_[k] = &rotulo(b, QStringLiteral("lb_iva") + n, x, 12, 29, QStringLiteral("neto1"));
        iva_[k] = &importe(b, QStringLiteral("IVA%1_EU").arg(n), x, 16.2, 29, f, QStringLiteral("IVA%1_EU").arg(n));
        lbReq_[k] = &rotulo(b, QStringLiteral("lb_req") + n, x, 21, 29, QStringLiteral("neto1"));
        req_[k] = &importe(b, QStringLiteral("REQ%1_EU").arg(n), x, 25.2, 29, f, QStringLiteral("REQ%1_EU").arg(n));
    }
    rotulo(b, QStringLiteral("lb_total"), 156, 12, 34, QStringLiteral("TOTAL "), 10);
    importe(b, QStringLiteral("TOTAL_EU"), 156, 17, 34, f, QStringLiteral("TOTAL_EU"), 10);
    b.beforePrint = [this](report::BandEvent&) { antesResumen(); };
}

void TFacturaDirecta::alEmpezar()
{
    const QString& carpeta = entorno_.carpetaPrograma;
    CargarImagen(*logo1_, carpeta, QStringLiteral("vendaro.jpg"));
    // Has to come after the first logo is loaded; the second reuses its image instead of reading
    // the file again.
    logo2_->image = logo1_->image;
    CargarImagen(*tira_, carpeta, QStringLiteral("ven_cif.jpg"));
    AsignarImpresora(*this, entorno_.menu.IdxImpresoraFactura);
}

// Runs each time its band prints and sets the series, the date and the number from the menu and
// the current invoice record. cual must be 0 or 1, the index of the block.
void TFacturaDirecta::antesNumero(int cual)
{
    serie_[cual]->caption = QString::fromStdString(entorno_.menu.SerieFA);
    fecha_[cual]->caption = LineaFecha(fuentes_.control, fuentes_.factura);
    const TNumeroFactura n = NumeroFactura(entorno_.menu, fuentes_.factura);
    etiquetaNumero_[cual]->caption = n.etiqueta;
    numero_[cual]->enabled = n.numeroAparte;
}

void TFacturaDirecta::antesLinea()
{
    // A line whose reference is "**", spaces aside, carries only text.
    const bool texto = fuentes_.lineas->text(QStringLiteral("REFERENCIA")).trimmed() == QStringLiteral("**");
    TColumnasDetalle& c = columnas_;
    // The exempt client's invoice always treats text lines as under option 0.
    const int opcion = modelo_.resumenImpuestos ? OpcionImpresion : 0;
    // Option 2 leaves the columns as they are, text lines included. Option 1 hides the quantity
    // and the reference on every line, whatever it holds.
    if (opcion == 2) return;
    if (opcion == 1) {
        c.cantidad->enabled = c.referencia->enabled = false;
        return;
    }
    // The same elements serve all the lines, so they are switched on as well as off: otherwise one
    // text line would leave the amounts hidden in those that follow. Columns outside this list are
    // not touched, so they still print on a text line.
    for (report::Element* e :
         std::initializer_list<report::Element*>{c.cantidad, c.referencia, c.precio, c.dto, c.pvf, c.importe})
        e->enabled = !texto;
}

void TFacturaDirecta::antesResumen()
{
    const auto& menu = entorno_.menu;
    const char regimen = menu.OpcionesGenerales.En(datamodel::Opcion::Impuesto);
    for (int k = 0; k < 4; ++k) {
        const std::int64_t tasa = menu.TiposIva[k];
        // An empty label from EtiquetaImpuesto() leaves the earlier caption in place.
        if (const QString iva = EtiquetaImpuesto(regimen, tasa); !iva.isEmpty()) lbIva_[k]->caption = iva;
        // A rate of 0 marks a slot not in use: its captions are not worked out, and the loop below
        // hides its six elements. The surcharge is taken from TiposReq at the same index, so both
        // tables must keep the same order.
        if (tasa != 0) {
            lbNeto_[k]->caption = EtiquetaBase(tasa);
            lbReq_[k]->caption = QStringLiteral("Req.") + TextoTasa(menu.TiposReq[k]) + u'%';
        }
        for (report::Element* e :
             std::initializer_list<report::Element*>{lbNeto_[k], neto_[k], lbIva_[k], iva_[k], lbReq_[k], req_[k]})
            e->enabled = tasa != 0;
    }
}

void TFacturaDirecta::Ajustar(bool cantidadConDecimales)
{
    columnas_.cantidad->mask = cantidadConDecimales ? QStringLiteral("##,##0.00") : QStringLiteral("##,##0");
    columnas_.precio->field = QStringLiteral("PVP");
    columnas_.importe->field = QStringLiteral("IMPORTE");
    columnas_.pvf->setExpression(QStringLiteral("(PVP - DTO_eu)"));
}

// Does nothing on an invoice with the plain total footer, which has neither label.
void TFacturaDirecta::TextosResumen(const QString& base, const QString& descuento)
{
    if (lbBase_) lbBase_->caption = base;
    if (lbDto_) lbDto_->caption = descuento;
}

// The base is the amount less the four taxes, and the discount is the amount plus the four
// surcharges less the total. With an amount of 121.00, a tax of 21.00, no surcharge and a total of
// 108.90, the base is 100.00 and the discount 12.10.
std::pair<QString, QString> TFacturaDirecta::TextosDeFactura(const report::RecordSource& f)
{
    // Each figure becomes Money before it is added or subtracted, so the sums are not carried in
    // binary fractions.
    auto dinero = [&](const QString& campo) { return platform::Money::fromDouble(f.number(campo)); };
    platform::Money base = dinero(QStringLiteral("IMPORTE_EU"));
    platform::Money dto = dinero(QStringLiteral("IMPORTE_EU"));
    for (int k = 1; k <= 4; ++k) {
        base = base - dinero(QStringLiteral("IVA%1_EU").arg(k));
        dto = dto + dinero(QStringLiteral("REQ%1_EU").arg(k));
    }
    dto = dto - dinero(QStringLiteral("TOTAL_EU"));
    const QString formato = QStringLiteral("%8.2n");
    return {report::formatSpec(formato, base.toDouble()), report::formatSpec(formato, dto.toDouble())};
}

}  // namespace documents::forms
