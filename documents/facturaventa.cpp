/*
 * Builds the sale invoice for A4, Letter and landscape A5 from one set of routines, with the paper
 * and the model's flags choosing positions and optional parts. The constructor creates the
 * elements once and keeps pointers to the changeable ones in TPiezasFactura. Ajustar then applies
 * the choices of one printing: title, net or gross prices, hidden prices, and tax breakdown or
 * single total. During the run the beforePrint hooks fill in what depends on the menu or the
 * current record. Ajustar and the hooks write the same enabled flags, so the hooks consult
 * OpcionImpresion and Desglosar to avoid undoing its choices.
 */
#include "documents/facturaventa.h"
#include "datamodel/opciones.h"

#include <array>
#include <vector>

#include "documents/columnasventa.h"
#include "documents/etiquetasimpuesto.h"
#include "documents/imagenes.h"
#include "documents/impresora.h"
#include "documents/lineafecha.h"
#include "documents/numerofactura.h"
#include "platform/qt/reportformat.h"

namespace documents::forms {

// The elements the hooks and the settable parts reach; index 0 of a pair is the title band,
// 1 the page header.
struct TPiezasFactura {
    // These pointers do not own anything: the elements are created inside the report's bands. Some
    // stay null when the model lacks the part, such as tipo and tituloTipo without the rate column
    // or exento without that option, so code reaching them must check.
    report::ImageElement* logo1 = nullptr;   // QRImage1
    report::ImageElement* logo2 = nullptr;   // QRImage2
    report::ImageElement* tira = nullptr;    // Imagen_cif
    report::ImageElement* pie = nullptr;     // Imagen_cif1
    std::array<report::Label*, 2> titulo{};  // QRLabel3, QRLabel10
    std::array<report::Label*, 2> etiquetaNumero{};
    std::array<report::DataField*, 2> numero{};
    std::array<report::Label*, 2> serie{};
    std::array<report::Label*, 2> fecha{};  // LB_FEC, lb_fec1
    std::array<report::Label*, 2> tituloTipo{};
    std::vector<report::Element*> titulosPrecio;   // both header bands
    std::vector<report::Element*> membrete;        // the company frame and its eight fields
    std::vector<report::DataField*> soloSiNoCero;  // the A5 client's telephone and fax
    TColumnasDetalle columnas;
    report::Label* tipo = nullptr;  // the rate cell
    std::array<report::Label*, 4> lbNeto{}, lbIva{}, lbReq{};
    std::array<report::DataField*, 4> neto{}, iva{}, req{};
    std::vector<report::Element*> rejilla;    // frames and captions of the grid
    report::DataField* importe = nullptr;     // IMPORTE_EU
    report::DataField* total = nullptr;       // TOTAL_EU of the grid
    report::ExprField* dtos = nullptr;        // LB_DTO
    report::Label* lbTotalUnico = nullptr;    // lb_n3
    report::DataField* totalUnico = nullptr;  // t_3
    report::Label* exento = nullptr;
};

namespace {
using Papel = TModeloFactura::Papel;

constexpr double kFila = 4.5;
const QColor kGris(128, 128, 128);
const QString kMascaraImporte = QStringLiteral("##,###,##0.00");

// Columns of the line band with the rate column: the description gives up the room.
struct Columna {
    // Positions are in millimetres across a printing width of 190: the description ends at 45 + 54
    // = 99, the price starts at 100, and the amount ends at 167 + 23 = 190. The two tables must
    // keep the same figures so that titles stand over their columns, and the rate must stay at
    // index 3, which is used directly to create its title and its cell.
    const char* nombre;
    double left, width;
};
constexpr std::array<Columna, 5> kConTipo{
    {{"precio", 100, 22}, {"dto", 123, 10}, {"pvf", 134, 20}, {"tipo", 155, 11}, {"importe", 167, 23}}};
constexpr std::array<Columna, 5> kTitulosConTipo{
    {{"tit_precio", 100, 22}, {"tit_dto", 123, 10}, {"tit_pvf", 134, 20}, {"tit_tipo", 155, 11}, {"tit_total", 167, 23}}};
constexpr double kAnchoArticulo = 54;

void mover(report::Band& b, const QString& nombre, double left, double width)
{
    // An unknown name is passed over silently, so a renamed element would simply keep its old
    // place and overlap its neighbours.
    if (report::Element* e = b.element(nombre)) {
        e->left = left;
        e->width = width;
    }
}

report::DataField& importeEn(report::Band& b, const QString& nombre, double l, double t, double w, report::RecordSource* s,
                             double puntos = 8)
{
    auto& f = Campo(b, nombre, l, t, w, puntos > 8 ? 5 : 4.2, s, nombre, puntos, true);
    f.align = report::Align::Right;
    f.mask = kMascaraImporte;
    return f;
}
}  // namespace

TFacturaVenta::TFacturaVenta(const TModeloFactura& modelo, const TFuentesFactura& fuentes, TEntorno entorno)
    : Report(modelo.tituloTrabajo),
      modelo_(modelo),
      fuentes_(fuentes),
      entorno_(entorno),
      p_(std::make_unique<TPiezasFactura>())
{
    construirPagina();
    construirTitulo();
    construirCabecera();
    construirNotas();
    construirTotales();
    construirImagenes();
    // This hook and those of the bands capture the object's address, so the report has to stay
    // where it was built for as long as it can print.
    beforePrint = [this](report::Report&) { alEmpezar(); };
}

// Defined here rather than in the header because destroying the unique_ptr needs the complete
// TPiezasFactura, which exists only in this file.
TFacturaVenta::~TFacturaVenta() = default;

void TFacturaVenta::construirPagina()
{
    setSource(fuentes_.notas);
    for (report::RecordSource* s : {fuentes_.factura, fuentes_.clientes, fuentes_.control})
        if (s) addSource(s);
    // The title band already carries the number row and the column titles on page one, so the page
    // header, which repeats them, starts on page two.
    pageHeaderOnFirstPage = false;
    if (a5()) {
        page.setPaper(report::Paper::A5);
        page.landscape = true;
        page.setMargins(5, 10, 5, modelo_.credito ? 10 : 7);
        // The totals follow the last line once and are set down at the foot of that page (a
        // page of their own when they do not fit): one printing in every run, whatever an
        // earlier run counted.
        footerMode = report::FooterMode::Off;
        summaryAlignToBottom = true;
        return;
    }
    page.setPaper(modelo_.papel == Papel::A4 ? report::Paper::A4 : report::Paper::Letter);
    page.setMargins(10, 10, 10, 10);
    // The totals belong to the last page, told by the layer itself in every run; their room
    // stays free on every page so the count of pages never depends on them.
    footerMode = report::FooterMode::LastPageOnly;
}

void TFacturaVenta::construirNumero(report::Band& b, double top, const QString& sufijo, int cual)
{
    b.add<report::Shape>(QStringLiteral("marco_numero") + sufijo, 0, top, 190, 7);
    const double y = top + 1;
    // The suffix keeps element names distinct between the two bands, while cual selects the slot
    // in the pairs. antesNumero later rewrites the label, series and date set here, so these texts
    // are only starting values.
    p_->etiquetaNumero[cual] = &Texto(b, QStringLiteral("lb_factura") + sufijo, 2, y, 60, 5, QStringLiteral("Factura nº"),
                                      10, true);
    auto& n = Campo(b, QStringLiteral("C_FACTURA") + sufijo, 24, y, 24, 5, fuentes_.factura, QStringLiteral("C_FACTURA"), 10,
                    true);
    n.align = report::Align::Right;
    p_->numero[cual] = &n;
    p_->serie[cual] = &Texto(b, QStringLiteral("lb_serie") + sufijo, 64, y, 14, 5,
                             modelo_.credito ? QStringLiteral("CR") : QStringLiteral("CT"), 10, true);
    p_->fecha[cual] = &Texto(b, cual == 0 ? QStringLiteral("LB_FEC") : QStringLiteral("lb_fec1"), 80, y + 0.5, 80, 4.2,
                             QStringLiteral("Fecha :"));
    auto& pag = b.add<report::SystemData>(QStringLiteral("pagina") + sufijo, 160, y + 0.5, 28, 4.2,
                                          report::SystemData::PageNumber, QStringLiteral("Página "));
    pag.font.size = 8;
    pag.align = report::Align::Right;
}

void TFacturaVenta::construirColumnas(report::Band& b, double top, const QString& sufijo, int cual)
{
    const std::array<report::Label*, 4> precios = AnadirTitulosColumnas(b, top, {}, sufijo);
    // Collected from both header bands so that Ajustar can hide the price titles together with the
    // price cells.
    p_->titulosPrecio.insert(p_->titulosPrecio.end(), precios.begin(), precios.end());
    if (!modelo_.columnaTipo) return;
    // The description title is narrowed before the others are laid out, since the rate column gets
    // its room from it. The suffix must match the one used when the titles were created, or mover
    // finds nothing.
    mover(b, QStringLiteral("tit_articulo") + sufijo, 45, kAnchoArticulo);
    for (const Columna& c : kTitulosConTipo) mover(b, QString::fromLatin1(c.nombre) + sufijo, c.left, c.width);
    auto& t = Texto(b, QStringLiteral("tit_tipo") + sufijo, kTitulosConTipo[3].left, top, kTitulosConTipo[3].width, 4.2,
                    QStringLiteral("%IGI"), 8, true);
    t.align = report::Align::Right;
    p_->tituloTipo[cual] = &t;
    p_->titulosPrecio.push_back(&t);
}

void TFacturaVenta::construirTitulo()
{
    report::Band& b = titleBand();
    b.name = QStringLiteral("QRBand1");
    b.height = a5() ? 56 : 89.5;
    p_->logo1 = &b.add<report::ImageElement>(QStringLiteral("QRImage1"), 0, 0, 60, a5() ? 18 : 24);
    auto& t = Texto(b, QStringLiteral("QRLabel3"), 100, 0, 90, 8, QStringLiteral("Factura "), 16, true);
    t.font.color = kGris;
    t.align = report::Align::Right;
    p_->titulo[0] = &t;
    if (a5()) {
        Campo(b, QStringLiteral("FACT_1"), 0, 20, 95, 4.2, fuentes_.control, QStringLiteral("FACT_1"), 7);
        Campo(b, QStringLiteral("FACT_2"), 0, 24.5, 95, 4.2, fuentes_.control, QStringLiteral("FACT_2"), 7);
        construirCliente(b, 100, 9);
        construirNumero(b, 40, {}, 0);
        construirColumnas(b, 50, {}, 0);
    } else {
        construirEmpresa(b, 26);
        construirCliente(b, 100, 26);
        construirNumero(b, 70, {}, 0);
        construirColumnas(b, 83, {}, 0);
    }
    b.beforePrint = [this](report::BandEvent&) { antesTitulo(); };
}

void TFacturaVenta::construirCabecera()
{
    report::Band& b = pageHeader();
    b.name = QStringLiteral("QRBand3");
    b.height = a5() ? 25 : 57.1;
    p_->logo2 = &b.add<report::ImageElement>(QStringLiteral("QRImage2"), 0, 0, 60, 24);
    // On A5 the number row starts 9 mm down a 25 mm band, so a 24 mm high logo would run into it.
    p_->logo2->enabled = !a5();
    auto& t = Texto(b, QStringLiteral("QRLabel10"), 100, 0, 90, 8, QStringLiteral("Factura "), 16, true);
    t.font.color = kGris;
    t.align = report::Align::Right;
    p_->titulo[1] = &t;
    construirNumero(b, a5() ? 9 : 37, QStringLiteral("2"), 1);
    construirColumnas(b, a5() ? 19 : 50, QStringLiteral("2"), 1);
    b.beforePrint = [this](report::BandEvent&) { antesNumero(1); };
}

void TFacturaVenta::construirEmpresa(report::Band& b, double top)
{
    report::RecordSource* c = fuentes_.control;
    auto campo = [&](const QString& f, double l, double y, double w) -> report::DataField& {
        auto& d = Campo(b, QStringLiteral("emp_") + f, l, y, w, 4.2, c, f, 8, true);
        d.font.italic = true;
        // Registers the field as part of the letterhead, which antesTitulo shows or hides as a
        // whole. FACT_1 and FACT_2 below are created without this helper and therefore print
        // whatever that setting says.
        p_->membrete.push_back(&d);
        return d;
    };
    p_->membrete.push_back(&b.add<report::Shape>(QStringLiteral("marco_empresa"), 0, top, 95, 6 * kFila + 2));
    // With top at 26 the first row lies at 27 and the sixth at 49.5, inside a frame that ends at
    // 55. The two free text lines then fall at 56 and 60.5, clear of the number frame at 70.
    double y = top + 1;
    campo(QStringLiteral("EMPRESA"), 2, y, 91);
    campo(QStringLiteral("CIF"), 2, y += kFila, 91);
    campo(QStringLiteral("DOMICILIO"), 2, y += kFila, 91);
    campo(QStringLiteral("POBLACION"), 2, y += kFila, 91);
    campo(QStringLiteral("COD_POSTAL"), 2, y += kFila, 14);
    campo(QStringLiteral("PROVINCIA"), 17, y, 76);
    campo(QStringLiteral("TELEFONO"), 2, y += kFila, 40);
    campo(QStringLiteral("FAX"), 45, y, 40);
    y += kFila + 2;
    Campo(b, QStringLiteral("FACT_1"), 0, y, 95, 4.2, c, QStringLiteral("FACT_1"), 7);
    Campo(b, QStringLiteral("FACT_2"), 0, y + kFila, 95, 4.2, c, QStringLiteral("FACT_2"), 7);
}

void TFacturaVenta::construirCliente(report::Band& b, double left, double top)
{
    report::RecordSource* s = fuentes_.clientes;
    // The tighter pitch is what makes the client fit on A5: from 9 mm, seven rows and 2 mm of
    // slack end at 37.6, just above the number frame at 40. With the 4.5 pitch they would end at
    // 42.5 and overlap it.
    const double fila = a5() ? 3.8 : kFila;
    auto campo = [&](const QString& f, double l, double y, double w) -> report::DataField& {
        return Campo(b, QStringLiteral("cli_") + f, left + l, y, w, 4.2, s, f, 8, true);
    };
    b.add<report::Shape>(QStringLiteral("marco_cliente"), left, top, 90, 7 * fila + 2);
    double y = top + 1;
    campo(QStringLiteral("NOMBRE"), 2, y, 86);
    campo(QStringLiteral("DPTO"), 2, y += fila, 86);
    campo(QStringLiteral("NIF"), 2, y += fila, 86);
    campo(QStringLiteral("DOMICILIO"), 2, y += fila, 86);
    campo(QStringLiteral("LOCALIDAD"), 2, y += fila, 86);
    campo(QStringLiteral("CODPOSTAL"), 2, y += fila, 14).mask = QStringLiteral("00000");
    campo(QStringLiteral("PROVINCIA"), 17, y, 71);
    auto& tel = campo(QStringLiteral("TELEFONO"), 2, y += fila, 40);
    auto& fax = campo(QStringLiteral("FAX"), 45, y, 40);
    // Only A5 hides a zero telephone or fax. On the other papers the list stays empty and
    // antesTitulo leaves both fields alone.
    if (a5()) p_->soloSiNoCero = {&tel, &fax};
}

void TFacturaVenta::construirNotas()
{
    // The notes walk with nothing of their own to print; each note's lines follow under its
    // heading, which the layer leaves out for a note without lines.
    report::DataBand& notas = detail();
    notas.name = QStringLiteral("notas");
    notas.height = 0;
    report::DataBand& lineas = notas.addSubDetail(QStringLiteral("QRBand_lineas"), fuentes_.lineas);
    // ConstruirDetalle supplies the standard columns. Their masks are set here, and the pointers
    // are kept because Ajustar rebinds the price cells and antesLinea blanks cells line by line.
    p_->columnas = ConstruirDetalle(lineas, fuentes_.lineas);
    TColumnasDetalle& c = p_->columnas;
    c.cantidad->mask = QStringLiteral("##,##0");
    c.pvf->mask = QStringLiteral("##,###,##0.000");
    c.importe->mask = kMascaraImporte;
    if (modelo_.columnaTipo) {
        mover(lineas, QStringLiteral("descripcio"), 45, kAnchoArticulo);
        for (const Columna& k : kConTipo) mover(lineas, QString::fromLatin1(k.nombre), k.left, k.width);
        // A label rather than a bound field: the line stores only the slot number of its tax, and
        // antesLinea looks up the rate to print.
        p_->tipo = &Texto(lineas, QStringLiteral("lb_tipo"), kConTipo[3].left, 0.4, kConTipo[3].width, 4.2, {}, 8, true);
        p_->tipo->align = report::Align::Right;
    }
    lineas.beforePrint = [this](report::BandEvent&) { antesLinea(); };

    report::Band& h = lineas.heading();
    h.name = QStringLiteral("QRBand5");
    h.height = 5.1;
    auto& l = Texto(h, QStringLiteral("lb_nota"), 0, 0.3, 45, 4.5, modelo_.textoNota, 10, true);
    l.font.italic = true;
    auto& n = Campo(h, QStringLiteral("C_ALBARAN"), 46, 0.3, 40, 4.5, fuentes_.notas, QStringLiteral("C_ALBARAN"), 10, true);
    n.font.italic = true;
}

void TFacturaVenta::construirTotales()
{
    report::Band& b = bandaTotales();
    b.name = QStringLiteral("QRBand_totales");
    b.height = a5() ? 50 : 66.8;
    report::RecordSource* f = fuentes_.factura;
    auto& g = p_->rejilla;
    g.push_back(&b.add<report::Shape>(QStringLiteral("marco_rejilla"), 0, 8, 190, 30));
    g.push_back(&Texto(b, QStringLiteral("lb_importe"), 0, 9, 28, 5, QStringLiteral("Importe"), 10, true));
    p_->importe = &importeEn(b, QStringLiteral("IMPORTE_EU"), 0, 14, 28, f, 10);
    for (int k = 0; k < 4; ++k) {
        // The four slots start at 30, 61, 92 and 123, each 29 wide, so the last ends at 152 and
        // leaves the column from 156 to the discount and the total.
        const double x = 30 + k * 31;
        const QString n = QString::number(k + 1);
        auto etiqueta = [&](const QString& nombre, double y) {
            // The caption is a placeholder. antesTotales replaces it for slots with a rate and
            // hides the slots without one.
            auto& l = Texto(b, nombre + n, x, y, 29, 4.2, QStringLiteral("neto1"), 8, true);
            l.align = report::Align::Right;
            return &l;
        };
        p_->lbNeto[k] = etiqueta(QStringLiteral("lb_neto"), 9);
        p_->neto[k] = &importeEn(b, QStringLiteral("NETO%1_EU").arg(n), x, 13.2, 29, f);
        p_->lbIva[k] = etiqueta(QStringLiteral("lb_iva"), 18);
        p_->iva[k] = &importeEn(b, QStringLiteral("IVA%1_EU").arg(n), x, 22.2, 29, f);
        p_->lbReq[k] = etiqueta(QStringLiteral("lb_req"), 27);
        p_->req[k] = &importeEn(b, QStringLiteral("REQ%1_EU").arg(n), x, 31.2, 29, f);
    }
    auto& dt = Texto(b, QStringLiteral("lb_dtos"), 156, 9, 34, 4.2, modelo_.textoDtos, 8, true);
    dt.align = report::Align::Right;
    g.push_back(&dt);
    // The discount is the value at list price less the amounts charged, summed over the lines: two
    // units at 10.00 charged at 18.00 give 2.00. It is kept out of rejilla because its visibility
    // also depends on the paper.
    p_->dtos = &b.add<report::ExprField>(QStringLiteral("LB_DTO"), 156, 13.2, 34, 4.2,
                                         QStringLiteral("sum(PVP * cantidad)- sum(importe)"));
    p_->dtos->font.bold = true;
    p_->dtos->autoSize = false;
    p_->dtos->align = report::Align::Right;
    p_->dtos->mask = QStringLiteral("#,###,##0.00");
    if (a5()) {
        // The A5 members are given no expression for it: they carry no discount total.
        dt.enabled = p_->dtos->enabled = false;
        // Removes the discount caption, which must still be the last element added. Left in the
        // list, it would be switched on again by Ajustar along with the rest of the grid.
        g.pop_back();
    }
    auto& tt = Texto(b, QStringLiteral("lb_total"), 156, 22, 34, 5, QStringLiteral("TOTAL "), 10, true);
    tt.align = report::Align::Right;
    g.push_back(&tt);
    p_->total = &importeEn(b, QStringLiteral("TOTAL_EU"), 156, 27, 34, f, 10);

    p_->lbTotalUnico = &Texto(b, QStringLiteral("lb_n3"), 110, 1, 45, 5, QStringLiteral("Total Venta :"), 10, true);
    p_->lbTotalUnico->align = report::Align::Right;
    // A second element on TOTAL_EU, the field the grid's total also shows. It starts disabled, and
    // Ajustar enables it only when the breakdown is off, so the total is not printed twice.
    p_->totalUnico = &Campo(b, QStringLiteral("t_3"), 157, 1, 33, 5, f, QStringLiteral("TOTAL_EU"), 10, true);
    p_->totalUnico->align = report::Align::Right;
    p_->totalUnico->mask = a5() ? kMascaraImporte + QStringLiteral(" €") : kMascaraImporte;
    p_->lbTotalUnico->enabled = p_->totalUnico->enabled = false;

    for (const char* campo : {"DFPAGO", "d_CUENTA"}) {
        // The case of the first letter sets the row: DFPAGO goes at 40 and d_CUENTA at 45.
        // Changing the case of either name would move its text.
        auto& d = Campo(b, QString::fromLatin1(campo), 0, campo[0] == 'D' ? 40 : 45, 150, 4.5, f, QString::fromLatin1(campo),
                        9, true);
        d.font.italic = true;
    }
    if (modelo_.exento) {
        p_->exento = &Texto(b, QStringLiteral("lb_exento"), 0, 52, 120, 6, QStringLiteral("Factura Exenta de Impuestos"), 12,
                            true);
        p_->exento->font.color = kGris;
        p_->exento->enabled = false;
    }
    b.beforePrint = [this](report::BandEvent& ev) { antesTotales(ev); };
}

void TFacturaVenta::construirImagenes()
{
    // Placed on the paper itself, margins included, on every page.
    report::Band& o = overlay();
    o.name = QStringLiteral("imagenes_pagina");
    p_->tira = &o.add<report::ImageElement>(QStringLiteral("Imagen_cif"), 3.4, 15.9, 3.2, 254.3);
    // The strip is 254.3 mm tall, more than a landscape A5 sheet, so it is used on the larger
    // papers only.
    p_->tira->enabled = !a5();
    p_->pie = &o.add<report::ImageElement>(QStringLiteral("Imagen_cif1"), 9.9, 267.0, 190.3, 20.3);
    p_->pie->enabled = false;
}

QString TFacturaVenta::serie() const
{
    return QString::fromStdString(modelo_.credito ? entorno_.menu.SerieFA : entorno_.menu.SerieFS);
}

void TFacturaVenta::alEmpezar()
{
    const QString& carpeta = entorno_.carpetaPrograma;
    CargarImagen(*p_->logo1, carpeta, QStringLiteral("vendaro.jpg"));
    // The header logo reuses the picture just loaded, so the title logo has to be loaded first.
    // Without logoCabecera an empty image clears whatever an earlier run left.
    p_->logo2->image = modelo_.logoCabecera ? p_->logo1->image : QImage();
    // The foot picture starts disabled and appears only if the model asks for it and loading
    // reports success.
    if (modelo_.fotoPie) p_->pie->enabled = CargarImagen(*p_->pie, carpeta, QStringLiteral("vendaro_pie.jpg"));
    if (!a5()) CargarImagen(*p_->tira, carpeta, QStringLiteral("ven_cif.jpg"));
    AsignarImpresora(*this, entorno_.menu.IdxImpresoraFactura);
    QString cabeza;
    switch (entorno_.menu.OpcionesGenerales.En(datamodel::Opcion::Impuesto)) {
    case 'P': cabeza = QStringLiteral("%IVA"); break;
    case 'C': cabeza = QStringLiteral("%IPSI"); break;
    case 'I': cabeza = QStringLiteral("%IGIC"); break;
    default: break;  // the design text stays
    }
    // The entries are null when the model has no rate column.
    for (report::Label* l : p_->tituloTipo)
        if (l && !cabeza.isEmpty()) l->caption = cabeza;
}

void TFacturaVenta::antesNumero(int cual)
{
    p_->serie[cual]->caption = serie();
    p_->fecha[cual]->caption = LineaFecha(fuentes_.control, fuentes_.factura);
    const TNumeroFactura n = NumeroFactura(entorno_.menu, fuentes_.factura);
    p_->etiquetaNumero[cual]->caption = n.etiqueta;
    // The separate number field follows numeroAparte. When that is false, the row relies on the
    // label text returned in the same result.
    p_->numero[cual]->enabled = n.numeroAparte;
}

void TFacturaVenta::antesTitulo()
{
    antesNumero(0);
    const bool membrete = entorno_.menu.ImprimirMembrete == "S";
    for (report::Element* e : p_->membrete) e->enabled = membrete;
    // A field without a source counts as zero and is hidden. The check is made before reading, so
    // a missing client record does no harm here.
    for (report::DataField* f : p_->soloSiNoCero) f->enabled = f->source && f->source->number(f->field) != 0;
}

void TFacturaVenta::antesLinea()
{
    // A reference of ** marks a line of plain text: quantity, reference and prices are blanked and
    // the description remains. Flags are set for every line, because a cell hidden on one line
    // would otherwise stay hidden on the next.
    const bool texto = fuentes_.lineas->text(QStringLiteral("REFERENCIA")).trimmed() == QStringLiteral("**");
    TColumnasDetalle& c = p_->columnas;
    c.cantidad->enabled = c.referencia->enabled = !texto;
    // With option 1 Ajustar has already turned the price cells off. Writing them here would bring
    // them back on the first ordinary line.
    if (OpcionImpresion != 1) {
        for (report::Element* e : std::initializer_list<report::Element*>{c.precio, c.dto, c.pvf, c.importe, p_->tipo})
            if (e) e->enabled = !texto;
    }
    if (!p_->tipo) return;
    const int t = static_cast<int>(fuentes_.lineas->number(QStringLiteral("T_IVA")));
    // T_IVA counts from 1 and the rate table from 0. Rates are stored multiplied by 10000, so a
    // line with T_IVA 2 and a second rate of 210000 prints 21.00. A value outside 1 to 4 leaves
    // the cell empty instead of reading past the table.
    p_->tipo->caption = t >= 1 && t <= 4
                            ? report::formatSpec(QStringLiteral("%8.2n"), entorno_.menu.TiposIva[t - 1] / 10000.0)
                            : QString();
}

void TFacturaVenta::antesTotales(report::BandEvent& ev)
{
    // Exactly once, on the last page of whichever run this is (the A5 summary prints once
    // after the last line by itself).
    if (!a5() && !ev.lastPage) {
        ev.print = false;
        return;
    }
    const auto& menu = entorno_.menu;
    const char regimen = menu.OpcionesGenerales.En(datamodel::Opcion::Impuesto);
    for (int k = 0; k < 4; ++k) {
        const std::int64_t tasa = menu.TiposIva[k];
        // An empty result keeps the caption the label already has.
        if (const QString iva = EtiquetaImpuesto(regimen, tasa); !iva.isEmpty()) p_->lbIva[k]->caption = iva;
        // A slot shows only if it has a rate and the breakdown is wanted. Rates are read at print
        // time, so slots may change between runs without rebuilding the report.
        const bool enUso = tasa != 0 && Desglosar;
        if (tasa != 0) {
            p_->lbNeto[k]->caption = EtiquetaBase(tasa);
            p_->lbReq[k]->caption = QStringLiteral("Req.") + TextoTasa(menu.TiposReq[k]) + u'%';
        }
        for (report::Element* e : std::initializer_list<report::Element*>{p_->lbNeto[k], p_->neto[k], p_->lbIva[k],
                                                                          p_->iva[k], p_->lbReq[k], p_->req[k]})
            e->enabled = enUso;
    }
    // This only switches parts off. Turning them on again for a later run with the breakdown is
    // left to Ajustar.
    if (!Desglosar) {
        p_->dtos->enabled = false;
        if (!modelo_.totalUnicoSoloRanuras) p_->importe->enabled = p_->total->enabled = false;
    }
    if (p_->exento)
        p_->exento->enabled = fuentes_.clientes &&
                              fuentes_.clientes->text(QStringLiteral("EXCENTO")).trimmed() == QStringLiteral("S");
}

void TFacturaVenta::Ajustar(const TPartesFactura& partes)
{
    for (report::Label* t : p_->titulo) t->caption = partes.titulo;
    TColumnasDetalle& c = p_->columnas;
    c.cantidad->mask = partes.cantidadConDecimales ? QStringLiteral("##,##0.00") : QStringLiteral("##,##0");
    const bool bruto = partes.preciosConImpuesto;
    // The price, the amount, the price after discount and the discount total must all move to the
    // same basis. If one were left behind, the columns would mix net and taxed figures and the
    // discount would come out wrong.
    c.precio->field = bruto ? QStringLiteral("PVP") : QStringLiteral("PVPN");
    c.importe->field = bruto ? QStringLiteral("IMPORTE") : QStringLiteral("IMPORTEn");
    c.pvf->setExpression(bruto ? QStringLiteral("(PVP - DTO_eu)") : QStringLiteral("(PVPN - DTO_eu)"));
    p_->dtos->setExpression(bruto ? QStringLiteral("sum(PVP * cantidad)- sum(importe)") : modelo_.dtosNetos);

    OpcionImpresion = partes.opcionImpresion;
    // Option 1 hides the prices and their titles but keeps the quantities, option 2 hides the note
    // headings, and other values print both.
    const bool conPrecios = partes.opcionImpresion != 1;
    for (report::Element* e : p_->titulosPrecio) e->enabled = conPrecios;
    for (report::Element* e : std::initializer_list<report::Element*>{c.precio, c.dto, c.pvf, c.importe, p_->tipo})
        if (e) e->enabled = conPrecios;
    p_->columnas.cantidad->enabled = true;
    // The first subdetail is the lines band added by construirNotas. Another one added before it
    // would receive this setting instead.
    detail().subDetails().front()->heading().enabled = partes.opcionImpresion != 2;

    Desglosar = partes.desglosar;
    // The grid and the single total are exclusive. The slot fields are not in this list:
    // antesTotales settles them from Desglosar and their rates.
    for (report::Element* e : p_->rejilla) e->enabled = Desglosar;
    p_->importe->enabled = p_->total->enabled = Desglosar;
    p_->dtos->enabled = Desglosar && !a5();
    p_->lbTotalUnico->enabled = p_->totalUnico->enabled = !Desglosar;
    if (a5()) {
        // On A5 the totals are set at the foot of the page, so the band shrinks when only the
        // single total is wanted. The height is assigned in both cases, which restores the 50 mm
        // when the same report is adjusted back to a breakdown.
        bandaTotales().height = Desglosar ? 50 : AlturaTotalUnicoA5();
        if (modelo_.margenesLateralesCero) page.leftMargin = page.rightMargin = 0;
    }
}

// Converts a height of 40 design pixels to millimetres at the model's own design zoom, so models
// with different zooms can give different heights.
double TFacturaVenta::AlturaTotalUnicoA5() const { return report::designPixelsToMm(40, modelo_.zoomDiseno); }

}  // namespace documents::forms
