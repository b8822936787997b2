/*
 * Builds the landscape valued listing and lets its two value columns change meaning afterwards.
 * The constructor places headings and fields under fixed element names, and sumas adds totals at
 * the same column positions. Valorar then finds these elements by name and rewrites captions,
 * fields and sum expressions from a table, so the names tie the three together. The sums must
 * exist before Valorar runs, since it gives the cost and sale sums their expressions.
 */
#include "reports/prn_articulos4.h"

#include <tuple>

#include "reports/prn_articulos3.h"

namespace reports::forms {

namespace {

constexpr double kTitulos = 27.6;
constexpr double kDerecha = 259.4;  // right margin of Letter landscape
const QString kValor = QStringLiteral("###,###,##0.00");

// One position shared by a column's heading, field and sum, so moving it here moves the three
// together.
struct Columna {
    double left, width;
};
constexpr Columna kCosto{172.0, 28.0}, kVenta{202.0, 28.0}, kStock{232.0, 25.0};

ListadoArticulos::Diseno diseno()
{
    return {.titulo = QStringLiteral("Relación de Artículos : Inventario Valorado"),
            .cabecera = QStringLiteral("Relación de Artículos - Inventario Valorado"),
            .logoLeft = 1.7,
            .logoWidth = 30.1,
            .logoHeight = 17.9,
            .titulosTop = kTitulos,
            .familias = false};
}

}  // namespace

InventarioValorado::InventarioValorado(engine::TDvDbf& articulos, const QString& articulos_, const QString& ds,
                                       const QString& stock)
    : ListadoArticulos(articulos, diseno())
{
    page.landscape = true;
    footerMode = report::FooterMode::LastPageOnly;
    // The date and page number against the landscape page's right margin.
    for (const char* nombre : {"QRSysData1", "QRSysData2"}) {
        // These elements are not added here, so they must already exist once the base constructor
        // returns.
        report::Element* e = findElement(QString::fromLatin1(nombre));
        // Puts the right edge on the margin: an element 30 mm wide would start at 229.4.
        e->left = kDerecha - e->width;
    }
    auto* cabecera = element<report::Label>(QStringLiteral("QRLabel1"));
    cabecera->left = 80.0;
    cabecera->width = 120.0;

    detail().height = 4.2;
    const double t = kTitulos;
    rotulo(QStringLiteral("QRLabel1a"), 1.3, t, 40, articulos_, true);
    rotulo(QStringLiteral("QRLabel5"), 81.0, t, 8, ds, true);
    rotulo(QStringLiteral("QRLabel6"), 90.0, t, 30, QStringLiteral("Referencia"), true);
    rotulo(QStringLiteral("QRLabel7"), 122.0, t, 30, QStringLiteral("Ref.Secundaria"), true);
    rotulo(QStringLiteral("QRLabel8"), 154.0, t, 16, QStringLiteral("Código"), true, true);
    rotulo(QStringLiteral("QRLabel3"), kCosto.left, t, kCosto.width, QStringLiteral("Costo TT."), true, true);
    rotulo(QStringLiteral("QRLabel2"), kVenta.left, t, kVenta.width, QStringLiteral("Venta TT."), true, true);
    rotulo(QStringLiteral("QRLabel9"), kStock.left, t, kStock.width, stock, true, true);
    campo(QStringLiteral("DESCRIPCIO"), QStringLiteral("DESCRIPCIO"), 1.3, 0, 78.0);
    campo(QStringLiteral("DISENO"), QStringLiteral("DISENO"), 81.0, 0, 8.0);
    campo(QStringLiteral("REFERENCIA"), QStringLiteral("REFERENCIA"), 90.0, 0, 30.0);
    campo(QStringLiteral("REF_SECUN"), QStringLiteral("REF_SECUN"), 122.0, 0, 30.0);
    campo(QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), 154.0, 0, 16.0, QStringLiteral("###,###"), true);
    // Costo and venta are element names that stay fixed while Valorar changes the field behind
    // them. The fields and titles set here equal its CostosVentas row.
    campo(QStringLiteral("Costo"), QStringLiteral("valor_eu"), kCosto.left, 0, kCosto.width, kValor, true);
    campo(QStringLiteral("venta"), QStringLiteral("VALOR_V_EU"), kVenta.left, 0, kVenta.width, kValor, true);
    campo(QStringLiteral("QRDBText3"), QStringLiteral("EXISTENCIA"), kStock.left, 0, kStock.width, MascaraCantidad(false),
          true);
}

