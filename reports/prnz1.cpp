/*
 * Lays out the per-day sales summary as a table: a caption in the page header, a field in the
 * detail band and a sum in the summary band for each amount column, placed by one loop over a
 * column list. The constructor gives provisional captions and leaves the title label without text.
 * Titulos then finds those labels by name and fills in title and rates, so it has to run before
 * the report is shown or printed.
 */
#include "reports/prnz1.h"

#include "documents/etiquetasimpuesto.h"
#include "engine/udvfds.h"
#include "platform/qt/reportdataset.h"
#include "reports/formatotienda.h"
#include "reports/impresora.h"

namespace reports::forms {

namespace {

constexpr double kLinea = 4.2;      // one line of 8 pt
constexpr double kTitulos = 23.0;   // top of the captions
constexpr double kDerecha = 195.9;  // the right margin, from the left one (Letter portrait)
constexpr double kFecha = 16.0;
// The eleven amount columns share the width left of the page: 999.999,99 in each with a
// blank between them. A sum of nine digits is wider than a column: the sums stand on two
// lines, every other column's on the second, each with the room of two columns.
constexpr int kColumnas = 11;
constexpr double kPaso = (kDerecha - 2.0 - kFecha) / kColumnas, kAncho = kPaso - 0.8;
constexpr double kAnchoSuma = 2 * kPaso - 0.8;

// Turning autoSize off keeps the given width, which right alignment needs for figures to line up
// under their caption. Returns its argument so that a mask can be chained on.
template <class T> T& ocho(T& t, bool negrita, report::Align alineacion)
{
    t.font.size = 8;
    t.font.bold = negrita;
    t.autoSize = false;
    t.align = alineacion;
    return t;
}

}  // namespace

Tprn_z1::Tprn_z1(engine::TDvDbf& dias)
    : Report(QStringLiteral("Resumen de Ventas por Días")), fuente_(std::make_unique<report::DataSetSource>(dias))
{
    setSource(fuente_.get());
    QRImage1 = PaginaListado(*this, false, kTitulos + 5.5);
    report::Band& h = pageHeader();
    // Equal 34 mm gaps on both sides centre the title on the printable width. Titulos looks this
    // label up by its name.
    auto& titulo = h.add<report::Label>(QStringLiteral("titulo"), 34.0, 11.5, kDerecha - 68.0, 7.0);
    titulo.font.size = 12;
    titulo.font.bold = true;
    titulo.align = report::Align::Center;
    titulo.autoSize = false;

    report::DataBand& b = detail();
    b.name = QStringLiteral("QRBand2");
    b.height = kLinea;
    report::Band& s = summary();
    s.name = QStringLiteral("QRBand3");
    s.height = 2 * kLinea + 2.0;

    ocho(h.add<report::Label>(QStringLiteral("QRLabel1"), 1.0, kTitulos, kFecha, 5.0, QStringLiteral("Fecha")), true,
         report::Align::Left);
    ocho(b.add<report::DataField>(QStringLiteral("QRDBText1"), 1.0, 0, kFecha, kLinea, fuente_.get(),
                                  QStringLiteral("FECHA")),
         false, report::Align::Left);
    // The amount columns: caption name and text, field, sum.
    struct Columna {
        QString rotulo, texto, campo, suma;
    };
    // List order is print order, left to right. The names base1 to base4 and iva1 to iva4 are the
    // keys Titulos searches for, so both places must change together.
    std::vector<Columna> columnas = {{QStringLiteral("QRLabel2"), QStringLiteral("Base TT"), QStringLiteral("TTBASE_EU"),
                                      QStringLiteral("Sum(TTBASE_EU)")}};
    for (int n = 1; n <= 4; ++n)
        columnas.push_back({QStringLiteral("base%1").arg(n), QStringLiteral("Base"), QStringLiteral("NETO%1_EU").arg(n),
                            QStringLiteral("sum(neto%1_eu)").arg(n)});
    for (int n = 1; n <= 4; ++n)
        columnas.push_back({QStringLiteral("iva%1").arg(n), QStringLiteral("Iva"), QStringLiteral("IVA%1_EU").arg(n),
                            QStringLiteral("Sum(Iva%1_eu)").arg(n)});
    columnas.push_back(
        {QStringLiteral("QRLabel3"), QStringLiteral("Total"), QStringLiteral("TOTAL_EU"), QStringLiteral("Sum(Total_eu)")});
    double x = 2.0 + kFecha;
    int n = 0;
    for (const Columna& c : columnas) {
        ++n;
        ocho(h.add<report::Label>(c.rotulo, x, kTitulos, kAncho, 5.0, c.texto), true, report::Align::Right);
        // Numbered n + 1 because QRDBText1 is already the date.
        ocho(b.add<report::DataField>(QStringLiteral("QRDBText%1").arg(n + 1), x, 0, kAncho, kLinea, fuente_.get(), c.campo),
             false, report::Align::Right)
            .mask = MascaraImporte();
        // The box grows leftwards from the column's right edge, so it starts one kPaso before x:
        // 1.83 mm for the first column, whose x is 18.0. Odd n go at 1.0 mm and even n at 5.2,
        // which leaves neighbours on one line two columns apart.
        auto& e = ocho(s.add<report::ExprField>(QStringLiteral("QRExpr%1").arg(n), x + kAncho - kAnchoSuma,
                                                1.0 + (n - 1) % 2 * kLinea, kAnchoSuma, kLinea, c.suma),
                       true, report::Align::Right);
        e.mask = MascaraImporte();
        // Ties the sum to the detail band whose rows it adds up.
        e.master = &b;
        x += kPaso;
    }

    beforePrint = [this](report::Report& r) { AntesDeImprimir(r, QRImage1, "VENDARX.JPG"); };
}

Tprn_z1::~Tprn_z1() = default;

// Changes the printed heading only; the report title passed to Report in the constructor stays.
void Tprn_z1::Titulos(const QString& titulo, const QString& prefijoBase, const std::array<std::int64_t, 4>& tasas)
{
    element<report::Label>(QStringLiteral("titulo"))->caption = titulo;
    for (std::size_t i = 0; i < 4; ++i) {
        // Slot i of the rates belongs to NETO and IVA number i + 1. A rate that TextoTasa writes
        // as 21, with the prefix "Total ", gives "Total 21%" and "Iva 21%".
        const QString tasa = documents::TextoTasa(tasas[i]) + QLatin1Char('%');
        element<report::Label>(QStringLiteral("base%1").arg(i + 1))->caption = prefijoBase + tasa;
        element<report::Label>(QStringLiteral("iva%1").arg(i + 1))->caption = QStringLiteral("Iva ") + tasa;
    }
}

}  // namespace reports::forms
