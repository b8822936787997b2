/*
 * Lays out a 76 mm sale ticket once, in the constructor, and adapts it while it prints. The title,
 * detail and summary builders place the elements and install handlers that later choose the
 * series, the rows of each line and the visible taxes from the terminal's settings and the current
 * record. Callers fill the exposed labels between construction and printing, and must set the cash
 * or credit flag by then too. A global pointer follows the newest instance.
 */
#include "documents/prn_tk_ctdo.h"
#include "datamodel/opciones.h"

#include "documents/piezasticket.h"

namespace documents::forms {

TPRN_TICKET_CTDO* PRN_TICKET_CTDO = nullptr;

namespace {
constexpr double kAncho = 76;
constexpr double kFila = 3.96;  // one 8 pt row of the title and the summary
// The detail band's one and two rows: 33 and 63 pixels of its design view at 200 %.
const double kDetalleUna = report::designPixelsToMm(33, 200);
const double kDetalleDos = report::designPixelsToMm(63, 200);
const QString kImporte = QStringLiteral("##,###,##0.00");

// Hides the library function's parameters behind this ticket's default of 8 points, not bold;
// calling it again on an element replaces the earlier choice.
report::TextElement& letra(report::TextElement& e, double puntos = 8, bool negrita = false)
{
    return LetraTicket(e, puntos, negrita);
}
report::Label& etiqueta(report::Band& b, const QString& nombre, double left, double top, double width,
                        const QString& texto = {}, report::Align a = report::Align::Left)
{
    auto& l = b.add<report::Label>(nombre, left, top, width, kFila, texto);
    letra(l).align = a;
    return l;
}
// The mask also decides the alignment: masked values are amounts or quantities and go right,
// unmasked text goes left. A caller wanting anything else, such as the centred shop heading,
// changes it on the returned field.
report::DataField& campo(report::Band& b, const QString& nombre, double left, double top, double width,
                         report::RecordSource* s, const QString& field, const QString& mascara = {})
{
    auto& f = b.add<report::DataField>(nombre, left, top, width, kFila, s, field);
    letra(f).align = mascara.isEmpty() ? report::Align::Left : report::Align::Right;
    f.mask = mascara;
    return f;
}
}  // namespace

// Works on integers to avoid rounding. 52000 gives 5 and remainder 2000, and dropping trailing
// zeros leaves "5,2"; 210000 leaves no decimals and hence no comma. The sign is taken off first
// because a negative remainder would spoil the digits.
QString CaptionImpuesto(std::int64_t tipo)
{
    const bool negativo = tipo < 0;
    const std::int64_t a = negativo ? -tipo : tipo;
    QString t = QString::number(a / 10000);
    // Padding to four digits keeps leading zeros: 50500 has remainder 500, written "0500" and cut
    // to "05", so the text reads 5,05 and not 5,5.
    QString decimales = QStringLiteral("%1").arg(a % 10000, 4, 10, QChar(u'0'));
    while (decimales.endsWith(u'0')) decimales.chop(1);
    if (!decimales.isEmpty()) t += u',' + decimales;
    return QStringLiteral("Imp. ") + (negativo ? QStringLiteral("-") : QString()) + t + QStringLiteral("% :");
}

// The line source drives the report, while the header and control sources are optional and added
// only when present. The handlers capture this object, so it must stay at the same address while
// the report is in use.
TPRN_TICKET_CTDO::TPRN_TICKET_CTDO(report::RecordSource* lineas, report::RecordSource* cabecera,
                                   report::RecordSource* control, TEntorno entorno)
    : Report(QStringLiteral("Factura Simplificada")), lineas_(lineas), control_(control), entorno_(entorno)
{
    PRN_TICKET_CTDO = this;
    setSource(lineas);
    for (report::RecordSource* s : {cabecera, control})
        if (s) addSource(s);
    page.setCustom(76.0, 297.0);
    page.setMargins(0, 0, 0, 10);
    pageHeaderOnFirstPage = true;
    footerMode = report::FooterMode::LastPageOnly;

    report::Band& cab = pageHeader();
    cab.name = QStringLiteral("PageHeaderBand1");
    cab.height = 22;
    logo_ = &cab.add<report::ImageElement>(QStringLiteral("QRImage1"), 18, 1, 40, 20);

    // Each builder must run before the source assignments that follow it, since it creates the
    // header-bound fields with a null source and stores their pointers.
    construirTitulo();
    QRDBText2->source = cabecera;
    construirDetalle();
    construirResumen();
    total->source = cabecera;
    for (report::DataField* f : TT_IVA) f->source = cabecera;

    beforePrint = [this](report::Report&) { PrepararTicket(*this, *logo_, entorno_); };
}

TPRN_TICKET_CTDO::~TPRN_TICKET_CTDO()
{
    // Another ticket may have been created since; clearing its pointer would lose a live instance.
    if (PRN_TICKET_CTDO == this) PRN_TICKET_CTDO = nullptr;
}

// Stacks the rows with a running offset, where "y += kFila" inside a call moves down before
// placing the element. Four shop fields end at 15.84 mm, the first header text falls at 39.6 and
// the second at 44.1, so the full band measures 49.2.
void TPRN_TICKET_CTDO::construirTitulo()
{
    report::Band& b = titleBand();
    b.name = QStringLiteral("QRBand1");
    QRBand1 = &b;
    double y = 0;
    for (const char* nombre : {"EMPRESA", "DOMICILIO", "POBLACION", "CIF"}) {
        campo(b, QString::fromLatin1(nombre), 0, y, kAncho, control_, QString::fromLatin1(nombre)).align =
            report::Align::Center;
        y += kFila;
    }
    provincia_ = &etiqueta(b, QStringLiteral("LB_PROVINCIA"), 0, y, kAncho, {}, report::Align::Center);
    telefonos_ = &etiqueta(b, QStringLiteral("LB_TELEFONOS"), 0, y += kFila, kAncho, {}, report::Align::Center);
    y += kFila;
    etiqueta(b, QStringLiteral("QRLabel_factura"), 0, y, 44, QStringLiteral("Factura Simplificada :"), report::Align::Right);
    serie_ = &etiqueta(b, QStringLiteral("gtQRLabel2"), 45, y, 8, QStringLiteral("F-"), report::Align::Right);
    QRDBText2 = &campo(b, QStringLiteral("QRDBText2"), 53, y, 22, nullptr, QStringLiteral("C_ALBARAN"));
    LB_FEC = &etiqueta(b, QStringLiteral("LB_FEC"), 0, y += kFila, kAncho, {}, report::Align::Center);
    lb_cliente = &etiqueta(b, QStringLiteral("lb_cliente"), 0, y += kFila, kAncho, {}, report::Align::Center);
    auto& raya = etiqueta(b, QStringLiteral("QRLabel_raya"), 0, y += kFila, kAncho, QString(64, u'_'),
                          report::Align::Center);
    raya.font.bold = true;
    // The header texts close the band, so that its height leaves out the blank ones.
    qr_cabecera1 = &etiqueta(b, QStringLiteral("qr_cabecera1"), 0, y += kFila, kAncho, {}, report::Align::Center);
    letra(*qr_cabecera1, 9).height = 4.5;
    qr_cabecera2 = &etiqueta(b, QStringLiteral("qr_cabecera2"), 0, y += 4.5, kAncho, {}, report::Align::Center);
    qr_cabecera2->height = 5.1;
    b.height = y + 5.1;
    b.beforePrint = [this](report::BandEvent&) { antesTitulo(); };
}

// The band is built at its two-row height with the unit price on the second row; the handler then
// picks the height for each line. The price before discount sits in a child band, so it can be
// left out independently of the unit price.
void TPRN_TICKET_CTDO::construirDetalle()
{
    report::DataBand& d = detail();
    d.name = QStringLiteral("QRBand2");
    d.height = kDetalleDos;
    QRDBText4 = &campo(d, QStringLiteral("QRDBText4"), 1, 0, 40, lineas_, QStringLiteral("DESCRIPCIO"));
    QRDBText1 = &campo(d, QStringLiteral("QRDBText1"), 41, 0, 11, lineas_, QStringLiteral("CANTIDAD"),
                       QStringLiteral("##,###"));
    IMPORTE = &campo(d, QStringLiteral("IMPORTE"), 53, 0, 22, lineas_, QStringLiteral("IMPORTE"), kImporte);
    const double segunda = kDetalleUna;
    PVP_UNIDAD = &etiqueta(d, QStringLiteral("QRLabel_pvpunidad"), 8, segunda, 30, QStringLiteral("PVP UNIDAD"));
    // An expression rather than a plain field, because the net unit price is a subtraction: a PVP
    // of 10 with a DTO_EU of 1 prints 9.
    IMPORTE1 = &d.add<report::ExprField>(QStringLiteral("IMPORTE1"), 53, segunda, 22, kFila,
                                         QStringLiteral("(PVP - DTO_EU)"));
    letra(*IMPORTE1).align = report::Align::Right;
    IMPORTE1->mask = kImporte;
    d.beforePrint = [this](report::BandEvent&) { antesDetalle(); };

    report::Band& h = d.child();
    h.name = QStringLiteral("ChildBand1");
    h.height = kDetalleUna;
    etiqueta(h, QStringLiteral("QRLabel_pvpsindto"), 8, 0, 30, QStringLiteral("PVP SIN DTO."));
    IMPORTE2 = &campo(h, QStringLiteral("IMPORTE2"), 53, 0, 22, lineas_, QStringLiteral("PVP"), kImporte);
    h.beforePrint = [this](report::BandEvent& ev) { antesHijo(ev); };
}

// Tax rows start at 9.96 mm and end at 25.8; after a 1 mm gap, ten free rows of 3.96 reach 66.4,
// giving a band height of 67.4.
void TPRN_TICKET_CTDO::construirResumen()
{
    report::Band& s = summary();
    s.name = QStringLiteral("QRBand4");
    raya_total = &etiqueta(s, QStringLiteral("QRLabel_raya2"), 0, 0, kAncho, QString(64, u'_'), report::Align::Center);
    raya_total->font.bold = true;
    auto& titulo = etiqueta(s, QStringLiteral("QRLabel_total"), 1, kFila + 0.5, 40, QStringLiteral("Importe Total :"));
    // Overrides the 8 point default set by the helper, and the height grows with the letter.
    letra(titulo, 10, true).height = 5;
    total = &campo(s, QStringLiteral("total"), 41, kFila + 0.5, 34, nullptr, QStringLiteral("TOTAL_EU"), kImporte);
    letra(*total, 10, true).height = 5;
    double y = kFila + 6;
    for (int n = 0; n < 4; ++n, y += kFila) {
        lb_iva[n] = &etiqueta(s, QStringLiteral("lb_iva%1").arg(n + 1), 14, y, 30, {}, report::Align::Right);
        // The array index starts at 0 but the field names at 1, so slot 0 reads IVA1_EU. Both
        // elements stay disabled until the summary handler knows the rates.
        TT_IVA[n] = &campo(s, QStringLiteral("TT_IVA%1").arg(n + 1), 45, y, 30, nullptr,
                           QStringLiteral("IVA%1_EU").arg(n + 1), kImporte);
        lb_iva[n]->enabled = TT_IVA[n]->enabled = false;
    }
    y += 1;
    auto libre = [&](const QString& nombre) {
        report::Label* l = &etiqueta(s, nombre, 0, y, kAncho, {}, report::Align::Center);
        y += kFila;
        return l;
    };
    // Payment, discount and attendant lines, the footer texts and the coupon's lines, in the
    // order they print.
    for (int n = 1; n <= 8; ++n) {
        // The two extra lines go right after the second and sixth, because each call takes the
        // next free row; the order is 1, 2, 2a, 3 to 6, 6a, 7, 8.
        qr_final[n - 1] = libre(QStringLiteral("qr_final%1").arg(n));
        if (n == 2) qr_final2a = libre(QStringLiteral("qr_final2a"));
        if (n == 6) qr_final6a = libre(QStringLiteral("qr_final6a"));
    }
    s.height = y + 1;
    s.beforePrint = [this](report::BandEvent&) { antesResumen(); };
}

// The series is chosen when the title prints, not in the constructor, because EsContado is set
// from outside after construction. Only the value 1 selects the cash series.
void TPRN_TICKET_CTDO::antesTitulo()
{
    const std::string& serie = EsContado == 1 ? entorno_.menu.SerieFS : entorno_.menu.SerieFA;
    serie_->caption = QString::fromStdString(serie) + u'-';
    if (control_) LineasDeContacto(*control_, *provincia_, *telefonos_);
}

// Runs before each line prints and sets the height and visibility again, since the previous line
// may have needed the other layout. A quantity of 3 shows the unit price row; a quantity of 1 does
// not, as it would repeat the amount.
void TPRN_TICKET_CTDO::antesDetalle()
{
    report::DataBand& d = detail();
    // Without the unit-price breakdown the second row is cut off and the rest stays as it is.
    if (entorno_.menu.DesglosePrecioUnitario == "N") {
        d.height = kDetalleUna;
        return;
    }
    const bool varias = lineas_ && lineas_->number(QStringLiteral("CANTIDAD")) > 1;
    d.height = varias ? kDetalleDos : kDetalleUna;
    PVP_UNIDAD->enabled = IMPORTE1->enabled = varias;
}

// Skips the whole child band, so a line without discount takes no extra space. Any value of the
// setting other than "N" allows the row, and a negative discount counts as a discount.
void TPRN_TICKET_CTDO::antesHijo(report::BandEvent& ev)
{
    ev.print = entorno_.menu.MostrarDtos != "N" && lineas_ && lineas_->number(QStringLiteral("DTO_EU")) != 0;
}

// A tax row needs both the breakdown option and a non-zero rate, and its label and amount switch
// together. With the breakdown off, the rule above the total disappears as well.
void TPRN_TICKET_CTDO::antesResumen()
{
    const bool impuestos = entorno_.menu.OpcionesGenerales.En(datamodel::Opcion::DesgloseIva) != 'N';
    raya_total->enabled = impuestos;
    for (int n = 0; n < 4; ++n) {
        const std::int64_t tipo = entorno_.menu.TiposIva[static_cast<std::size_t>(n)];
        lb_iva[n]->caption = CaptionImpuesto(tipo);
        lb_iva[n]->enabled = TT_IVA[n]->enabled = impuestos && tipo != 0;
    }
}

}  // namespace documents::forms
