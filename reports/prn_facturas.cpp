/*
 * Builds the two-line invoice listing shared by the derived layouts, then adjusts it through named
 * elements. The constructor creates the data source, page header, detail and summary from one set
 * of column positions, so headings, figures and totals line up. Impuestos and ControlDeImpagados
 * change captions and visibility on the finished layout. While printing, one handler sets the paid
 * mark for each invoice and another passes on the logo choice at the start.
 */
#include "reports/prn_facturas.h"

#include "documents/etiquetasimpuesto.h"
#include "engine/udvfds.h"
#include "platform/qt/reportdataset.h"
#include "reports/impresora.h"

namespace reports::forms {

namespace {

const QString kImporte = QStringLiteral("##,###,##0.00");
constexpr double kLinea = 4.2;      // one line of 8 pt
constexpr double kTitulos = 23.0;   // top of the first row of headings
constexpr double kDerecha = 259.4;  // the right margin, from the left one (Letter landscape)

// Where each column stands (mm from the left margin) and how wide it is.
struct Columna {
    double x, ancho;
};
// The total column takes what is left up to the margin: 259.4 - 238 = 21.4 mm.
constexpr Columna kFactura{1, 17}, kSerie{19, 8}, kCliente{28, 62}, kCobro{91, 13}, kFecha{105, 17}, kBase{123, 22},
    kTotal{238, kDerecha - 238};
// Counts from 0: the four slots start at 146, 169, 192 and 215. The last ends at 237, 1 mm before
// the total column.
constexpr Columna impuesto(int n) { return {146.0 + 23.0 * n, 22}; }

// Gives an element the common 8 pt style and returns the same element, so calls can wrap add()
// directly. Automatic sizing is turned off so that text keeps to its column's width and right
// alignment works against the column's edge.
template <class T> T& ocho(T& t, bool negrita, report::Align alineacion = report::Align::Left)
{
    t.font.size = 8;
    t.font.bold = negrita;
    t.autoSize = false;
    t.align = alineacion;
    return t;
}

report::Label& rotulo(report::Band& b, const QString& nombre, Columna c, double top, const QString& texto,
                      report::Align alineacion = report::Align::Left)
{
    return ocho(b.add<report::Label>(nombre, c.x, top, c.ancho, 5.0, texto), true, alineacion);
}

// For figures computed by an expression; plain table fields go through the constructor's campo
// instead. Both use the same mask, so the decimals line up.
report::ExprField& importe(report::Band& b, const QString& nombre, Columna c, double top, const QString& expresion,
                           bool negrita)
{
    auto& e = ocho(b.add<report::ExprField>(nombre, c.x, top, c.ancho, kLinea, expresion), negrita, report::Align::Right);
    e.mask = kImporte;
    return e;
}

}  // namespace

RelacionFacturas::RelacionFacturas(engine::TDvDbf& tabla, const QString& nombreTabla, const QString& titulo,
                                   const QString& nif, const QString& serie)
    : Report(titulo), tabla_(tabla), fuente_(std::make_unique<report::DataSetSource>(tabla, nombreTabla))
{
    // The report and the data fields receive a plain pointer to the source, while fuente_ keeps
    // ownership; it must therefore live as long as the layout.
    setSource(fuente_.get());
    QRImage1 = PaginaListado(*this, true, kTitulos + 10.0);
    report::Band& h = pageHeader();
    auto& cabeza = h.add<report::Label>(QStringLiteral("titulo"), 36.0, 11.5, kDerecha - 90.0, 7.0,
                                        QStringLiteral("Relación de Facturas "));
    cabeza.font.size = 14;
    cabeza.font.bold = true;
    cabeza.font.underline = true;
    cabeza.align = report::Align::Center;
    cabeza.autoSize = false;

    // Elements are added in reading order: the first row or line left to right, then the second.
    const double fila2 = kTitulos + 4.5;
    // Spans the number and series columns, 28 - 1 = 27 mm, because the series has no heading of
    // its own.
    rotulo(h, QStringLiteral("QRLabel_1"), {kFactura.x, kCliente.x - kFactura.x}, kTitulos, QStringLiteral("Nº Factura"));
    rotulo(h, QStringLiteral("QRLabel_2"), kCliente, kTitulos, QStringLiteral("Cliente"));
    rotulo(h, QStringLiteral("PsQRLabel1"), kCobro, kTitulos, QStringLiteral("Cobrada"), report::Align::Center);
    rotulo(h, QStringLiteral("QRLabel_3"), kFecha, kTitulos, QStringLiteral("Fecha"));
    rotulo(h, QStringLiteral("QRLabel_4"), kBase, kTitulos, QStringLiteral("Base"), report::Align::Right);
    // "Base" is a starting caption that Impuestos replaces when it has a label for the slot.
    for (int n = 0; n < 4; ++n)
        rotulo(h, QStringLiteral("lb_iva%1").arg(n + 1), impuesto(n), kTitulos, QStringLiteral("Base"),
               report::Align::Right);
    rotulo(h, QStringLiteral("QRLabel_5"), kCliente, fila2, nif);
    for (int n = 0; n < 4; ++n)
        rotulo(h, QStringLiteral("LB_REQ%1").arg(n + 1), impuesto(n), fila2, QStringLiteral("Req "), report::Align::Right);
    rotulo(h, QStringLiteral("QRLabel_6"), kTotal, fila2, QStringLiteral("Total"), report::Align::Right);

    report::DataBand& b = detail();
    b.name = QStringLiteral("QRBand2");
    // Two 4.2 mm lines plus 1 mm of space before the next invoice, 9.4 mm in all.
    b.height = 2 * kLinea + 1.0;
    auto campo = [&](const QString& nombre, Columna c, double top, const QString& field, bool cifra) {
        auto& f = ocho(b.add<report::DataField>(nombre, c.x, top, c.ancho, kLinea, fuente_.get(), field), false,
                       cifra ? report::Align::Right : report::Align::Left);
        // The invoice number aligns right like a figure but is not an amount: through this mask
        // 1234 would print as 1,234.00.
        if (cifra && field != QLatin1String("FACTURA")) f.mask = kImporte;
    };
    campo(QStringLiteral("FACTURA"), kFactura, 0, QStringLiteral("FACTURA"), true);
    // The series is a fixed label given at construction, not read from the invoice's record.
    ocho(b.add<report::Label>(QStringLiteral("PsQRLabel3"), kSerie.x, 0, kSerie.ancho, kLinea, serie), false);
    campo(QStringLiteral("NOMBRE"), kCliente, 0, QStringLiteral("NOMBRE"), false);
    // Created without text; the detail band's handler writes S or N before each invoice prints.
    cobro_ = &ocho(b.add<report::Label>(QStringLiteral("lb_cobro"), kCobro.x, 0, kCobro.ancho, kLinea), false,
                   report::Align::Center);
    campo(QStringLiteral("FECHA"), kFecha, 0, QStringLiteral("FECHA"), false);
    // With a total of 126.20, a tax of 21.00 and a surcharge of 5.20, the net is 126.20 - 21.00 -
    // 5.20 = 100.00.
    importe(b, QStringLiteral("Qbase"), kBase, 0,
            QStringLiteral("total_eu -(Iva1_eu + Iva2_eu + Iva3_eu + Iva4_eu)-(REQ1_eu + REQ2_eu + REQ3_eu + REQ4_eu)"),
            false);
    for (int n = 0; n < 4; ++n)
        campo(QStringLiteral("IVA%1").arg(n + 1), impuesto(n), 0, QStringLiteral("iva%1_eu").arg(n + 1), true);
    campo(QStringLiteral("CIF"), kCliente, kLinea, QStringLiteral("CIF"), false);
    for (int n = 0; n < 4; ++n)
        campo(QStringLiteral("REQ%1").arg(n + 1), impuesto(n), kLinea, QStringLiteral("Req%1_eu").arg(n + 1), true);
    campo(QStringLiteral("TOTAL"), kTotal, kLinea, QStringLiteral("total_eu"), true);

    report::Band& s = summary();
    s.name = QStringLiteral("QRBand3");
    s.height = 2 * kLinea + 2.0;
    // Each total names the detail band as its master, which ties it to the invoice lines rather
    // than to the summary it is printed in.
    auto suma = [&](const QString& nombre, Columna c, double top, const QString& expresion) {
        importe(s, nombre, c, top, expresion, true).master = &b;
    };
    // Adds up the parts separately and subtracts at the end, matching the Qbase formula term by
    // term; a change to one must be made in the other.
    suma(QStringLiteral("Q_Base"), kBase, 1.0,
         QStringLiteral("sum(total_eu) -(sum(Iva1_eu) + sum(Iva2_eu) + sum(Iva3_eu) + sum(Iva4_eu))-(sum(req1_eu) + "
                        "sum(req2_eu) + sum(req3_eu) + sum(req4_eu))"));
    // The sums' expressions spelt as the stored layouts spell them, case and all: a layout
    // compares them as written.
    static const char* const kIvas[] = {"sum(Iva1_eu)", "sum(iva2_eu)", "sum(Iva3_eu)", "sum(iva4_eu)"};
    for (int n = 0; n < 4; ++n) suma(QStringLiteral("Q_iva%1").arg(n + 1), impuesto(n), 1.0, QString::fromLatin1(kIvas[n]));
    for (int n = 0; n < 4; ++n)
        suma(QStringLiteral("Q_REQ%1").arg(n + 1), impuesto(n), 1.0 + kLinea, QStringLiteral("sum(Req%1_eu)").arg(n + 1));
    suma(QStringLiteral("Q_TOTAL"), kTotal, 1.0 + kLinea, QStringLiteral("sum(total_eu)"));

    // Reads PAGADA from the table's current record, so it has to run per invoice and not once per
    // report.
    b.beforePrint = [this](report::BandEvent&) {
        cobro_->caption = tabla_.FieldByName("PAGADA").AsBoolean() ? QStringLiteral("S") : QStringLiteral("N");
    };
    // The logo flag is read when printing starts, so it can still be changed after construction; a
    // null image stands for no logo.
    beforePrint = [this](report::Report& r) { AntesDeImprimir(r, ImprimirLogotipo ? QRImage1 : nullptr); };
}

// Defined here because the header only forward-declares DataSetSource, and destroying the
// unique_ptr needs the complete type.
RelacionFacturas::~RelacionFacturas() = default;

// Slot i of both arrays feeds the headings numbered i + 1, so tasas[0] goes to lb_iva1 and
// recargos[0] to LB_REQ1.
void RelacionFacturas::Impuestos(char regimen, const std::array<std::int64_t, 4>& tasas,
                                 const std::array<std::int64_t, 4>& recargos)
{
    for (std::size_t i = 0; i < 4; ++i) {
        const QString k = QString::number(i + 1);
        const QString texto = documents::EtiquetaImpuesto(regimen, tasas[i]);
        // An empty label leaves the caption as it stands: "Base" at first, or the text of an
        // earlier call.
        if (auto* l = element<report::Label>(QStringLiteral("lb_iva") + k); l && !texto.isEmpty()) l->caption = texto;
        // The surcharge heading ignores the regime and is rewritten on each call. A rate of 5.2
        // percent arrives as 52000.
        if (auto* l = element<report::Label>(QStringLiteral("LB_REQ") + k))
            l->caption = QStringLiteral("Req ") + documents::TextoTasa(recargos[i]) + QLatin1Char('%');
    }
}

// Only visibility changes: the mark's caption is still computed for each invoice, and the other
// columns keep their places, leaving this one blank.
void RelacionFacturas::ControlDeImpagados(bool imprimir)
{
    if (auto* l = element<report::Label>(QStringLiteral("PsQRLabel1"))) l->enabled = imprimir;
    cobro_->enabled = imprimir;
}

}  // namespace reports::forms
