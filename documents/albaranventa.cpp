/*
 * Lays out and prints the page document of a counter sale in three stages. The constructor builds
 * the bands from the model and keeps pointers to the parts that change later; Ajustar() then sets
 * the fields, masks and visibility the sale screen chose. At print time alEmpezar() loads the
 * series and pictures, and the band handlers fill the date, hide what a line or client does not
 * need, and hold the totals back until the last page. Desglosar is shared between Ajustar() and
 * the totals handler, so Ajustar() must run before the document is prepared.
 */
#include "documents/albaranventa.h"
#include "datamodel/opciones.h"

#include <vector>

#include "documents/etiquetasimpuesto.h"
#include "documents/imagenes.h"
#include "documents/impresora.h"
#include "documents/lineafecha.h"

namespace documents::forms {

// The elements the hooks and the settable parts reach.
struct TPiezasAlbaran {
    // These pointers are borrowed: the construir methods fill them with elements added to the
    // bands, and nothing here deletes them. The first logo stands in the title band, the second in
    // the page header.
    report::ImageElement* logo1 = nullptr;
    report::ImageElement* logo2 = nullptr;
    report::ImageElement* tira = nullptr;  // Imagen_cif
    report::ImageElement* pie = nullptr;   // Imagen_cif1
    report::Label* numero1 = nullptr;      // QRLabel4
    report::Label* numero2 = nullptr;      // QRLabel5
    report::Label* fecha1 = nullptr;       // LB_FEC
    report::Label* fecha2 = nullptr;
    std::vector<report::Element*> membrete;        // the company frame and its eight fields
    std::vector<report::DataField*> soloSiNoCero;  // telephone and fax printed only when not 0
    std::array<report::Label*, 4> lbIva{}, lbNeto{};
    std::array<report::DataField*, 4> iva{}, neto{};
    std::vector<report::Element*> desglose;  // frames, base, discounts and total of the grid
    report::ExprField* dtos = nullptr;       // LB_DTO
    report::Label* lbTotal1 = nullptr;
    report::DataField* total1 = nullptr;
    // Both payment labels exist or neither does: they stay null when the model has no payment
    // lines, so testing the first one is enough.
    report::Label* fpag1 = nullptr;
    report::Label* fpag2 = nullptr;
    // Null when the model has no exempt notice; otherwise built switched off and decided from the
    // client's record when the totals print.
    report::Label* exento = nullptr;
};

namespace {
using Papel = TModeloAlbaran::Papel;

// Row pitch in millimetres of the framed blocks. The boxes made by dato() are 4.2 high, so 0.3 is
// left between one row and the next.
constexpr double kFila = 4.5;
const QColor kGris(128, 128, 128);

// The first three are band heights; the columnas pair are the tops of the column headings inside
// the title and page header bands, and `bloques` is the top of the company and client blocks.
// Moving a heading means checking its band height too: 75.5 in a band of 81.8 leaves 6.3 for the
// headings.
struct Medidas {
    double titulo, cabecera, pie, columnasTitulo, columnasCabecera, bloques, fila;
};
Medidas medidasDe(Papel p)
{
    // The A5 page is landscape and so much shorter. Its compact blocks fit above the headings:
    // starting at 20.5 with rows of 3.6, the client's seventh row is at 43.1 and ends at 47.3,
    // before the headings at 54.
    if (p == Papel::A5) return {60, 30, TAlbaranVenta::AlturaTotalesA5(true), 54, 24, 20.5, 3.6};
    return {81.8, 47.4, 57.8, 75.5, 41.5, 24, kFila};
}

report::DataField& dato(report::Band& b, const QString& nombre, double l, double t, double w, report::RecordSource* s,
                        const QString& campo, double puntos = 8, bool negrita = false)
{
    return Campo(b, nombre, l, t, w, 4.2, s, campo, puntos, negrita);
}
}  // namespace

// The amount is judged as trimmed text, not as a number, and is printed exactly as typed, while
// the description is trimmed: "Efectivo " with "12,50" gives "Efectivo : 12,50".
QString LineaPago(const QString& formaPago, const QString& importe)
{
    const QString i = importe.trimmed();
    if (i.isEmpty() || i == QStringLiteral("0") || i == QStringLiteral("0,00")) return {};
    return formaPago.trimmed() + QStringLiteral(" : ") + importe;
}

// Used for the band when it is built and again by Ajustar(), so both heights come from one place.
double TAlbaranVenta::AlturaTotalesA5(bool desglosar) { return report::designPixelsToMm(desglosar ? 120 : 37, 120); }

// The pieces are allocated before the body runs because the builders store their pointers in them.
// The detail columns must exist before their masks are set, and the handlers capture `this`, so
// they are valid for this object alone.
TAlbaranVenta::TAlbaranVenta(const TModeloAlbaran& modelo, const TFuentesVenta& fuentes, TEntorno entorno)
    : Report(modelo.tituloTrabajo),
      modelo_(modelo),
      fuentes_(fuentes),
      entorno_(entorno),
      p_(std::make_unique<TPiezasAlbaran>())
{
    construirPagina();
    construirTitulo();
    construirCabecera();
    columnas = ConstruirDetalle(detail(), fuentes_.lineas);
    columnas.importe->mask = modelo_.mascaraImporte;
    columnas.pvf->mask = modelo_.mascaraPvf;
    detail().beforePrint = [this](report::BandEvent& ev) { antesDetalle(ev); };
    construirTotales();
    construirImagenes();
    beforePrint = [this](report::Report&) { alEmpezar(); };
}

// Defined here because TPiezasAlbaran is incomplete in the header, and unique_ptr needs the whole
// type to delete it.
TAlbaranVenta::~TAlbaranVenta() = default;

void TAlbaranVenta::construirPagina()
{
    // The lines drive the detail band, one band per record; the other tables are added beside them
    // and may be null.
    setSource(fuentes_.lineas);
    for (report::RecordSource* s : {fuentes_.cabecera, fuentes_.clientes, fuentes_.control})
        if (s) addSource(s);
    switch (modelo_.papel) {
    case Papel::A4: page.setPaper(report::Paper::A4); break;
    case Papel::Carta: page.setPaper(report::Paper::Letter); break;
    case Papel::A5:
        page.setPaper(report::Paper::A5);
        page.landscape = true;
        break;
    }
    // The bands are drawn 190 mm wide, exactly what A4 leaves between side margins of 10. Widening
    // an element past 190 would push it into the margin there.
    if (modelo_.papel == Papel::A5) page.setMargins(5, 2, 5, 5);
    else page.setMargins(10, 10, 10, 10);
    // The title band already carries the number, date and column headings of the first page; the
    // page header would print them twice.
    pageHeaderOnFirstPage = false;
    // The totals belong to the last page; the layer keeps their room free on every page.
    footerMode = report::FooterMode::LastPageOnly;
}

// Builds the label, number and page number for both the title and the page header; the suffix
// keeps the element names of the two copies apart. The label is returned because a member numbered
// by series gets its text later, in alEmpezar().
report::Label* TAlbaranVenta::numeroEn(report::Band& b, const QString& etiqueta, const QString& textoDiseno, double top,
                                       const QString& sufijo)
{
    // The label ends where the number starts, so "FA-" and the number read as one word; the
    // other number lines leave a blank between them.
    const bool pegado = modelo_.numero == TModeloAlbaran::Numero::Serie;
    const double finEtiqueta = 130;
    auto& l = Texto(b, etiqueta, 100, top, finEtiqueta - 100, 5, textoDiseno, 10, true);
    l.align = report::Align::Right;
    auto& n = Campo(b, QStringLiteral("N_ALBARAN") + sufijo, finEtiqueta + (pegado ? 0 : 1.5), top, 28, 5, fuentes_.cabecera,
                    QStringLiteral("N_ALBARAN"), 10, true);
    n.align = report::Align::Left;
    auto& pag = b.add<report::SystemData>(QStringLiteral("pagina") + sufijo, 160, top, 30, 5, report::SystemData::PageNumber,
                                          QStringLiteral("Página "));
    pag.font.size = 8;
    pag.align = report::Align::Right;
    if (modelo_.numero == TModeloAlbaran::Numero::AlbaranN) l.caption = QStringLiteral("Albarán nº");
    if (modelo_.numero == TModeloAlbaran::Numero::FacturaN) l.caption = QStringLiteral("Factura Nº :");
    return &l;
}

void TAlbaranVenta::construirTitulo()
{
    const Medidas m = medidasDe(modelo_.papel);
    report::Band& b = titleBand();
    b.name = QStringLiteral("QRBand_titulo");
    b.height = m.titulo;
    p_->logo1 = &b.add<report::ImageElement>(QStringLiteral("QRImage1"), 0, 0, 60, m.bloques - 2);
    auto& t = Texto(b, QStringLiteral("lb_titulo"), 100, 0, 90, 8, modelo_.titulo, 16, true);
    t.font.color = kGris;
    p_->numero1 = numeroEn(b, QStringLiteral("QRLabel4"), QStringLiteral("N º :"), 9, {});
    p_->fecha1 = &Texto(b, QStringLiteral("LB_FEC"), 100, 15, 90, 4.5, {});
    // The company goes before the client: construirEmpresa() assigns the list of fields hidden
    // when 0, and construirCliente() appends to it. In the other order the client's entries would
    // be lost.
    if (modelo_.empresa != TModeloAlbaran::Empresa::Ninguna) construirEmpresa(b, m.bloques);
    if (modelo_.cliente != TModeloAlbaran::Cliente::Ninguno) construirCliente(b, 100, m.bloques);
    titulosPrecio1_ = AnadirTitulosColumnas(b, m.columnasTitulo, {}, {});
    b.beforePrint = [this](report::BandEvent& ev) { antesTitulo(ev); };
}

void TAlbaranVenta::construirCabecera()
{
    const Medidas m = medidasDe(modelo_.papel);
    report::Band& b = pageHeader();
    b.name = QStringLiteral("QRBand_cabecera");
    b.height = m.cabecera;
    p_->logo2 = &b.add<report::ImageElement>(QStringLiteral("QRImage2"), 0, 0, 60, m.columnasCabecera - 2);
    auto& t = Texto(b, QStringLiteral("lb_titulo2"), 100, 0, 90, 8, modelo_.titulo, 16, true);
    t.font.color = kGris;
    p_->numero2 = numeroEn(b, QStringLiteral("QRLabel5"), QStringLiteral(" Nº :"), 9, QStringLiteral("2"));
    p_->fecha2 = &Texto(b, QStringLiteral("LB_FEC2"), 100, 15, 90, 4.5, {});
    titulosPrecio2_ = AnadirTitulosColumnas(b, m.columnasCabecera, {}, QStringLiteral("2"));
    // The date line is worked out when the band prints, as antesTitulo() does for the first page,
    // so it follows the record being printed and not the one current at construction.
    b.beforePrint = [this](report::BandEvent&) { p_->fecha2->caption = LineaFecha(fuentes_.control, fuentes_.cabecera); };
}

void TAlbaranVenta::construirEmpresa(report::Band& b, double top)
{
    using E = TModeloAlbaran::Empresa;
    const bool compacta = modelo_.empresa == E::Compacta;
    const double fila = compacta ? 3.6 : kFila;
    report::RecordSource* c = fuentes_.control;
    auto campo = [&](const QString& f, double l, double y, double w) -> report::DataField& {
        auto& d = dato(b, QStringLiteral("emp_") + f, l, y, w, c, f, 8, !compacta);
        d.font.italic = !compacta;
        return d;
    };
    // `y += fila` inside a call moves down one row before the field is placed; a field given plain
    // `y` shares the row of the one before it, as the province does with the postal code and the
    // fax with the telephone.
    double y = top + 1;
    std::vector<report::Element*> bloque;
    if (!compacta) bloque.push_back(&b.add<report::Shape>(QStringLiteral("marco_empresa"), 0, top, 95, 6 * fila + 2));
    bloque.push_back(&campo(QStringLiteral("EMPRESA"), 2, y, 91));
    bloque.push_back(&campo(QStringLiteral("CIF"), 2, y += fila, 91));
    bloque.push_back(&campo(QStringLiteral("DOMICILIO"), 2, y += fila, 91));
    bloque.push_back(&campo(QStringLiteral("POBLACION"), 2, y += fila, 91));
    auto& cp = campo(QStringLiteral("COD_POSTAL"), 2, y += fila, 14);
    if (modelo_.codPostalEmpresaCinco) cp.mask = QStringLiteral("00000");
    bloque.push_back(&cp);
    bloque.push_back(&campo(QStringLiteral("PROVINCIA"), 17, y, 76));
    auto& tel = campo(QStringLiteral("TELEFONO"), 2, y += fila, 40);
    auto& fax = campo(QStringLiteral("FAX"), 45, y, 40);
    bloque.push_back(&tel);
    bloque.push_back(&fax);
    if (compacta) p_->soloSiNoCero = {&tel, &fax};
    // Only this kind obeys the letterhead setting. For the others the list stays empty and the
    // block prints whatever the setting says.
    if (modelo_.empresa == E::Conmutable) p_->membrete = bloque;
    y += fila + (compacta ? 0 : 2);
    // These two lines are left out of the block, so they still print when the letterhead is
    // switched off.
    dato(b, QStringLiteral("FACT_1"), 0, y, 95, c, QStringLiteral("FACT_1"), 7);
    dato(b, QStringLiteral("FACT_2"), 0, y + fila, 95, c, QStringLiteral("FACT_2"), 7);
}

void TAlbaranVenta::construirCliente(report::Band& b, double left, double top)
{
    using C = TModeloAlbaran::Cliente;
    const bool compacto = modelo_.cliente == C::Compacto;
    const bool conDpto = modelo_.cliente != C::SinFaxNiDpto;
    const bool conFax = modelo_.cliente != C::SinFaxNiDpto;
    const double fila = compacto ? 3.6 : kFila;
    report::RecordSource* s = fuentes_.clientes;
    auto campo = [&](const QString& f, double l, double y, double w) -> report::DataField& {
        return dato(b, QStringLiteral("cli_") + f, left + l, y, w, s, f, 8, !compacto);
    };
    // The frame is sized for seven rows, which is what the full client block uses, department
    // included.
    if (!compacto) b.add<report::Shape>(QStringLiteral("marco_cliente"), left, top, 90, 7 * fila + 2);
    double y = top + 1;
    campo(QStringLiteral("NOMBRE"), 2, y, 86);
    if (conDpto && !compacto) campo(QStringLiteral("DPTO"), 2, y += fila, 86);
    campo(QStringLiteral("NIF"), 2, y += fila, 86);
    campo(QStringLiteral("DOMICILIO"), 2, y += fila, 86);
    campo(QStringLiteral("LOCALIDAD"), 2, y += fila, 86);
    campo(QStringLiteral("CODPOSTAL"), 2, y += fila, 14).mask = QStringLiteral("00000");
    campo(QStringLiteral("PROVINCIA"), 17, y, 71);
    // The compact block carries the department below the postal code row instead of under the
    // name; both layouts come to seven rows.
    if (compacto) campo(QStringLiteral("DPTO"), 2, y += fila, 86);
    auto& tel = campo(QStringLiteral("TELEFONO"), 2, y += fila, 40);
    if (conFax) {
        auto& fax = campo(QStringLiteral("FAX"), 45, y, 40);
        if (compacto) p_->soloSiNoCero.push_back(&fax);
    }
    if (compacto) p_->soloSiNoCero.push_back(&tel);
}

void TAlbaranVenta::construirTotales()
{
    const bool a5 = modelo_.papel == Papel::A5;
    report::Band& b = pageFooter();
    b.name = QStringLiteral("QRBand_totales");
    b.height = medidasDe(modelo_.papel).pie;
    report::RecordSource* cab = fuentes_.cabecera;
    // Collects the parts switched together with the breakdown. The four tax columns are kept out
    // because they also depend on their rate being in use.
    auto& d = p_->desglose;
    d.push_back(&b.add<report::Shape>(QStringLiteral("marco_desglose"), 33, 0, 124, 19.5));
    d.push_back(&Texto(b, QStringLiteral("lb_base"), 0, 1, 31, 4.5, QStringLiteral("Importe Base"), 10, true));
    auto& base = dato(b, QStringLiteral("TTBASE_EU"), 0, 6, 31, cab, QStringLiteral("TTBASE_EU"), 10, true);
    base.mask = QStringLiteral("##,###,##0.00");
    base.height = 5;
    d.push_back(&base);
    for (int k = 0; k < 4; ++k) {
        // Four columns 28 wide at 35, 65.5, 96 and 126.5; the last ends at 154.5, inside the frame
        // that closes at 157.
        const double x = 35 + k * 30.5;
        const QString n = QString::number(k + 1);
        p_->lbIva[k] = &Texto(b, QStringLiteral("lb_iva") + n, x, 1, 28, 4.2, QStringLiteral("neto1"), 8, true);
        p_->iva[k] = &dato(b, QStringLiteral("IVA%1_EU").arg(n), x, 5.2, 28, cab, QStringLiteral("IVA%1_EU").arg(n));
        p_->lbNeto[k] = &Texto(b, QStringLiteral("lb_neto") + n, x, 10, 28, 4.2, QStringLiteral("neto1"), 8, true);
        p_->neto[k] = &dato(b, QStringLiteral("NETO%1_EU").arg(n), x, 14.2, 28, cab, QStringLiteral("NETO%1_EU").arg(n));
        for (report::TextElement* e :
             {static_cast<report::TextElement*>(p_->lbIva[k]), static_cast<report::TextElement*>(p_->iva[k]),
              static_cast<report::TextElement*>(p_->lbNeto[k]), static_cast<report::TextElement*>(p_->neto[k])})
            e->align = report::Align::Right;
        p_->iva[k]->mask = p_->neto[k]->mask = QStringLiteral("##,###,##0.00");
    }
    d.push_back(&Texto(b, QStringLiteral("lb_dtos"), 159, 1, 31, 4.2, modelo_.textoDtos, 8, true));
    // The discount is what the lines would cost at full price less what they do cost: 2 units at
    // 10,00 with an amount of 18,00 give 2,00. Ajustar() replaces the expression when prices go
    // without tax.
    p_->dtos = &b.add<report::ExprField>(QStringLiteral("LB_DTO"), 159, 5.2, 31, 4.2,
                                         QStringLiteral("sum(PVP * cantidad)- sum(importe)"));
    p_->dtos->font.bold = true;
    p_->dtos->autoSize = false;
    p_->dtos->mask = QStringLiteral("#,###,##0.00");
    d.push_back(p_->dtos);
    d.push_back(&Texto(b, QStringLiteral("lb_total"), 159, 10, 31, 4.2, QStringLiteral("TOTAL "), 10, true));
    auto& total = dato(b, QStringLiteral("TOTAL_EU"), 159, 14.2, 31, cab, QStringLiteral("TOTAL_EU"), 10, true);
    total.mask = QStringLiteral("##,###,##0.00");
    total.height = 5;
    d.push_back(&total);
    // Picks by position the right-hand column, discounts and total, which starts at 159; the base
    // on the left keeps its alignment.
    for (report::Element* e : d)
        if (auto* t = dynamic_cast<report::TextElement*>(e); t && e->left > 150) t->align = report::Align::Right;

    // The single total stands in for the breakdown and takes the same room at the top of the band,
    // so it starts switched off. Being at the top, it also fits the lower A5 band.
    p_->lbTotal1 = &Texto(b, QStringLiteral("lb_total1"), 110, 1, 45, 5, QStringLiteral("Total Venta :"), 10, true);
    p_->lbTotal1->align = report::Align::Right;
    p_->total1 = &dato(b, QStringLiteral("total1"), 157, 1, 33, cab, QStringLiteral("TOTAL_EU"), 10, true);
    p_->total1->height = 5;
    p_->total1->align = report::Align::Right;
    p_->total1->mask = modelo_.mascaraTotalUnico;
    p_->lbTotal1->enabled = p_->total1->enabled = false;

    if (modelo_.pagos) {
        p_->fpag1 = &Texto(b, QStringLiteral("fpag1"), 0, 24, 120, 4.5, QStringLiteral("fpag1"), 9, true);
        p_->fpag2 = &Texto(b, QStringLiteral("fpag2"), 0, 29, 120, 4.5, QStringLiteral("fpag1"), 9, true);
    }
    if (modelo_.exento) {
        // Below the payment lines on the tall papers; on A5 it moves up to 20, just under the
        // frame that ends at 19.5.
        p_->exento = &Texto(b, QStringLiteral("lb_exento"), 0, a5 ? 20 : 36, 110, 5.5,
                            QStringLiteral("Venta Exenta de Impuesto"), 11, true);
        p_->exento->font.color = kGris;
        p_->exento->enabled = false;
    }
    b.beforePrint = [this](report::BandEvent& ev) { antesTotales(ev); };
}

void TAlbaranVenta::construirImagenes()
{
    report::Band& o = overlay();
    o.name = QStringLiteral("imagenes_pagina");
    p_->tira = &o.add<report::ImageElement>(QStringLiteral("Imagen_cif"), 3.7, 15.9, 3.2, 254.3);
    p_->tira->enabled = modelo_.tiraLateral;
    p_->pie = &o.add<report::ImageElement>(QStringLiteral("Imagen_cif1"), 9.9, 267.2, 190.3, 19.8);
    // Stays off until alEmpezar() has loaded its picture.
    p_->pie->enabled = false;
}

// Credit and cash sales are numbered in separate series, both taken from the menu's settings.
QString TAlbaranVenta::serie() const
{
    return QString::fromStdString(modelo_.credito ? entorno_.menu.SerieFA : entorno_.menu.SerieFS);
}

// Runs at the start of a print, so the series, pictures and printer are those in force then, not
// at construction. With series "FA" the label reads "Nº : FA-" and the number follows without a
// gap.
void TAlbaranVenta::alEmpezar()
{
    if (modelo_.numero == TModeloAlbaran::Numero::Serie) {
        const QString texto = QStringLiteral("Nº : ") + serie() + u'-';
        p_->numero1->caption = p_->numero2->caption = texto;
    }
    const QString& carpeta = entorno_.carpetaPrograma;
    // The file is read once and the image shared by both logos; when it cannot be loaded the
    // second is emptied explicitly.
    if (CargarImagen(*p_->logo1, carpeta, QStringLiteral("vendaro.jpg"))) p_->logo2->image = p_->logo1->image;
    else p_->logo2->image = QImage();
    if (modelo_.fotoPie) p_->pie->enabled = CargarImagen(*p_->pie, carpeta, QStringLiteral("vendaro_pie.jpg"));
    if (modelo_.tiraLateral) CargarImagen(*p_->tira, carpeta, QStringLiteral("ven_cif.jpg"));
    AsignarImpresora(*this, entorno_.menu.IdxImpresoraFactura);
}

void TAlbaranVenta::antesTitulo(report::BandEvent&)
{
    p_->fecha1->caption = LineaFecha(fuentes_.control, fuentes_.cabecera);
    const bool membrete = entorno_.menu.ImprimirMembrete == "S";
    for (report::Element* e : p_->membrete) e->enabled = membrete;
    // The source is tested first because a field may have been built over a null table; such a
    // field is hidden.
    for (report::DataField* f : p_->soloSiNoCero) f->enabled = f->source && f->source->number(f->field) != 0;
}

void TAlbaranVenta::antesDetalle(report::BandEvent&)
{
    // A line whose reference is "**" is plain text, so its quantity and reference are hidden. Both
    // are set again for each line, otherwise the lines after a text line would lose theirs.
    const bool texto = fuentes_.lineas->text(QStringLiteral("REFERENCIA")).trimmed() == QStringLiteral("**");
    columnas.cantidad->enabled = !texto;
    columnas.referencia->enabled = !texto;
}

void TAlbaranVenta::antesTotales(report::BandEvent& ev)
{
    // Only the last page carries the totals, whichever run this is.
    if (!ev.lastPage) {
        ev.print = false;
        return;
    }
    if (p_->exento)
        p_->exento->enabled = fuentes_.clientes &&
                              fuentes_.clientes->text(QStringLiteral("EXCENTO")).trimmed() == QStringLiteral("S");
    const char regimen = entorno_.menu.OpcionesGenerales.En(datamodel::Opcion::Impuesto);
    for (int k = 0; k < 4; ++k) {
        const std::int64_t tasa = entorno_.menu.TiposIva[k];
        p_->lbNeto[k]->caption = EtiquetaBase(tasa);
        const QString iva = EtiquetaImpuesto(regimen, tasa);
        if (!iva.isEmpty()) p_->lbIva[k]->caption = iva;
    }
    // Done again here because Desglosar is public and may change after Ajustar(). Members with
    // SoloEtiquetas keep the visibility Ajustar() left.
    if (modelo_.totales != TModeloAlbaran::Totales::SoloEtiquetas) mostrarDesglose(Desglosar);
}

void TAlbaranVenta::mostrarDesglose(bool desglose)
{
    for (int k = 0; k < 4; ++k) {
        // A slot with rate 0 is unused: with three rates set and the fourth 0, three columns print
        // and the last stays blank.
        const bool enUso = desglose && entorno_.menu.TiposIva[k] != 0;
        p_->lbIva[k]->enabled = p_->iva[k]->enabled = p_->lbNeto[k]->enabled = p_->neto[k]->enabled = enUso;
    }
    for (report::Element* e : p_->desglose) e->enabled = desglose;
    if (!desglose && modelo_.totales == TModeloAlbaran::Totales::Completos)
        p_->lbTotal1->enabled = p_->total1->enabled = true;
}

void TAlbaranVenta::Ajustar(const TPartesVenta& partes)
{
    columnas.cantidad->mask = partes.cantidadConDecimales ? QStringLiteral("###,##0.00") : QStringLiteral("###,##0");
    // Price, amount, net price and discount expression switch together between the tax-included
    // and the net fields; changing one alone would mix both kinds of price on the same page.
    const bool c = partes.preciosConImpuesto;
    columnas.precio->field = c ? QStringLiteral("PVP") : QStringLiteral("PVPN");
    columnas.importe->field = c ? QStringLiteral("IMPORTE") : QStringLiteral("IMPORTEN");
    columnas.pvf->setExpression(c ? QStringLiteral("(PVP - DTO_EU)") : QStringLiteral("(PVPN - DTO_EU)"));
    p_->dtos->setExpression(c ? QStringLiteral("sum(PVP * cantidad)- sum(importe)")
                              : QStringLiteral("sum(PVPN * cantidad)- sum(importeN)"));
    if (p_->fpag1) {
        p_->fpag1->caption = partes.pago1;
        p_->fpag2->caption = partes.pago2;
    }
    const bool conPrecios = partes.opcionImpresion == 0;
    // The headings are hidden on both the title and the page header, together with the columns
    // they name, so no page shows a heading over an empty column.
    for (auto* titulos : {&titulosPrecio1_, &titulosPrecio2_})
        for (report::Label* l : *titulos) l->enabled = conPrecios;
    columnas.precio->enabled = columnas.dto->enabled = columnas.pvf->enabled = columnas.importe->enabled = conPrecios;

    Desglosar = partes.desglosar;
    // What the screen shows of the totals; the handler of the full members does it again.
    mostrarDesglose(Desglosar);
    // mostrarDesglose() turns the single total on for the Completos members alone; for the rest it
    // comes from here.
    if (!Desglosar) p_->lbTotal1->enabled = p_->total1->enabled = true;
    if (modelo_.sinTotalUnicoEnOpcion1 && partes.opcionImpresion == 1 && !Desglosar)
        p_->lbTotal1->enabled = p_->total1->enabled = false;
    pageFooter().enabled = partes.opcionImpresion != 2;
    // The A5 band shrinks when the breakdown is off, leaving more room for lines; the other papers
    // keep their fixed height.
    if (modelo_.papel == Papel::A5) pageFooter().height = AlturaTotalesA5(Desglosar);
}

}  // namespace documents::forms