// Valorar looks for Qcosto, qcosto1, Qventa and qventa1, so cost and sale sums need those names to
// receive an expression.
void InventarioValorado::sumas(report::Band& banda, const QString& costo, const QString& venta, const QString& existencia,
                               bool porGrupo)
{
    banda.height = 6.0;
    // The stock entry carries no amount mask, unlike the two value sums.
    const std::tuple<QString, Columna, QString> cuales[] = {
        {costo, kCosto, kValor}, {venta, kVenta, kValor}, {existencia, kStock, QString()}};
    for (const auto& [nombre, columna, mascara] : cuales) {
        // An empty name means the layout wants no sum in that column.
        if (nombre.isEmpty()) continue;
        // Only the stock sum gets its expression here, as it does not depend on the valuation; the
        // other two start without one.
        auto& s = banda.add<report::ExprField>(nombre, columna.left, 1.0, columna.width, 4.2,
                                               nombre == existencia ? QStringLiteral("sum(EXISTENCIA)") : QString());
        s.font.size = 8;
        s.font.bold = true;
        s.align = report::Align::Right;
        s.mask = mascara;
        s.resetAfterPrint = porGrupo;
    }
}

void InventarioValorado::Valorar(Valoracion v)
{
    struct Forma {
        const char *titulo1, *titulo2, *campo1, *campo2, *sumaVenta;
        bool sumaCosto;
    };
    // Indexed by the enum's value, so the rows must keep the order CostosVentas, Costos, Ventas.
    static const Forma formas[] = {
        {"Costo TT.", "Venta TT.", "valor_eu", "VALOR_V_EU", "sum(valor_v_eu)", true},
        {"Costo", "Costo TT.", "COSTO_EU", "valor_eu", "sum(valor_eu)", false},
        {"Venta", "Venta TT.", "PVP_EU", "VALOR_V_EU", "sum(valor_v_eu)", false},
    };
    const Forma& f = formas[static_cast<int>(v)];
    element<report::Label>(QStringLiteral("QRLabel3"))->caption = QString::fromLatin1(f.titulo1);
    element<report::Label>(QStringLiteral("QRLabel2"))->caption = QString::fromLatin1(f.titulo2);
    element<report::DataField>(QStringLiteral("Costo"))->field = QString::fromLatin1(f.campo1);
    // Under Costos the element named venta shows stock at cost. With 3 units at 2.50, the left
    // column prints 2.50 and this one 7.50, which is why sumaVenta becomes sum(valor_eu) in that
    // row.
    element<report::DataField>(QStringLiteral("venta"))->field = QString::fromLatin1(f.campo2);
    // The summary's totals repeat the group footer's where the layout has both.
    for (const char* nombre : {"Qcosto", "qcosto1"})
        if (auto* s = element<report::ExprField>(QString::fromLatin1(nombre))) {
            s->setExpression(QStringLiteral("sum(valor_eu)"));
            // Disabled when the left column holds unit prices, whose sum would mean nothing. The
            // element stays in place, so a later call with CostosVentas turns it on again.
            s->enabled = f.sumaCosto;
        }
    for (const char* nombre : {"Qventa", "qventa1"})
        if (auto* s = element<report::ExprField>(QString::fromLatin1(nombre)))
            s->setExpression(QString::fromLatin1(f.sumaVenta));
}

void InventarioValorado::Cantidades(bool decimales)
{
    // Changes the stock field alone; the value columns keep their two decimals whatever the
    // option.
    element<report::DataField>(QStringLiteral("QRDBText3"))->mask = MascaraCantidad(decimales);
}

}  // namespace reports::forms
