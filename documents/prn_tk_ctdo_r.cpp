/*
 * Prints a 76 mm ticket whose lines carry only quantity and description, with no amounts or
 * totals. The constructor builds the bands and binds them to their sources; the series and the
 * contact lines are settled when the title prints. The header and footer texts start blank and are
 * filled by a separate call, which has to come before printing. A global pointer follows the
 * newest instance.
 */
#include "documents/prn_tk_ctdo_r.h"

#include "documents/piezasticket.h"

namespace documents::forms {

TPRN_TICKET_CTDO_R* PRN_TICKET_CTDO_R = nullptr;

namespace {
constexpr double kAncho = 75;  // the paper less the left margin
constexpr double kFila = 4;

report::TextElement& letra(report::TextElement& e, double puntos = 8) { return LetraTicket(e, puntos); }
report::Label& centrado(report::Band& b, const QString& nombre, double top, const QString& texto = {}, double puntos = 8)
{
    auto& l = b.add<report::Label>(nombre, 0, top, kAncho, kFila, texto);
    letra(l, puntos);
    l.align = report::Align::Center;
    return l;
}
}  // namespace

// The control source is stored before the body runs because the title builder binds the shop
// fields to it. The print handlers capture this object, so it must not move while the report is in
// use.
TPRN_TICKET_CTDO_R::TPRN_TICKET_CTDO_R(report::RecordSource* lineas, report::RecordSource* cabecera,
                                       report::RecordSource* control, TEntorno entorno)
    : Report(QStringLiteral("Emisión de FACTURAS")), control_(control), entorno_(entorno)
{
    PRN_TICKET_CTDO_R = this;
    setSource(lineas);
    for (report::RecordSource* s : {cabecera, control})
        if (s) addSource(s);
    page.setCustom(76.0, 297.0);
    page.setMargins(1, 0, 0, 10);
    pageHeaderOnFirstPage = true;

    report::Band& cab = pageHeader();
    cab.name = QStringLiteral("QRBand_logo");
    cab.height = 22;
    logo_ = &cab.add<report::ImageElement>(QStringLiteral("QRImage1"), 17.5, 1, 40, 20);

    construirTitulo();
    // Bound here because the title builder creates this field without a source; the line must stay
    // after that call.
    C_ALBARAN->source = cabecera;

    report::DataBand& d = detail();
    d.name = QStringLiteral("QRBand_detalle");
    d.height = kFila;
    CANTIDAD = &d.add<report::DataField>(QStringLiteral("CANTIDAD"), 0, 0, 12, kFila, lineas, QStringLiteral("CANTIDAD"));
    letra(*CANTIDAD).align = report::Align::Right;
    CANTIDAD->mask = QStringLiteral("######0");
    // Starts 2 mm after the 12 mm quantity column and takes the remaining 61 of the 75 mm width.
    DESCRIPCIO = &d.add<report::DataField>(QStringLiteral("DESCRIPCIO"), 14, 0, kAncho - 14, kFila, lineas,
                                           QStringLiteral("DESCRIPCIO"));
    letra(*DESCRIPCIO);

    construirResumen();
    beforePrint = [this](report::Report&) { PrepararTicket(*this, *logo_, entorno_); };
}

TPRN_TICKET_CTDO_R::~TPRN_TICKET_CTDO_R()
{
    // Leaves the pointer alone when a newer ticket has taken it over.
    if (PRN_TICKET_CTDO_R == this) PRN_TICKET_CTDO_R = nullptr;
}

// The offset advances inside the calls, before each element is placed: the first header text lands
// at 39.6 mm, the second at 44.1, and the full height is 49.2.
void TPRN_TICKET_CTDO_R::construirTitulo()
{
    // Ten rows of 3.96 mm down to the date line, then the two header texts, so that the
    // band's height by the header texts (AlturaTituloTicket) cuts it after the last one set.
    constexpr double kRenglon = 3.96;
    report::Band& b = titleBand();
    b.name = QStringLiteral("QRBand1");
    QRBand1 = &b;
    double y = 0;
    for (const char* campo : {"EMPRESA", "CIF", "DOMICILIO", "POBLACION"}) {
        auto& f = b.add<report::DataField>(QString::fromLatin1(campo), 0, y, kAncho, kRenglon, control_,
                                           QString::fromLatin1(campo));
        letra(f).align = report::Align::Center;
        y += kRenglon;
    }
    provincia_ = &centrado(b, QStringLiteral("LB_PROVINCIA"), y);
    telefonos_ = &centrado(b, QStringLiteral("LB_TELEFONOS"), y += kRenglon);
    auto& raya = centrado(b, QStringLiteral("QRLabel_raya"), y += kRenglon, QString(64, u'_'));
    raya.font.bold = true;
    lb_cliente = &centrado(b, QStringLiteral("lb_cliente"), y += kRenglon);
    y += kRenglon;
    auto& fs = b.add<report::Label>(QStringLiteral("QRLabel_factura"), 0, y, 44, kRenglon,
                                    QStringLiteral("Factura Simplificada :"));
    letra(fs).align = report::Align::Right;
    serie_ = &b.add<report::Label>(QStringLiteral("gtQRLabel2"), 45, y, 8, kRenglon, QStringLiteral("F-"));
    letra(*serie_).align = report::Align::Right;
    C_ALBARAN = &b.add<report::DataField>(QStringLiteral("C_ALBARAN"), 53, y, 22, kRenglon, nullptr,
                                          QStringLiteral("C_ALBARAN"));
    letra(*C_ALBARAN);
    LB_FEC = &centrado(b, QStringLiteral("LB_FEC"), y += kRenglon);
    // The helper gives its labels 4 mm, slightly more than the row step here, so they are trimmed
    // to 3.96 to keep rows from overlapping.
    for (report::Label* l : {provincia_, telefonos_, &raya, lb_cliente, LB_FEC}) l->height = kRenglon;
    qr_cabecera1 = &centrado(b, QStringLiteral("qr_cabecera1"), y += kRenglon, {}, 9);
    qr_cabecera1->height = 4.5;
    qr_cabecera2 = &centrado(b, QStringLiteral("qr_cabecera2"), y += 4.5);
    qr_cabecera2->height = 5.1;
    b.height = y + 5.1;
    b.beforePrint = [this](report::BandEvent&) { antesTitulo(); };
}

// The six labels are named qr_final3 to qr_final8 but held in slots 0 to 5. They start at 1 mm,
// and the offset ends at 25, so the closing mark at 21 shares the last label's row and the band
// measures 26.
void TPRN_TICKET_CTDO_R::construirResumen()
{
    report::Band& s = summary();
    s.name = QStringLiteral("QRBand_final");
    double y = 1;
    for (int i = 0; i < 6; ++i, y += kFila) qr_final[i] = &centrado(s, QStringLiteral("qr_final%1").arg(i + 3), y);
    // A last mark at the right edge, so the printer feeds past the last footer text.
    auto& punto = s.add<report::Label>(QStringLiteral("QRLabel_punto"), kAncho - 2, y - kFila, 2, kFila,
                                       QStringLiteral("."));
    punto.font.family = QStringLiteral("Terminal");
    punto.font.size = 8;
    s.height = y + 1;
}

// Decided at print time so that EsContado can still be set after construction; any non-zero value
// selects the cash series.
void TPRN_TICKET_CTDO_R::antesTitulo()
{
    const std::string& serie = EsContado != 0 ? entorno_.menu.SerieFS : entorno_.menu.SerieFA;
    serie_->caption = QString::fromStdString(serie) + u'-';
    if (control_) LineasDeContacto(*control_, *provincia_, *telefonos_);
}

// Copies the configured texts into the labels, overwriting whatever they held. The first footer
// slot is for the attendant, and a name that is empty or only spaces leaves it blank.
void TPRN_TICKET_CTDO_R::TextosDelMenu(const QString& operador)
{
    const shell::TMenuState& m = entorno_.menu;
    qr_cabecera1->caption = QString::fromStdString(m.CabecerasTicket[0]);
    qr_cabecera2->caption = QString::fromStdString(m.CabecerasTicket[1]);
    qr_final[0]->caption = operador.trimmed().isEmpty() ? QString() : QStringLiteral(" LE ATENDIO ") + operador;
    // Shifted by one because slot 0 holds the attendant: configured text 0 goes to slot 1 and text
    // 4 to slot 5, the last.
    for (int i = 0; i < 5; ++i) qr_final[i + 1]->caption = QString::fromStdString(m.FinalesTicket[i]);
}

}  // namespace documents::forms
